# SPDX-License-Identifier: MIT
# The module as a user who copies its two files into a project of their own
# would build it: sys/ldfrexp.h and sys/ldfrexp.cpp side by side, compiled
# with the given options alone (none of the library's), and the C API test
# compiled with -O2, linked to them with the C compiler and run; it checks
# every rounding direction in effect.
#   cmake -DSRC=<repository> -DWORK=<directory> -DCXX=<C++ compiler>
#         -DCC=<C compiler> "-DOPTIONS=<options>" [-DLIBM=ON] -P copied_files.cmake
cmake_minimum_required(VERSION 3.25)

foreach(var SRC WORK CXX CC OPTIONS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "usage: cmake -DSRC=... -DWORK=... -DCXX=... -DCC=... -DOPTIONS=... -P copied_files.cmake")
  endif()
endforeach()

# The C API test includes <tavo/sys/ldfrexp.h>: the copies go to that path.
file(REMOVE_RECURSE ${WORK})
file(COPY ${SRC}/sys/ldfrexp.h ${SRC}/sys/ldfrexp.cpp DESTINATION ${WORK}/tavo/sys)
separate_arguments(options UNIX_COMMAND "${OPTIONS}")
set(libm "")
if(LIBM)
  set(libm -lm)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/consumers/run.cmake)

run(${CXX} ${options} -c ${WORK}/tavo/sys/ldfrexp.cpp -o ${WORK}/ldfrexp.o)
run(${CC} -O2 -I${WORK} -c ${SRC}/tests/c_api_test.c -o ${WORK}/c_api_test.o)
run(${CC} ${WORK}/c_api_test.o ${WORK}/ldfrexp.o ${libm} -o ${WORK}/c_api_test)
run(${WORK}/c_api_test)
