# Removes what an install listed in MANIFEST (one path a line, as `cmake --install` writes
# install_manifest.txt), then every directory of those files that is the game's own once it
# is empty: OWN_DIRECTORIES, relative to the prefix (such as share/games/vantrik), and the
# directories inside them. Directories other software shares, such as the menu's and the
# icon theme's, stay.
#   cmake -DMANIFEST=<build>/install_manifest.txt -DOWN_DIRECTORIES=<a;b> -P uninstall.cmake
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "uninstall: no ${MANIFEST}, so nothing was installed from this build "
                      "dir (cmake --install writes that list)")
endif()
file(STRINGS "${MANIFEST}" installed)
set(directories "")
foreach(path IN LISTS installed)
  if(EXISTS "${path}" OR IS_SYMLINK "${path}")
    message(STATUS "Removing ${path}")
    file(REMOVE "${path}")
  endif()
  get_filename_component(directory "${path}" DIRECTORY)
  list(APPEND directories "${directory}")
endforeach()

# Deepest first, so that a directory's empty subdirectories are gone before it is looked at.
list(REMOVE_DUPLICATES directories)
list(SORT directories ORDER DESCENDING)
foreach(directory IN LISTS directories)
  while(IS_DIRECTORY "${directory}")
    set(own FALSE)
    foreach(relative IN LISTS OWN_DIRECTORIES)
      string(FIND "${directory}/" "/${relative}/" at)
      if(at GREATER_EQUAL 0)
        set(own TRUE)
      endif()
    endforeach()
    if(NOT own)
      break()
    endif()
    file(GLOB left LIST_DIRECTORIES true "${directory}/*" "${directory}/.*")
    if(left)
      break()
    endif()
    message(STATUS "Removing the empty directory ${directory}")
    file(REMOVE_RECURSE "${directory}")
    get_filename_component(directory "${directory}" DIRECTORY)
  endwhile()
endforeach()
