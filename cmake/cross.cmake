# Shared part of the Debian cross toolchain files: set TAVO_CROSS_TRIPLE
# (e.g. aarch64-linux-gnu) and CMAKE_SYSTEM_PROCESSOR, then include this.
# Compilers are Debian's <triple>-gcc and <triple>-g++ packages, with
# TAVO_CROSS_COMPILER_SUFFIX after their names if set (mingw-w64's -posix);
# the target's libraries and headers are under /usr/<triple>.  Test programs
# run through CMAKE_CROSSCOMPILING_EMULATOR, so that ctest runs them as they
# are: TAVO_CROSS_EMULATOR if set, qemu-user with that sysroot otherwise.
# The system is Linux unless CMAKE_SYSTEM_NAME is already set.
if(NOT CMAKE_SYSTEM_NAME)
  set(CMAKE_SYSTEM_NAME Linux)
endif()
set(CMAKE_C_COMPILER ${TAVO_CROSS_TRIPLE}-gcc${TAVO_CROSS_COMPILER_SUFFIX})
set(CMAKE_CXX_COMPILER ${TAVO_CROSS_TRIPLE}-g++${TAVO_CROSS_COMPILER_SUFFIX})

set(TAVO_CROSS_SYSROOT /usr/${TAVO_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH ${TAVO_CROSS_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(NOT DEFINED TAVO_CROSS_EMULATOR)
  set(TAVO_CROSS_EMULATOR qemu-${CMAKE_SYSTEM_PROCESSOR} -L ${TAVO_CROSS_SYSROOT})
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${TAVO_CROSS_EMULATOR})

# The host's GoogleTest is built for the host; build Debian's GoogleTest
# sources (package googletest) for the target instead.
set(TAVO_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources to build for the target")
