# @file check_layers_test.cmake  The layer check on small trees of its own: each case writes a
# few files, runs cmake/check_layers.cmake on them and compares its verdict and message.
# Run with -DCHECK=<the check> -DSOURCE=<the source tree> -DWORK=<a scratch directory>.
set(failures 0)

# The check on `root`: `expected` is "pass" or a regular expression its message must match.
function(expect_check what root expected)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} -P ${CHECK}
                  RESULT_VARIABLE status ERROR_VARIABLE said OUTPUT_QUIET)
  string(REGEX REPLACE "[ \t\n]+" " " said "${said}")  # CMake wraps its messages' lines
  if(expected STREQUAL "pass")
    if(NOT status EQUAL 0)
      message(SEND_ERROR "${what}: refused:\n${said}")
    endif()
  elseif(status EQUAL 0)
    message(SEND_ERROR "${what}: passed")
  elseif(NOT said MATCHES "${expected}")
    message(SEND_ERROR "${what}: the message does not match \"${expected}\":\n${said}")
  endif()
endfunction()

# Each case: a name, a file and its one include, and what the check says.
set(UPWARD "Each layer includes only itself and the layers below it \\(media < game < title < shell\\)")
set(cases
  "media includes game|media/input.cpp|#include \"game/board.h\"|${UPWARD}.*media/input.cpp: #include \"game/board.h\""
  "media includes shell, indented|media/clock.h|  #  include <shell/options.h>|${UPWARD}.*media/clock.h"
  "game includes title|game/play.cpp|#include \"title/title.h\"|${UPWARD}.*game/play.cpp"
  "title includes shell|title/title.cpp|#include \"shell/progress.h\"|${UPWARD}.*title/title.cpp"
  "shell includes every layer below|shell/main.cpp|#include \"title/title.h\"|pass"
  "title includes title|title/title.cpp|#include \"title/title.h\"|pass"
  "game includes SDL by its directory|game/board.cpp|#include <SDL/SDL.h>|Only media/ includes SDL headers.*game/board.cpp: #include <SDL/SDL.h>"
  "media includes SDL|media/display.cpp|#include <SDL.h>|pass"
  "a comment naming a layer above|media/input.h|// the shell hands in game/'s state|pass")
set(n 0)
foreach(entry ${cases})
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 what)
  list(GET fields 1 file)
  list(GET fields 2 line)
  list(GET fields 3 expected)
  math(EXPR n "${n} + 1")
  set(root ${WORK}/case${n})
  file(REMOVE_RECURSE ${root})
  foreach(layer media game title shell)
    file(WRITE ${root}/${layer}/own.h "#pragma once\n#include \"media/own.h\"\n")
  endforeach()
  file(WRITE ${root}/${file} "/** @file  A case of the layer check. */\n${line}\nint x;\n")
  expect_check("${what}" ${root} "${expected}")
endforeach()

expect_check("the source tree itself" ${SOURCE} pass)
file(REMOVE_RECURSE ${WORK})
