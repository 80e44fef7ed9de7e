# SPDX-License-Identifier: MIT
# One private header of sys/ compiled alone, as the only line of a file:
#   cmake -DCXX=<compiler> [-DOPTIONS=<a|b>] -DSRC=<repository> -DWORK=<dir>
#         -DHEADER=<name> -DEXPECT=compiles|refused -P check_header_alone.cmake
# compiles: for a platform it serves, without a warning (-Wall -Wextra
# -Werror).  refused: for a platform it is not for, it stops with its own
# #error, which names the header to include instead.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" options "${OPTIONS}")
file(MAKE_DIRECTORY ${WORK})
set(source ${WORK}/${HEADER}.cpp)
file(WRITE ${source} "#include \"${HEADER}\"\n")
execute_process(COMMAND ${CXX} ${options} -std=c++17 -fsyntax-only -Wall -Wextra -Werror
                        -I${SRC}/sys ${source}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(EXPECT STREQUAL "compiles")
  if(NOT rc EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
    message(FATAL_ERROR "sys/${HEADER} alone, by ${CXX} ${OPTIONS}, does not compile cleanly:\n${out}${err}")
  endif()
elseif(rc EQUAL 0)
  message(FATAL_ERROR "sys/${HEADER} alone, by ${CXX} ${OPTIONS}, compiles for a platform it is not for")
elseif(NOT err MATCHES "#error \"${HEADER} is [^\"]*(sys/ldfrexp_env.h|include that header)")
  message(FATAL_ERROR "sys/${HEADER} alone, by ${CXX} ${OPTIONS}, fails, but not with its own #error:\n${err}")
endif()
