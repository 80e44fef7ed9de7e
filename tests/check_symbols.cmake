# SPDX-License-Identifier: MIT
# Checks what a built tavo library calls and what it exports.
#   cmake -DNM=<nm> -DLIB=<library file> [-DSHARED=ON]
#         [-DOBJDUMP=<objdump> -DCALLS_IN=<object files>] -P check_symbols.cmake
#   cmake -DNM=<nm> -DLIB=<library file> -DSTARTUP_ONLY=ON -P check_symbols.cmake
# (the second, the build's own check of a shared library it has just
# linked, looks for the fast-math start-up code alone, and removes a
# library that holds it).
# The library must hold no fast-math start-up code, must call pow and log,
# must call none of the routines that would take its place or read the
# exponent another way, and, when shared, must export exactly tavo_ldexp and
# tavo_frexp.  A Windows DLL (LIB ending
# in .dll) has its export table read with OBJDUMP; since mingw-w64 links its
# math routines into the DLL, what it calls is read from its objects,
# CALLS_IN, and is not checked for an installed DLL, which comes without.
# Names are compared without the prefix that a platform's C names carry.
cmake_minimum_required(VERSION 3.25)

if(NOT NM OR NOT LIB)
  message(FATAL_ERROR "usage: cmake -DNM=<nm> -DLIB=<library> [-DSHARED=ON] -P check_symbols.cmake")
endif()

# LIB may be a glob (an installed libtavo_ldfrexp.so.*.*.*).
if(LIB MATCHES "[*?]")
  file(GLOB found "${LIB}")
  list(LENGTH found n)
  if(NOT n EQUAL 1)
    message(FATAL_ERROR "${LIB} matches [${found}], not one file")
  endif()
  set(LIB "${found}")
endif()

string(REGEX MATCH "\\.dll$" pe "${LIB}")

include(${CMAKE_CURRENT_LIST_DIR}/nm_symbols.cmake)
function(symbols out file)
  tavo_nm_symbols(names ${NM} ${file} ${ARGN})
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# No fast-math start-up code.  A compiler driver that sees -ffast-math,
# -Ofast or -funsafe-math-optimizations on a link line links an object
# (crtfastmath.o) whose constructor turns on flush-to-zero in every program
# that loads the library.  Its routine is set_fast_math, or a variant of that
# name (set_fast_math_sse on i386, __arm_set_fast_math on 32-bit Arm,
# _set_fast_math for 32-bit Windows); it is a local symbol, so it is looked
# for in the full symbol table, not the dynamic one.
symbols(all_defined "${LIB}" --defined-only)
foreach(name IN LISTS all_defined)
  if(name MATCHES "set_fast_math")
    if(STARTUP_ONLY)
      file(REMOVE "${LIB}")
      message(FATAL_ERROR "${LIB} holds fast-math start-up code (${name}), "
        "which would turn on flush-to-zero in every program that loads it.  "
        "The compiler driver links it for -Ofast, -ffast-math or "
        "-funsafe-math-optimizations on tavo's link line (from CMAKE_CXX_FLAGS, "
        "the compiler command, the linker flags, or a parent project's "
        "add_link_options or link_libraries), and here tavo could not keep it "
        "out, or the link line names its object itself.  Keep those options "
        "off tavo's link, or build tavo as a static library.")
    endif()
    message(FATAL_ERROR "${LIB} holds fast-math start-up code (${name})")
  endif()
endforeach()
if(STARTUP_ONLY)
  return()
endif()

# Where the library's calls are read from, and nm's options for it.
set(calls_from "${LIB}")
set(dynamic "")
if(pe)
  if(NOT OBJDUMP)
    message(FATAL_ERROR "a DLL needs -DOBJDUMP")
  endif()
  set(calls_from "${CALLS_IN}")
elseif(SHARED)
  set(dynamic -D)
endif()
if(calls_from)
  set(undefined "")
  set(defined "")
  foreach(file IN LISTS calls_from)
    symbols(names "${file}" ${dynamic} --undefined-only)
    list(APPEND undefined ${names})
    symbols(names "${file}" ${dynamic} --defined-only)
    list(APPEND defined ${names})
  endforeach()
  # Where C names carry a prefix in object files (a leading underscore on
  # 32-bit Windows), it is the one before the library's own tavo_ldexp; the
  # names are compared without it.
  set(prefix "")
  set(found OFF)
  foreach(name IN LISTS defined)
    if(name MATCHES "^(_*)tavo_ldexp$")
      set(prefix "${CMAKE_MATCH_1}")
      set(found ON)
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "${calls_from} defines no tavo_ldexp")
  endif()
  if(prefix)
    list(TRANSFORM undefined REPLACE "^${prefix}" "")
  endif()
  message(STATUS "undefined in ${calls_from} (C prefix '${prefix}'): ${undefined}")
  foreach(needed pow log)
    if(NOT needed IN_LIST undefined)
      message(FATAL_ERROR "${calls_from} does not call ${needed}")
    endif()
  endforeach()
  foreach(banned ldexp ldexpf ldexpl scalbn scalbnf scalbnl scalbln scalblnf scalblnl
                 exp2 exp2f exp2l frexp frexpf frexpl ilogb logb log2
                 __exp2_finite __pow_finite __log_finite)
    if(banned IN_LIST undefined)
      message(FATAL_ERROR "${calls_from} calls ${banned}")
    endif()
  endforeach()
endif()

if(pe)
  # The names of the export table: the lines after "[Ordinal/Name Pointer]
  # Table", up to the next blank line, each "[ n] name".
  execute_process(COMMAND ${OBJDUMP} -p ${LIB}
    OUTPUT_VARIABLE text RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -p ${LIB} failed: ${err}")
  endif()
  string(REGEX MATCH "Ordinal/Name Pointer. Table\n([^\n]+\n)*" table "${text}")
  # (Square brackets would stop CMake's list from splitting at ';'.)
  string(REGEX REPLACE "[][]" " " table "${table}")
  string(REGEX MATCHALL "[^\n]+" lines "${table}")
  set(exported "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]+[0-9]+[ \t]+([A-Za-z_][A-Za-z0-9_@]*)[ \t]*$")
      list(APPEND exported "${CMAKE_MATCH_1}")
    endif()
  endforeach()
elseif(SHARED)
  symbols(exported "${LIB}" -D --defined-only)
endif()
if(pe OR SHARED)
  list(SORT exported)
  if(NOT exported STREQUAL "tavo_frexp;tavo_ldexp")
    message(FATAL_ERROR "${LIB} exports [${exported}], not exactly tavo_frexp and tavo_ldexp")
  endif()
  message(STATUS "exported by ${LIB}: ${exported}")
endif()
