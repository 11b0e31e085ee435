# @file check_layers.cmake  Fails when a file of game/, title/ or shell/ includes an SDL header.
# Their libraries do not see SDL's include path, but <SDL/SDL.h> needs none: this catches it.
file(GLOB_RECURSE sources ${ROOT}/game/* ${ROOT}/title/* ${ROOT}/shell/*)
set(offenders "")
foreach(source ${sources})
  file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL|SDL2)[/_.]")
  if(includes)
    string(APPEND offenders "  ${source}: ${includes}\n")
  endif()
endforeach()
if(offenders)
  message(FATAL_ERROR "Only media/ includes SDL headers; call media/'s functions instead:\n"
                      "${offenders}")
endif()
