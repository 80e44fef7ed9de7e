# SPDX-License-Identifier: MIT
# The README's example output is what the example prints.  Each
# "$ ./build/examples/ldfrexp_demo ARGS" line of its text blocks is run
# with ARGS, and the lines after it, up to the next "$ " line or the end of
# the block, must be what the program prints, as a terminal shows it
# (standard output and error together).
#   cmake -DREADME=<README.md> -DDEMO=<ldfrexp_demo> -P check_readme_example.cmake
cmake_minimum_required(VERSION 3.25)

file(READ "${README}" readme)
string(REGEX MATCHALL "```text\n\\$ \\./build/examples/ldfrexp_demo[^`]*```" blocks "${readme}")
if(NOT blocks)
  message(FATAL_ERROR "${README} shows no output of ./build/examples/ldfrexp_demo")
endif()

# check(ARGS WANT): the program run with ARGS must print WANT.
function(check args want)
  separate_arguments(argv UNIX_COMMAND "${args}")
  execute_process(COMMAND ${DEMO} ${argv} OUTPUT_VARIABLE got ERROR_VARIABLE got)
  if(got STREQUAL want)
    message(STATUS "ldfrexp_demo ${args}: as the README shows")
  else()
    message(SEND_ERROR "ldfrexp_demo ${args} prints\n${got}but the README shows\n${want}")
  endif()
endfunction()

foreach(block IN LISTS blocks)
  string(REGEX REPLACE "^```text\n(.*)\n```$" "\\1" block "${block}")
  string(REPLACE "\n" ";" lines "${block}")
  set(args "")
  set(want "")
  set(command FALSE)
  foreach(line IN LISTS lines)
    if(line MATCHES "^\\$ ")
      if(command)
        check("${args}" "${want}")
      endif()
      if(NOT line MATCHES "^\\$ \\./build/examples/ldfrexp_demo( (.*))?$")
        message(FATAL_ERROR "not a command of the example: ${line}")
      endif()
      set(args "${CMAKE_MATCH_2}")
      set(want "")
      set(command TRUE)
    elseif(command)
      string(APPEND want "${line}\n")
    endif()
  endforeach()
  check("${args}" "${want}")
endforeach()
