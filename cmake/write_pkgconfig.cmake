# Writes tavo-ldfrexp.pc at install time, so that its prefix is the one
# given to `cmake --install --prefix`, not the one given at configure time.
# Called from the install rules with TAVO_PC_TEMPLATE, TAVO_PC_OUTPUT (relative
# to the prefix unless absolute), TAVO_PC_LIBDIR_REL, TAVO_PC_INCLUDEDIR_REL,
# TAVO_PC_LIBS_EXTRA, TAVO_PC_LIBS_PRIVATE, PROJECT_VERSION and
# PROJECT_DESCRIPTION set.
set(TAVO_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
foreach(dir LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${TAVO_PC_${dir}_REL}")
    set(TAVO_PC_${dir} "${TAVO_PC_${dir}_REL}")
  else()
    set(TAVO_PC_${dir} "\${prefix}/${TAVO_PC_${dir}_REL}")
  endif()
endforeach()
if(IS_ABSOLUTE "${TAVO_PC_OUTPUT}")
  set(out "$ENV{DESTDIR}${TAVO_PC_OUTPUT}")
else()
  set(out "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${TAVO_PC_OUTPUT}")
endif()
configure_file("${TAVO_PC_TEMPLATE}" "${out}" @ONLY)
message(STATUS "Installing: ${out}")
