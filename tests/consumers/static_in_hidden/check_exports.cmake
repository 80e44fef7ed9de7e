# SPDX-License-Identifier: MIT
# The user's shared library exports user_exponent and no tavo_ symbol.
#   cmake -DNM=<nm> -DLIB=<shared library> -P check_exports.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../nm_symbols.cmake)
tavo_nm_symbols(exported ${NM} ${LIB} -D --defined-only)
message(STATUS "exported by ${LIB}: ${exported}")
if(NOT "user_exponent" IN_LIST exported)
  message(FATAL_ERROR "${LIB} does not export user_exponent: [${exported}]")
endif()
foreach(name IN LISTS exported)
  if(name MATCHES "^tavo_")
    message(FATAL_ERROR "${LIB} exports ${name}, of the static tavo library inside it")
  endif()
endforeach()
