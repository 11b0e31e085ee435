# What `cmake --install` puts where, and the Debian package CPack makes of it: the game, its
# data, the desktop entry, the icons, the AppStream metainfo and the man page. Tests, tools
# and benchmarks are not installed.
set(VANTRIK_URL "" CACHE STRING
    "The project's home page, named in the metainfo and the package (left out when empty)")
set(VANTRIK_SCREENSHOTS_URL "" CACHE STRING
    "Where title.png, game.png and gameover.png of docs/ are served, for the metainfo (no screenshots when empty)")
set(VANTRIK_MAINTAINER "The Vantrik developers" CACHE STRING "The Maintainer of the Debian package")

# Whatever the packager's umask, the installed tree is readable by every player.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The hicolor sizes of the icon: the picture generator draws these, the install puts them in
# place and the icon and install tests check them, all from this one list.
set(VANTRIK_ICON_SIZES 16 22 24 32 48 64 128 256)
list(JOIN VANTRIK_ICON_SIZES "," VANTRIK_ICON_SIZE_LIST)

install(TARGETS vantrik RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/images ${CMAKE_SOURCE_DIR}/data/sounds
        DESTINATION ${CMAKE_INSTALL_DATADIR}/vantrik)
install(FILES ${CMAKE_SOURCE_DIR}/data/icons/vantrik.bmp DESTINATION ${CMAKE_INSTALL_DATADIR}/vantrik/icons)
foreach(size ${VANTRIK_ICON_SIZES})
  install(FILES ${CMAKE_SOURCE_DIR}/data/icons/hicolor/${size}x${size}/apps/vantrik.png
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${CMAKE_CURRENT_LIST_DIR}/vantrik.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)

set(METAINFO_IN ${CMAKE_CURRENT_LIST_DIR}/vantrik.metainfo.xml.in)
set(METAINFO_OUT ${CMAKE_BINARY_DIR}/dist/vantrik.metainfo.xml)
include(${CMAKE_CURRENT_LIST_DIR}/metainfo.cmake)
install(FILES ${METAINFO_OUT} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)

# Man pages go compressed, as Debian's policy asks; -n keeps the bytes free of dates.
set(MAN_PAGE ${CMAKE_CURRENT_LIST_DIR}/vantrik.6)
find_program(GZIP_PROGRAM gzip)
if(GZIP_PROGRAM)
  set(MAN_COPY ${CMAKE_BINARY_DIR}/dist/vantrik.6)
  add_custom_command(OUTPUT ${MAN_COPY}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${MAN_PAGE} ${MAN_COPY}
    COMMAND ${GZIP_PROGRAM} -9nf ${MAN_COPY}
    DEPENDS ${MAN_PAGE}
    COMMENT "Compressing the man page"
    VERBATIM)
  add_custom_target(man_page ALL DEPENDS ${MAN_COPY}.gz)
  install(FILES ${MAN_COPY}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  install(FILES ${MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()

# `make package` (or cpack) in a build dir: vantrik_<version>_<arch>.deb, its library
# dependencies worked out by dpkg-shlibdeps from the binary. Configure with
# -DCMAKE_INSTALL_BINDIR=games -DCMAKE_INSTALL_DATADIR=share/games
# for the layout of Debian's games (the top Makefile's `package` target does).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantrik)
set(CPACK_PACKAGE_VENDOR "the Vantrik developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "falling-gems puzzle game")
# Lines of the long description stay short, as Debian's control files ask.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "A man walks under a board of gems, grabs the lowest run of like gems from"
  "the column above him and throws them back up. A throw that makes a match"
  "bursts the touching group in a chain of explosions; bombs, clocks and"
  "wildcards help. New rows push in from the top on a timer, and the game is"
  "over when they reach the bottom. Twenty levels, played with the keyboard,"
  "the mouse or a game controller.")
# A package installs under /usr whatever the build's own prefix: the game finds its data
# relative to itself, so the tree works under any prefix.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VANTRIK_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(VANTRIK_URL)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VANTRIK_URL})
endif()
include(CPack)
