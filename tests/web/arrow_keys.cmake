# @file arrow_keys.cmake  The numbers web/library.js gives the browser's arrow keys are the
# game's own KEY_ codes of media/input.h (emscripten's SDL numbers them otherwise).
# Run with -DSOURCE=<the source tree>.
file(READ ${SOURCE}/media/input.h header)
file(READ ${SOURCE}/web/library.js library)
# The browser's key codes of the four arrows.
set(arrows "LEFT 37" "UP 38" "RIGHT 39" "DOWN 40")
foreach(arrow ${arrows})
  string(REPLACE " " ";" arrow "${arrow}")
  list(GET arrow 0 name)
  list(GET arrow 1 browser_code)
  if(NOT header MATCHES "KEY_${name} = ([0-9]+)")
    message(FATAL_ERROR "media/input.h defines no KEY_${name}")
  endif()
  set(game_code ${CMAKE_MATCH_1})
  if(NOT library MATCHES "SDL\\.keyCodes\\[${browser_code}\\] = ([0-9]+)")
    message(FATAL_ERROR "web/library.js gives the browser's key ${browser_code} no number")
  endif()
  if(NOT CMAKE_MATCH_1 EQUAL game_code)
    message(FATAL_ERROR "web/library.js numbers the browser's key ${browser_code} "
                        "${CMAKE_MATCH_1}, where media/input.h has KEY_${name} = ${game_code}")
  endif()
endforeach()
