# SPDX-License-Identifier: MIT
# Shared part of the cross toolchain files: set TAVO_CROSS_TRIPLE (e.g.
# aarch64-linux-gnu) and CMAKE_SYSTEM_PROCESSOR, then include this.
# Compilers are Debian's <triple>-gcc and <triple>-g++ packages; the target's
# libraries and headers are under /usr/<triple>.  Test programs run through
# CMAKE_CROSSCOMPILING_EMULATOR, so that ctest runs them as they are:
# TAVO_CROSS_EMULATOR if set, qemu-<processor> with that sysroot otherwise.
#
# A mingw-w64 triple (*-w64-mingw32) builds for Windows, with Debian's
# posix-thread compilers (<triple>-g++-posix, so that std::thread works),
# and runs the programs under wine through cmake/wine-run.sh, which gives
# wine a prefix of its own in the top build tree (try_compile projects,
# which run nothing, see their own) and finds that triple's runtime DLLs.
if(TAVO_CROSS_TRIPLE MATCHES "-w64-mingw32$")
  set(CMAKE_SYSTEM_NAME Windows)
  set(tavo_compiler_suffix -posix)
  set(CMAKE_RC_COMPILER ${TAVO_CROSS_TRIPLE}-windres)
  set(TAVO_CROSS_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh
      ${CMAKE_BINARY_DIR}/wineprefix ${TAVO_CROSS_TRIPLE})
else()
  set(CMAKE_SYSTEM_NAME Linux)
  set(tavo_compiler_suffix "")
endif()
# TAVO_CROSS_CLANG (clang, clang-16, ...) builds with that clang instead,
# for the same triple, with the GNU cross toolchain's libraries and linker.
if(TAVO_CROSS_CLANG)
  string(REPLACE "clang" "clang++" tavo_cross_clangxx "${TAVO_CROSS_CLANG}")
  set(CMAKE_C_COMPILER ${TAVO_CROSS_CLANG})
  set(CMAKE_CXX_COMPILER ${tavo_cross_clangxx})
  set(CMAKE_C_COMPILER_TARGET ${TAVO_CROSS_TRIPLE})
  set(CMAKE_CXX_COMPILER_TARGET ${TAVO_CROSS_TRIPLE})
else()
  set(CMAKE_C_COMPILER ${TAVO_CROSS_TRIPLE}-gcc${tavo_compiler_suffix})
  set(CMAKE_CXX_COMPILER ${TAVO_CROSS_TRIPLE}-g++${tavo_compiler_suffix})
endif()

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
