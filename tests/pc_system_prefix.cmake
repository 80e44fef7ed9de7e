# SPDX-License-Identifier: MIT
# The pkg-config file as a distribution's package installs it
# (TAVO_PC_RELOCATABLE=OFF, prefix /usr, the shared library): it names
# /usr, and pkg-config gives no -I or -L for the system's own directories.
#   cmake -DSRC=<repository> -DWORK=<directory> -DPKG_CONFIG=<pkg-config>
#         -DGENERATOR=<generator> "-DBUILD_FOR=<options>" -P pc_system_prefix.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/consumers/run.cmake)
file(REMOVE_RECURSE ${WORK})
run(${CMAKE_COMMAND} -S ${SRC} -B ${WORK} -G ${GENERATOR} ${BUILD_FOR} -DBUILD_TESTING=OFF
    -DTAVO_BUILD_EXAMPLES=OFF -DTAVO_BUILD_BENCH=OFF -DBUILD_SHARED_LIBS=ON
    -DCMAKE_INSTALL_PREFIX=/usr -DTAVO_PC_RELOCATABLE=OFF)
file(STRINGS ${WORK}/tavo-ldfrexp.pc prefix REGEX "^prefix=")
if(NOT prefix STREQUAL "prefix=/usr")
  message(FATAL_ERROR "the file says '${prefix}', want prefix=/usr")
endif()
set(ENV{PKG_CONFIG_PATH} ${WORK})
execute_process(COMMAND ${PKG_CONFIG} --cflags --libs tavo-ldfrexp
  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT flags STREQUAL "-DTAVO_LDFREXP_SHARED -ltavo_ldfrexp")
  message(FATAL_ERROR "pkg-config gives '${flags}', want '-DTAVO_LDFREXP_SHARED -ltavo_ldfrexp'")
endif()
message(STATUS "pkg-config gives: ${flags}")
