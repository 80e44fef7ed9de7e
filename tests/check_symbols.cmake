# Checks what a built tavo library calls and what it exports.
#   cmake -DNM=<nm> -DLIB=<library file> [-DSHARED=ON] -P check_symbols.cmake
# The library must call pow and log, must call none of the routines that
# would take its place or read the exponent another way, and, when shared,
# must export exactly tavo_ldexp and tavo_frexp.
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

function(symbols out)
  execute_process(COMMAND ${NM} ${ARGN} ${LIB}
    OUTPUT_VARIABLE text RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${NM} ${ARGN} ${LIB} failed: ${err}")
  endif()
  string(REGEX MATCHALL "[^\n]+" lines "${text}")
  set(names "")
  foreach(line IN LISTS lines)
    # The last field is the name; strip a symbol version (pow@GLIBC_2.29).
    string(REGEX REPLACE ".*[ \t]" "" name "${line}")
    string(REGEX REPLACE "@.*" "" name "${name}")
    if(name AND NOT name MATCHES ":$")
      list(APPEND names "${name}")
    endif()
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

if(SHARED)
  symbols(undefined -D --undefined-only)
else()
  symbols(undefined --undefined-only)
endif()
message(STATUS "undefined in ${LIB}: ${undefined}")

foreach(needed pow log)
  if(NOT needed IN_LIST undefined)
    message(FATAL_ERROR "${LIB} does not call ${needed}")
  endif()
endforeach()
foreach(banned ldexp ldexpf ldexpl scalbn scalbln exp2 frexp ilogb logb log2
               __exp2_finite __pow_finite __log_finite)
  if(banned IN_LIST undefined)
    message(FATAL_ERROR "${LIB} calls ${banned}")
  endif()
endforeach()

if(SHARED)
  symbols(exported -D --defined-only)
  list(SORT exported)
  if(NOT exported STREQUAL "tavo_frexp;tavo_ldexp")
    message(FATAL_ERROR "${LIB} exports [${exported}], not exactly tavo_frexp and tavo_ldexp")
  endif()
  message(STATUS "exported by ${LIB}: ${exported}")
endif()
