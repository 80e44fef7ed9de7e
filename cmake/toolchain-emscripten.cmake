# SPDX-License-Identifier: MIT
# WebAssembly with Emscripten: Debian's emscripten package, programs run
# under node.  Debian's emscripten runs its JavaScript tools with node and
# needs node to find Debian's own modules (NODE_PATH), when CMake tries the
# compiler and whenever it links.  Its fesetround accepts every direction
# and the arithmetic ignores them all; without -pthread there are no threads.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

set(tavo_node_path /usr/share/nodejs)
set(ENV{NODE_PATH} ${tavo_node_path})
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=${tavo_node_path})
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=${tavo_node_path})

set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch)

set(TAVO_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources to build for the target")
set(TAVO_TESTS_WITHOUT_THREADS ON)
