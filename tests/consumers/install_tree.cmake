# SPDX-License-Identifier: MIT
# Configures, builds and installs tavo into PREFIX, as a user would, then
# moves the tree to MOVED, where the consumers use it:
#   cmake -DSRC= -DBIN= -DPREFIX= -DMOVED= -DSHARED=ON|OFF -DGENERATOR=
#         -DBUILD_FOR=<compiler or toolchain options> -P install_tree.cmake
# It configures with an install prefix that does not exist, so that what
# lands in PREFIX shows what `cmake --install --prefix` alone decides.  It
# then checks what the installed tree must and may not contain.
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/run.cmake)
build_jobs(jobs)

file(REMOVE_RECURSE "${BIN}" "${PREFIX}" "${MOVED}")
run(${CMAKE_COMMAND} -S ${SRC} -B ${BIN} -G ${GENERATOR} ${BUILD_FOR}
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=${SHARED} -DBUILD_TESTING=OFF
    -DTAVO_BUILD_EXAMPLES=OFF -DTAVO_BUILD_BENCH=OFF
    -DCMAKE_INSTALL_PREFIX=/nonexistent/configure-time-prefix)
# --config: a multi-config generator builds and installs Debug otherwise.
run(${CMAKE_COMMAND} --build ${BIN} --config Release ${jobs})
run(${CMAKE_COMMAND} --install ${BIN} --config Release --prefix ${PREFIX})

if(NOT EXISTS "${PREFIX}/include/tavo/sys/ldfrexp.h")
  message(FATAL_ERROR "the header is not at include/tavo/sys/ldfrexp.h")
endif()
if(EXISTS "${PREFIX}/include/sys")
  message(FATAL_ERROR "something was installed into include/sys, the C library's directory")
endif()

# Relocatable: no path of the build, the source or the install itself in
# the CMake package or the pkg-config file.
file(GLOB_RECURSE package_files "${PREFIX}/*.cmake" "${PREFIX}/*.pc")
file(GLOB pc "${PREFIX}/lib*/pkgconfig/tavo-ldfrexp.pc" "${PREFIX}/lib*/*/pkgconfig/tavo-ldfrexp.pc")
if(NOT package_files MATCHES "\\.cmake")
  message(FATAL_ERROR "no CMake package was installed")
endif()
if(NOT pc)
  message(FATAL_ERROR "no tavo-ldfrexp.pc was installed")
endif()
foreach(f IN LISTS package_files)
  file(READ "${f}" text)
  foreach(path "${BIN}" "${SRC}" "${PREFIX}" "/nonexistent")
    string(FIND "${text}" "${path}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "${f} contains the absolute path ${path}")
    endif()
  endforeach()
endforeach()

# The exported target links what a static library needs, the math library
# where that is a library of its own, and nothing else: no empty entries
# left of the build's private helper targets, and no generator expression,
# which other build systems' readers of the package (Meson's) drop.
if(SHARED)
  set(kind shared)
  set(want "")
else()
  set(kind static)
  file(STRINGS "${BIN}/CMakeCache.txt" libm REGEX "^TAVO_HAVE_LIBM:INTERNAL=1$")
  if(libm)
    set(want "-lm")
  else()
    set(want "")
  endif()
endif()
file(GLOB export "${PREFIX}/lib*/cmake/tavo/tavoTargets-${kind}.cmake" "${PREFIX}/lib*/*/cmake/tavo/tavoTargets-${kind}.cmake")
file(STRINGS "${export}" links REGEX "INTERFACE_LINK_LIBRARIES")
string(REGEX REPLACE "^ *INTERFACE_LINK_LIBRARIES \"(.*)\"$" "\\1" links "${links}")
if(NOT links STREQUAL want)
  message(FATAL_ERROR "tavoTargets-${kind}.cmake links [${links}], want [${want}]")
endif()

# A shared library's callers get TAVO_LDFREXP_SHARED (dllimport on
# Windows) from pkg-config as from the CMake package.
file(STRINGS "${pc}" cflags REGEX "^Cflags:")
if(SHARED AND NOT cflags MATCHES "-DTAVO_LDFREXP_SHARED")
  message(FATAL_ERROR "${pc}: '${cflags}' lacks -DTAVO_LDFREXP_SHARED")
endif()

if(SHARED AND EXISTS "${BIN}/libtavo_ldfrexp.dll")
  # A DLL: itself in bin/, its import library in lib/.
  if(NOT EXISTS "${PREFIX}/bin/libtavo_ldfrexp.dll" OR NOT EXISTS "${PREFIX}/lib/libtavo_ldfrexp.dll.a")
    message(FATAL_ERROR "expected bin/libtavo_ldfrexp.dll and lib/libtavo_ldfrexp.dll.a")
  endif()
elseif(SHARED)
  # A shared library: versioned, with its symlinks.
  file(GLOB real "${PREFIX}/lib*/libtavo_ldfrexp.so.*.*.*" "${PREFIX}/lib*/*/libtavo_ldfrexp.so.*.*.*")
  file(GLOB soname "${PREFIX}/lib*/libtavo_ldfrexp.so.[0-9]" "${PREFIX}/lib*/*/libtavo_ldfrexp.so.[0-9]")
  file(GLOB dev "${PREFIX}/lib*/libtavo_ldfrexp.so" "${PREFIX}/lib*/*/libtavo_ldfrexp.so")
  if(NOT real OR NOT soname OR NOT dev OR NOT IS_SYMLINK "${soname}" OR NOT IS_SYMLINK "${dev}")
    message(FATAL_ERROR "expected libtavo_ldfrexp.so -> .so.N -> .so.N.N.N, found [${real}] [${soname}] [${dev}]")
  endif()
endif()

file(RENAME "${PREFIX}" "${MOVED}")
message(STATUS "tavo installed into ${PREFIX} and moved to ${MOVED}")
