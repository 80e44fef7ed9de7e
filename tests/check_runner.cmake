# SPDX-License-Identifier: MIT
# Checks that a program runner passes a program's arguments and exit status
# through faithfully:
#   cmake "-DRUN=<runner and its arguments, |-separated>" -DPROGRAM=<runner_check> -P check_runner.cmake
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" run "${RUN}")
foreach(case "8" "7;first;--second=a,b")
  list(POP_FRONT case want)
  execute_process(COMMAND ${run} ${PROGRAM} ${case} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc STREQUAL want)
    message(FATAL_ERROR "${run} ${PROGRAM} [${case}] exited ${rc}, want ${want}: ${out}")
  endif()
  message(STATUS "[${case}]: exit status ${rc}, as it should be")
endforeach()

# An empty argument is passed as one, or refused with a message; never
# dropped, which would leave the program no arguments.
execute_process(COMMAND ${run} ${PROGRAM} "" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc STREQUAL "6" AND NOT (rc GREATER 0 AND out MATCHES "cannot pass an empty argument"))
  message(FATAL_ERROR "${run} ${PROGRAM} [''] exited ${rc}, want 6, or a refusal: ${out}")
endif()
message(STATUS "['']: exit status ${rc}, as it should be")
