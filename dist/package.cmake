# The Debian packages CPack makes of the install components (`cpack -G DEB` in a build dir,
# or the top Makefile's `make package`, which also sets the layout of Debian's games and
# Debian's build flags): vantrik_<version>_<arch>.deb, and vantrik-data_<version>_all.deb,
# which the first depends on at the same version, and the game's debugging information in
# vantrik-dbgsym_<version>_<arch>.ddeb (which scripts/package packs once more, see there).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantrik)
set(CPACK_PACKAGE_VENDOR "the Vantrik developers")
# Each package's description: its synopsis, then lines short enough for Debian's control
# files.
string(JOIN "\n" CPACK_DEBIAN_GAME_DESCRIPTION
  "falling-gems puzzle game"
  "A man walks under a board of gems, grabs the lowest run of like gems from"
  "the column above him and throws them back up. A throw that makes a match"
  "bursts the touching group in a chain of explosions; bombs, clocks and"
  "wildcards help. New rows push in from the top on a timer, and the game is"
  "over when they reach the bottom. Twenty levels, played with the keyboard,"
  "the mouse or a game controller.")
string(JOIN "\n" CPACK_DEBIAN_DATA_DESCRIPTION
  "falling-gems puzzle game - pictures, sounds and music"
  "The pictures, sound effects and music tracks of Vantrik, a falling-gems"
  "puzzle game, which the game reads at run time. They are the same for every"
  "architecture.")
# A package installs under /usr whatever the build's own prefix: the game finds its data
# relative to itself, so the tree works under any prefix.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The game's debugging information goes into a package of its own, vantrik-dbgsym, as
# Debian's own packages do it: CPack splits it off the binary, which it then strips.
set(CPACK_DEBIAN_GAME_DEBUGINFO_PACKAGE ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VANTRIK_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
if(VANTRIK_URL)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VANTRIK_URL})
endif()

# One package a group: the game's component, and the data with its doc dir.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game data data_docs)
set(CPACK_COMPONENTS_GROUPING ONE_PER_GROUP)
set(CPACK_COMPONENT_GAME_GROUP game)
set(CPACK_COMPONENT_DATA_GROUP data)
set(CPACK_COMPONENT_DATA_DOCS_GROUP data)
set(CPACK_DEBIAN_GAME_PACKAGE_NAME vantrik)
set(CPACK_DEBIAN_DATA_PACKAGE_NAME vantrik-data)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
# The data serves the game of any architecture: Multi-Arch: foreign. CPack 3.25 has no
# setting for that field, so it goes on a line of its own after the section, which comes
# just before the version in the control file CPack writes.
set(CPACK_DEBIAN_DATA_PACKAGE_SECTION "games\nMulti-Arch: foreign")
# The game's Depends are worked out when the package is made, from its binary: see
# depends.cmake. The binary's path comes from the build, which knows it.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS_ON_DATA "vantrik-data (= ${PROJECT_VERSION})")
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/dist/binary.cmake
     CONTENT "set(VANTRIK_BINARY \"$<TARGET_FILE:vantrik>\")\n")
set(CPACK_VANTRIK_BINARY_FILE ${CMAKE_BINARY_DIR}/dist/binary.cmake)
set(CPACK_VANTRIK_WORK_DIR ${CMAKE_BINARY_DIR}/dist/shlibdeps)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/depends.cmake)
include(CPack)
