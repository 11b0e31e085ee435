# @file check_error_formats.cmake  Fails when media/ hands SDL_SetError a format of its own.
# Classic SDL 1.2's SDL_SetError understands only a few conversions (no %ld, no %zu, no
# widths), so every message is formatted by the game and handed over as "%s".
file(GLOB_RECURSE sources ${ROOT}/media/*.cpp ${ROOT}/media/*.h)
set(offenders "")
foreach(source ${sources})
  file(READ ${source} text)
  string(REGEX MATCHALL "SDL_SetError[ \t\r\n]*\\([^,)]*" calls "${text}")
  foreach(call ${calls})
    string(REGEX REPLACE "[ \t\r\n]" "" bare "${call}")
    if(NOT bare STREQUAL "SDL_SetError(\"%s\"")
      string(APPEND offenders "  ${source}: ${call}\n")
    endif()
  endforeach()
endforeach()
if(offenders)
  message(FATAL_ERROR "Format the message first and pass it as SDL_SetError(\"%s\", text):\n"
                      "${offenders}")
endif()
