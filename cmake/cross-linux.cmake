# Shared part of the Debian cross toolchain files: set TAVO_CROSS_TRIPLE
# (e.g. aarch64-linux-gnu) and CMAKE_SYSTEM_PROCESSOR, then include this.
# Compilers are Debian's g++-<triple> packages; test programs run under
# qemu-user with the cross sysroot, through CMAKE_CROSSCOMPILING_EMULATOR,
# so that ctest runs them as they are.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${TAVO_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${TAVO_CROSS_TRIPLE}-g++)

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
