# SPDX-License-Identifier: MIT
# tavo configured where GoogleTest cannot be found: with the tests, the
# configuration stops and names the package to install and
# -DBUILD_TESTING=OFF; with -DBUILD_TESTING=OFF, the example is built and
# runs.
#   cmake -DSRC=<repository> -DWORK=<directory> -DGENERATOR=<generator>
#         "-DBUILD_FOR=<compiler options>" -P check_no_gtest.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/consumers/run.cmake)

file(REMOVE_RECURSE "${WORK}")
set(no_gtest -G ${GENERATOR} ${BUILD_FOR} -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON)

execute_process(COMMAND ${CMAKE_COMMAND} -S ${SRC} -B ${WORK}/with_tests ${no_gtest}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(rc EQUAL 0)
  message(FATAL_ERROR "configured with the tests and without GoogleTest:\n${out}")
endif()
string(REGEX REPLACE "[ \t\r\n]+" " " flat "${out}")
foreach(hint "libgtest-dev" "-DBUILD_TESTING=OFF")
  string(FIND "${flat}" "${hint}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the configuration stopped without naming ${hint}:\n${out}")
  endif()
endforeach()
message(STATUS "without GoogleTest, the configuration stops and names libgtest-dev and -DBUILD_TESTING=OFF")

run(${CMAKE_COMMAND} -S ${SRC} -B ${WORK}/example ${no_gtest} -DBUILD_TESTING=OFF)
run(${CMAKE_COMMAND} --build ${WORK}/example --config Release --target ldfrexp_demo)
file(GLOB demo ${WORK}/example/examples/ldfrexp_demo ${WORK}/example/examples/Release/ldfrexp_demo)
if(NOT demo)
  message(FATAL_ERROR "no ldfrexp_demo was built in ${WORK}/example")
endif()
run(${demo} 12)
