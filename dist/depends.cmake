# Read by cpack before it makes the packages: the game's Depends, from what dpkg-shlibdeps
# finds for its binary, with sdl12-compat put first. The library's own symbols file names
# classic SDL 1.2 (libsdl1.2debian) alone, so apt would install classic SDL on a fresh
# system: no window scaling and none of the display choices the game is built and tested for.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
include(${CPACK_VANTRIK_BINARY_FILE})

# What dpkg-shlibdeps works out, as CPack would run it: in a directory with an empty
# debian/control.
file(REMOVE_RECURSE ${CPACK_VANTRIK_WORK_DIR})
file(WRITE ${CPACK_VANTRIK_WORK_DIR}/debian/control "")
execute_process(COMMAND dpkg-shlibdeps -O ${VANTRIK_BINARY}
  WORKING_DIRECTORY ${CPACK_VANTRIK_WORK_DIR}
  OUTPUT_VARIABLE found ERROR_VARIABLE errors RESULT_VARIABLE status
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0 OR NOT found MATCHES "^shlibs:Depends=")
  message(FATAL_ERROR "dpkg-shlibdeps failed on ${VANTRIK_BINARY}: ${errors}")
endif()
string(REGEX REPLACE "^shlibs:Depends=" "" found "${found}")

# The shim's own minimum version, from its shlibs file (the version that the build's SDL 1.2
# headers come with); none where the build had classic SDL and no shim is installed.
set(shim libsdl1.2-compat-shim)
execute_process(COMMAND dpkg-query --control-show ${shim} shlibs
  OUTPUT_VARIABLE shim_shlibs ERROR_QUIET RESULT_VARIABLE shim_status)
set(shim_term ${shim})
if(shim_status EQUAL 0 AND shim_shlibs MATCHES "libSDL-1\\.2 0 ${shim} (\\([^)]*\\))")
  set(shim_term "${shim} ${CMAKE_MATCH_1}")
endif()

# Each dependency that SDL 1.2 satisfies gets the shim as its first alternative; one that
# names the shim already gets it moved to the front.
string(REPLACE ", " ";" terms "${found}")
set(depends "")
foreach(term IN LISTS terms)
  string(REPLACE " | " ";" alternatives "${term}")
  set(first "")
  set(rest "")
  foreach(alternative IN LISTS alternatives)
    if(alternative MATCHES "^${shim}( |$)")
      set(first "${alternative}")
    else()
      list(APPEND rest "${alternative}")
    endif()
  endforeach()
  if(NOT first AND term MATCHES "^libsdl1\\.2debian( |$)")
    set(first "${shim_term}")
  endif()
  if(first)
    list(PREPEND rest "${first}")
  endif()
  list(JOIN rest " | " term)
  list(APPEND depends "${term}")
endforeach()
# SDL 1.2 comes before everything else: apt works through the list in order, and would
# otherwise settle SDL_mixer's own dependency on libsdl1.2debian with classic SDL first.
set(sdl ${depends})
list(FILTER sdl INCLUDE REGEX "^${shim}( |$)")
list(FILTER depends EXCLUDE REGEX "^${shim}( |$)")
list(PREPEND depends "${CPACK_DEBIAN_GAME_PACKAGE_DEPENDS_ON_DATA}" ${sdl})
list(JOIN depends ", " CPACK_DEBIAN_GAME_PACKAGE_DEPENDS)
set(CPACK_DEBIAN_GAME_PACKAGE_SHLIBDEPS OFF)
message(STATUS "vantrik: Depends: ${CPACK_DEBIAN_GAME_PACKAGE_DEPENDS}")
