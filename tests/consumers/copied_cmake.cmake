# SPDX-License-Identifier: MIT
# The directory sys/ copied into a C project built with CMake, in the
# words of docs/install.md: its CMake lines from "Copying sys/" are the project's
# CMakeLists.txt, the files go to third_party/tavo/sys/, and the C API test
# is its app.c (with the two headers it includes beside it).  The project is configured, built and its program run.
#   cmake -DSRC=<repository> -DWORK=<directory> -DGENERATOR=<generator>
#         "-DBUILD_FOR=<compiler options>" -P copied_cmake.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/run.cmake)

section_from(section ${SRC}/docs/install.md "## Copying sys/")
if(NOT section MATCHES "\n```cmake\n([^`]*)```")
  message(FATAL_ERROR "docs/install.md's section \"Copying sys/\" has no CMake lines")
endif()
set(lines "${CMAKE_MATCH_1}")
message(STATUS "docs/install.md's CMake lines:\n${lines}")

set(project ${WORK}/app)
file(REMOVE_RECURSE ${WORK})
file(WRITE ${project}/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)\n${lines}")
file(COPY ${SRC}/sys/ DESTINATION ${project}/third_party/tavo/sys)
configure_file(${SRC}/tests/c_api_test.c ${project}/app.c COPYONLY)
file(COPY ${SRC}/tests/ieee_reference.h ${SRC}/tests/platform_probe.h DESTINATION ${project})

run(${CMAKE_COMMAND} -S ${project} -B ${WORK}/build -G ${GENERATOR} ${BUILD_FOR}
    -DCMAKE_BUILD_TYPE=Release)
run(${CMAKE_COMMAND} --build ${WORK}/build --config Release)
file(GLOB app ${WORK}/build/app ${WORK}/build/Release/app)
if(NOT app)
  message(FATAL_ERROR "no program was built in ${WORK}/build")
endif()
run(${app})
