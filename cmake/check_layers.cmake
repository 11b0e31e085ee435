# @file check_layers.cmake  Fails when a file includes across the layers' wall: an SDL header
# outside media/, or a layer above its own (media < game < title < shell).
# Only media's library sees SDL's include path, but <SDL/SDL.h> needs none, and every layer
# sees the source root: the include paths alone would let both through.
set(layers media game title shell)  # each may include itself and those before it

set(sdl_offenders "")
set(upward_offenders "")
foreach(rank RANGE 3)
  list(GET layers ${rank} layer)
  math(EXPR above_from "${rank} + 1")
  set(above "")
  if(above_from LESS 4)
    list(SUBLIST layers ${above_from} -1 above)
  endif()
  list(JOIN above "|" above_pattern)
  file(GLOB_RECURSE sources ${ROOT}/${layer}/*)
  foreach(source ${sources})
    file(RELATIVE_PATH name ${ROOT} ${source})
    if(NOT layer STREQUAL "media")
      file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL|SDL2)[/_.]")
      if(includes)
        list(JOIN includes " " text)
        string(APPEND sdl_offenders "  ${name}: ${text}\n")
      endif()
    endif()
    if(above)
      file(STRINGS ${source} includes
           REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](${above_pattern})/")
      if(includes)
        list(JOIN includes " " text)
        string(APPEND upward_offenders "  ${name}: ${text}\n")
      endif()
    endif()
  endforeach()
endforeach()

set(message "")
if(sdl_offenders)
  string(APPEND message "Only media/ includes SDL headers; call media/'s functions instead:\n"
                        "${sdl_offenders}")
endif()
if(upward_offenders)
  string(APPEND message "Each layer includes only itself and the layers below it (media < game "
                        "< title < shell); hand what it needs down instead, as the shell hands "
                        "media/ the man's column:\n${upward_offenders}")
endif()
if(message)
  message(FATAL_ERROR "${message}")
endif()
