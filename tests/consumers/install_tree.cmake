# Configures, builds and installs tavo into PREFIX, as a user would:
#   cmake -DSRC= -DBIN= -DPREFIX= -DSHARED=ON|OFF -DCC= -DCXX= -DGENERATOR= -P install_tree.cmake
# It configures with an install prefix that does not exist, so that what
# lands in PREFIX shows what `cmake --install --prefix` alone decides.  It
# then checks what the installed tree may not contain.
cmake_minimum_required(VERSION 3.25)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    string(REPLACE ";" " " cmd "${ARGN}")
    message(FATAL_ERROR "failed (${rc}): ${cmd}")
  endif()
endfunction()

file(REMOVE_RECURSE "${BIN}" "${PREFIX}")
run(${CMAKE_COMMAND} -S ${SRC} -B ${BIN} -G ${GENERATOR}
    -DCMAKE_C_COMPILER=${CC} -DCMAKE_CXX_COMPILER=${CXX}
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=${SHARED} -DBUILD_TESTING=OFF
    -DTAVO_BUILD_EXAMPLES=OFF -DTAVO_BUILD_BENCH=OFF
    -DCMAKE_INSTALL_PREFIX=/nonexistent/configure-time-prefix)
run(${CMAKE_COMMAND} --build ${BIN} -j 4)
run(${CMAKE_COMMAND} --install ${BIN} --prefix ${PREFIX})

if(NOT EXISTS "${PREFIX}/include/tavo/sys/ldfrexp.h")
  message(FATAL_ERROR "the header is not at include/tavo/sys/ldfrexp.h")
endif()
if(EXISTS "${PREFIX}/include/sys")
  message(FATAL_ERROR "something was installed into include/sys, the C library's directory")
endif()

# Relocatable: no path of the build, the source or the install itself in
# the CMake package.
file(GLOB_RECURSE package_files "${PREFIX}/*.cmake")
if(NOT package_files)
  message(FATAL_ERROR "no CMake package was installed")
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

# The pkg-config file names the prefix given at install time.
file(GLOB pc "${PREFIX}/lib*/pkgconfig/tavo-ldfrexp.pc")
if(NOT pc)
  message(FATAL_ERROR "no tavo-ldfrexp.pc was installed")
endif()
file(STRINGS "${pc}" prefix_line REGEX "^prefix=")
if(NOT prefix_line STREQUAL "prefix=${PREFIX}")
  message(FATAL_ERROR "${pc} has '${prefix_line}', not prefix=${PREFIX}")
endif()

# The shared library: versioned, with its symlinks.
if(SHARED)
  file(GLOB real "${PREFIX}/lib*/libtavo_ldfrexp.so.*.*.*")
  file(GLOB soname "${PREFIX}/lib*/libtavo_ldfrexp.so.[0-9]")
  file(GLOB dev "${PREFIX}/lib*/libtavo_ldfrexp.so")
  if(NOT real OR NOT soname OR NOT dev OR NOT IS_SYMLINK "${soname}" OR NOT IS_SYMLINK "${dev}")
    message(FATAL_ERROR "expected libtavo_ldfrexp.so -> .so.N -> .so.N.N.N, found [${real}] [${soname}] [${dev}]")
  endif()
endif()
message(STATUS "tavo installed into ${PREFIX}")
