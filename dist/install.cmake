# What `cmake --install` puts where, in two components, and the Debian packages CPack makes
# of them: `game` (vantrik: the binary, the desktop entry, the icons, the metainfo, the man
# page and the docs; and vantrik-dbgsym, the binary's debugging information) and `data`
# (vantrik-data: the pictures, sounds and music the game reads at run time, the same on
# every architecture). Tests, tools and benchmarks are not installed.
set(VANTRIK_URL "" CACHE STRING
    "The project's home page, named in the metainfo and the packages (left out when empty)")
set(VANTRIK_BUGTRACKER_URL "" CACHE STRING
    "Where players report bugs, named in the metainfo (left out when empty)")
set(VANTRIK_SCREENSHOTS_URL "" CACHE STRING
    "Where title.png, game.png and gameover.png of docs/ are served, for the metainfo (no screenshots when empty)")
# A distribution sets its own, as "Name <address>"; the default names no address, which is
# all the project can honestly say.
set(VANTRIK_MAINTAINER "The Vantrik developers" CACHE STRING
    "The Maintainer of the Debian packages and the signer of their changelog, as \"Name <address>\"")

# Whatever the packager's umask, the installed tree is readable by every player.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The hicolor sizes of the icon: the picture generator draws these, the install puts them in
# place and the icon and install tests check them, all from this one list.
set(VANTRIK_ICON_SIZES 16 22 24 32 48 64 128 256)
list(JOIN VANTRIK_ICON_SIZES "," VANTRIK_ICON_SIZE_LIST)
set(DATA_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/vantrik-data)
set(DIST_OUT ${CMAKE_BINARY_DIR}/dist)

# Installs a compressed copy of FILE as NAME.gz in DESTINATION, for COMPONENT, with any
# further install() options; -n keeps the bytes free of dates. Without gzip, the file goes
# uncompressed.
find_program(GZIP_PROGRAM gzip)
function(install_compressed file name destination component)
  if(NOT GZIP_PROGRAM)
    install(FILES ${file} DESTINATION ${destination} RENAME ${name} COMPONENT ${component} ${ARGN})
    return()
  endif()
  set(copy ${DIST_OUT}/${component}/${name})
  add_custom_command(OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${file} ${copy}
    COMMAND ${GZIP_PROGRAM} -9nf ${copy}
    DEPENDS ${file}
    COMMENT "Compressing ${name} for ${component}"
    VERBATIM)
  string(MAKE_C_IDENTIFIER "compress_${component}_${name}" target)
  add_custom_target(${target} ALL DEPENDS ${copy}.gz)
  install(FILES ${copy}.gz DESTINATION ${destination} COMPONENT ${component} ${ARGN})
endfunction()

# Writes CONTENT to FILE only when it differs, so that what is made from it is not remade on
# every configure.
function(write_if_changed file content)
  if(EXISTS ${file})
    file(READ ${file} old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE ${file} "${content}")
endfunction()

install(TARGETS vantrik RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/images ${CMAKE_SOURCE_DIR}/data/sounds
        DESTINATION ${CMAKE_INSTALL_DATADIR}/vantrik COMPONENT data)
install(FILES ${CMAKE_SOURCE_DIR}/data/icons/vantrik.bmp
        DESTINATION ${CMAKE_INSTALL_DATADIR}/vantrik/icons COMPONENT data)
foreach(size ${VANTRIK_ICON_SIZES})
  install(FILES ${CMAKE_SOURCE_DIR}/data/icons/hicolor/${size}x${size}/apps/vantrik.png
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps COMPONENT game)
endforeach()
# Installs TEMPLATE as NAME in DESTINATION for COMPONENT, made when the game is installed:
# the paths it names (the game's, the README's) are the install's own, whatever prefix
# `cmake --install --prefix` gives. COMPRESS gzips it.
set(README_NAME README.md)
if(GZIP_PROGRAM)
  set(README_NAME README.md.gz)
endif()
function(install_for_prefix template name destination component)
  cmake_parse_arguments(FOR_PREFIX "COMPRESS" "" "" ${ARGN})
  set(gzip "")
  if(FOR_PREFIX_COMPRESS AND GZIP_PROGRAM)
    set(gzip ${GZIP_PROGRAM})
  endif()
  install(CODE "
    set(TEMPLATE \"${template}\")
    set(OUT \"${DIST_OUT}/${component}/installed/${name}\")
    set(DESTINATION \"${destination}\")
    set(BINDIR \"${CMAKE_INSTALL_BINDIR}\")
    set(DOCDIR \"${CMAKE_INSTALL_DOCDIR}\")
    set(README \"${README_NAME}\")
    set(GZIP \"${gzip}\")
    include(\"${CMAKE_CURRENT_FUNCTION_LIST_DIR}/prefixed.cmake\")"
    COMPONENT ${component})
endfunction()

install_for_prefix(${CMAKE_CURRENT_LIST_DIR}/vantrik.desktop vantrik.desktop
                   ${CMAKE_INSTALL_DATAROOTDIR}/applications game)

set(METAINFO_IN ${CMAKE_CURRENT_LIST_DIR}/vantrik.metainfo.xml.in)
set(METAINFO_OUT ${DIST_OUT}/vantrik.metainfo.xml)
include(${CMAKE_CURRENT_LIST_DIR}/metainfo.cmake)
install(FILES ${METAINFO_OUT} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo COMPONENT game)

# The man page carries the version and date of the release, filled in now, and names the
# installed README, filled in at install time.
set(VANTRIK_README @VANTRIK_README@)
configure_file(${CMAKE_CURRENT_LIST_DIR}/vantrik.6.in ${DIST_OUT}/vantrik.6.in @ONLY)
install_for_prefix(${DIST_OUT}/vantrik.6.in vantrik.6 ${CMAKE_INSTALL_MANDIR}/man6 game COMPRESS)

# Each package's doc dir holds the licence as its copyright file and the changelog, in the
# form Debian reads (made from CHANGELOG.md); the game's also holds the README. The data's
# is only for the package: a plain install has no vantrik-data.
string(REPLACE "@MAINTAINER@" "${VANTRIK_MAINTAINER}" debian_changelog "${VANTRIK_RELEASES_TEXT}")
write_if_changed(${DIST_OUT}/changelog "${debian_changelog}")
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright
        COMPONENT game)
install_compressed(${DIST_OUT}/changelog changelog ${CMAKE_INSTALL_DOCDIR} game)
install_compressed(${CMAKE_SOURCE_DIR}/README.md README.md ${CMAKE_INSTALL_DOCDIR} game)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${DATA_DOCDIR} RENAME copyright
        COMPONENT data_docs EXCLUDE_FROM_ALL)
install_compressed(${DIST_OUT}/changelog changelog ${DATA_DOCDIR} data_docs EXCLUDE_FROM_ALL)

# `cmake --build <dir> --target uninstall` removes what the last `cmake --install` of this
# build dir listed, and then the game's own directories it leaves empty.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          "-DOWN_DIRECTORIES=${CMAKE_INSTALL_DATADIR}/vantrik;${CMAKE_INSTALL_DOCDIR};${DATA_DOCDIR}"
          -P ${CMAKE_CURRENT_LIST_DIR}/uninstall.cmake
  COMMENT "Removing the installed files"
  VERBATIM)

include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
