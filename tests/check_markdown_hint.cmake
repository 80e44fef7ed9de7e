# SPDX-License-Identifier: MIT
# The Markdown check's hint works when pasted into a shell: in a copy of
# the pages, one changed, the check fails and prints a command; that
# command, run by sh in the copy, renders the pages, and the check passes.
#   cmake -DMANDOC=<mandoc> -DSRC=<repository> -DWORK=<directory> -P check_markdown_hint.cmake
cmake_minimum_required(VERSION 3.25)
set(copy ${WORK}/src)
file(REMOVE_RECURSE ${WORK})
file(COPY ${SRC}/man DESTINATION ${copy})
file(COPY ${SRC}/tests/check_markdown_pages.cmake DESTINATION ${copy}/tests)
file(GLOB renderings ${SRC}/docs/*.3.md)
file(COPY ${renderings} DESTINATION ${copy}/docs)
file(READ ${copy}/man/tavo_ldexp.3 page)
string(REPLACE "\n.Sh EXAMPLES\n" "\n.Sh EXAMPLES\nChanged.\n" page "${page}")
file(WRITE ${copy}/man/tavo_ldexp.3 "${page}")

set(check ${CMAKE_COMMAND} -DMANDOC=${MANDOC} -DSRC=${copy} "-DPAGES=tavo_ldexp.3|tavo_frexp.3"
    -P ${copy}/tests/check_markdown_pages.cmake)
execute_process(COMMAND ${check} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(rc EQUAL 0 OR NOT out MATCHES "\n *(cmake -DMANDOC=[^\n]*)")
  message(FATAL_ERROR "a stale page gives no command to paste (${rc}):\n${out}")
endif()
set(hint "${CMAKE_MATCH_1}")
message(STATUS "the hint: ${hint}")
# The hint names cmake as a user types it: the cmake running this script.
get_filename_component(bin ${CMAKE_COMMAND} DIRECTORY)
execute_process(COMMAND ${CMAKE_COMMAND} -E env "PATH=${bin}:$ENV{PATH}" sh -c "${hint}"
  WORKING_DIRECTORY ${copy} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the hint, run by sh, fails (${rc}):\n${out}")
endif()
execute_process(COMMAND ${check} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "after the hint the pages are still stale:\n${out}")
endif()
