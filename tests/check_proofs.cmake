# SPDX-License-Identifier: MIT
# A gappa script of tests/gappa holds, and is about the module's own
# divisor: its constant L is the ln 2 of sys/ldfrexp.cpp, as written there.
#   cmake -DGAPPA=<gappa> -DSRC=<repository> -DSCRIPT=<script> -P check_proofs.cmake
cmake_minimum_required(VERSION 3.25)
file(READ ${SRC}/sys/ldfrexp.cpp module)
if(NOT module MATCHES "constexpr double ln2 = static_cast<double>\\((0x[0-9a-fA-Fp.+-]+)L\\);")
  message(FATAL_ERROR "sys/ldfrexp.cpp: no constant ln2 written as a hexadecimal long double")
endif()
set(divisor ${CMAKE_MATCH_1})
file(READ ${SCRIPT} text)
if(text MATCHES "\nL = ([^;\n]*);" AND NOT CMAKE_MATCH_1 STREQUAL divisor)
  message(FATAL_ERROR "${SCRIPT}: L is ${CMAKE_MATCH_1}, the module's ln2 ${divisor}")
endif()
execute_process(COMMAND ${GAPPA} ${SCRIPT} RESULT_VARIABLE rc OUTPUT_VARIABLE out
  ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gappa ${SCRIPT} failed (${rc}):\n${out}${err}")
endif()
message(STATUS "gappa ${SCRIPT}: every property holds")
