# SPDX-License-Identifier: MIT
# The shared library's file names after an ABI bump: a copy of the tree
# with TAVO_ABI_VERSION raised to 1 in CMakeLists.txt, as a maintainer would
# raise it, is built and installed.  Its SONAME is libtavo_ldfrexp.so.1, the
# real file's name starts with it (libtavo_ldfrexp.so.1.<minor>.<patch>),
# and the runtime package's .install glob, renamed for the new number,
# takes both.
#   cmake -DSRC=<repository> -DWORK=<directory> -DGENERATOR=<generator>
#         "-DBUILD_FOR=<options>" -DOBJDUMP=<objdump> -P abi_bump.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/consumers/run.cmake)
file(REMOVE_RECURSE ${WORK})
set(tree ${WORK}/src)
foreach(entry CMakeLists.txt LICENSE sys cmake man tests)
  file(COPY ${SRC}/${entry} DESTINATION ${tree})
endforeach()
file(READ ${tree}/CMakeLists.txt text)
string(REPLACE "set(TAVO_ABI_VERSION 0)" "set(TAVO_ABI_VERSION 1)" bumped "${text}")
if(bumped STREQUAL text)
  message(FATAL_ERROR "CMakeLists.txt has no line set(TAVO_ABI_VERSION 0)")
endif()
file(WRITE ${tree}/CMakeLists.txt "${bumped}")
run(${CMAKE_COMMAND} -S ${tree} -B ${WORK}/build -G ${GENERATOR} ${BUILD_FOR} -DBUILD_SHARED_LIBS=ON
    -DBUILD_TESTING=OFF -DTAVO_BUILD_EXAMPLES=OFF -DTAVO_BUILD_BENCH=OFF -DCMAKE_INSTALL_LIBDIR=lib
    -DCMAKE_BUILD_TYPE=Release)
run(${CMAKE_COMMAND} --build ${WORK}/build --config Release -j 4)
run(${CMAKE_COMMAND} --install ${WORK}/build --config Release --prefix ${WORK}/installed)

file(STRINGS ${SRC}/sys/ldfrexp.h minor REGEX "^#define TAVO_LDFREXP_VERSION_MINOR +[0-9]+$")
file(STRINGS ${SRC}/sys/ldfrexp.h patch REGEX "^#define TAVO_LDFREXP_VERSION_PATCH +[0-9]+$")
string(REGEX REPLACE ".* " "" minor "${minor}")
string(REGEX REPLACE ".* " "" patch "${patch}")
set(lib ${WORK}/installed/lib)
set(real libtavo_ldfrexp.so.1.${minor}.${patch})
if(NOT EXISTS ${lib}/${real} OR IS_SYMLINK ${lib}/${real})
  file(GLOB found RELATIVE ${lib} ${lib}/libtavo_ldfrexp.so*)
  message(FATAL_ERROR "no file ${real}: the build installed ${found}")
endif()
file(READ_SYMLINK ${lib}/libtavo_ldfrexp.so.1 target)
if(NOT target STREQUAL real)
  message(FATAL_ERROR "libtavo_ldfrexp.so.1 points to ${target}, want ${real}")
endif()
execute_process(COMMAND ${OBJDUMP} -p ${lib}/${real} OUTPUT_VARIABLE headers)
if(NOT headers MATCHES "SONAME +libtavo_ldfrexp\\.so\\.1\n")
  message(FATAL_ERROR "${real} has not the SONAME libtavo_ldfrexp.so.1")
endif()

# debian/libtavo-ldfrexp0.install, as it would be renamed and mended.
file(STRINGS ${SRC}/debian/libtavo-ldfrexp0.install globs REGEX "^usr/")
string(REPLACE "usr/lib/\${DEB_HOST_MULTIARCH}/" "" globs "${globs}")
string(REPLACE ".so.0" ".so.1" globs "${globs}")
file(GLOB taken RELATIVE ${lib} ${lib}/${globs})
list(SORT taken)
if(NOT taken STREQUAL "libtavo_ldfrexp.so.1;${real}")
  message(FATAL_ERROR "the runtime package's glob ${globs} takes [${taken}]")
endif()
message(STATUS "after the bump: libtavo_ldfrexp.so.1 -> ${real}, both in the runtime package")
