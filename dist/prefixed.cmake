# Run when the game is installed (install(CODE) of install.cmake), since only then is the
# prefix known (`cmake --install --prefix` chooses it): fills TEMPLATE's @VANTRIK_EXEC@ and
# @VANTRIK_README@ with the paths of this install, writes it to OUT (gzipped with GZIP, when
# set) and installs that into DESTINATION under the prefix, as a file of the install.
#   Set by the caller: TEMPLATE, OUT, DESTINATION, BINDIR and DOCDIR (relative to the
#   prefix, or absolute), README (the installed README's name), GZIP (or empty).
foreach(dir BINDIR DOCDIR)
  if(IS_ABSOLUTE "${${dir}}")
    set(full_${dir} "${${dir}}")
  else()
    set(full_${dir} "${CMAKE_INSTALL_PREFIX}/${${dir}}")
  endif()
endforeach()

# The menu entry runs the game by its name where its bin dir is on everybody's PATH, and by
# its full path elsewhere: ~/.local/bin, for one, is only put on PATH at the next login.
set(VANTRIK_EXEC vantrik)
if(NOT full_BINDIR MATCHES "^(/usr|/usr/local)?/(bin|games)/?$")
  set(path "${full_BINDIR}/vantrik")
  string(REPLACE "%" "%%" path "${path}")  # % starts a field code of the desktop entry
  if(NOT path MATCHES "^[-A-Za-z0-9_./+%,:@=]+$")
    # Quoted as the freedesktop.org desktop entry standard asks; its backslashes are escaped once more,
    # as in any string value of the entry.
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" path "${path}")
    string(REPLACE "\\" "\\\\" path "\"${path}\"")
  endif()
  set(VANTRIK_EXEC "${path}")
endif()
set(VANTRIK_README "${full_DOCDIR}/${README}")

configure_file("${TEMPLATE}" "${OUT}" @ONLY)
set(installed "${OUT}")
if(GZIP)
  execute_process(COMMAND "${GZIP}" -9nf "${OUT}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${OUT}")
  endif()
  set(installed "${OUT}.gz")
endif()
if(NOT IS_ABSOLUTE "${DESTINATION}")
  set(DESTINATION "${CMAKE_INSTALL_PREFIX}/${DESTINATION}")
endif()
file(INSTALL DESTINATION "${DESTINATION}" TYPE FILE FILES "${installed}")
