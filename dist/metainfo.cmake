# Writes the AppStream metainfo from its template: METAINFO_IN to METAINFO_OUT, with the home
# page, the bug tracker and the screenshots only where their addresses (VANTRIK_URL,
# VANTRIK_BUGTRACKER_URL, VANTRIK_SCREENSHOTS_URL) are known, and the releases of CHANGELOG.md. Included by the build; `cmake -D... -P
# metainfo.cmake` for the suite's check.
include(${CMAKE_CURRENT_LIST_DIR}/changelog.cmake)
vantrik_read_changelog(${CMAKE_CURRENT_LIST_DIR}/../CHANGELOG.md)
set(METAINFO_RELEASES "${VANTRIK_RELEASES_XML}")
set(METAINFO_HOMEPAGE "")
if(VANTRIK_URL)
  set(METAINFO_HOMEPAGE "\n  <url type=\"homepage\">${VANTRIK_URL}</url>")
endif()
if(VANTRIK_BUGTRACKER_URL)
  string(APPEND METAINFO_HOMEPAGE "\n  <url type=\"bugtracker\">${VANTRIK_BUGTRACKER_URL}</url>")
endif()
set(METAINFO_SCREENSHOTS "")
if(VANTRIK_SCREENSHOTS_URL)
  set(shots "title.png|The title screen, where the start level is chosen"
            "game.png|A game under way, the man holding gems"
            "gameover.png|Game over: the board walled up in bricks")
  set(kind " type=\"default\"")
  string(APPEND METAINFO_SCREENSHOTS "\n  <screenshots>")
  foreach(shot ${shots})
    string(REPLACE "|" ";" parts "${shot}")
    list(GET parts 0 file)
    list(GET parts 1 caption)
    string(APPEND METAINFO_SCREENSHOTS "\n    <screenshot${kind}>\n      <caption>${caption}</caption>"
           "\n      <image type=\"source\" width=\"480\" height=\"624\">${VANTRIK_SCREENSHOTS_URL}/${file}</image>"
           "\n    </screenshot>")
    set(kind "")
  endforeach()
  string(APPEND METAINFO_SCREENSHOTS "\n  </screenshots>")
endif()
configure_file(${METAINFO_IN} ${METAINFO_OUT} @ONLY)
