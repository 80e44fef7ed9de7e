# SPDX-License-Identifier: MIT
# WebAssembly with WASI (preview1): Debian's clang with wasi-libc and libc++
# for wasm32 (packages clang, lld, llvm, wasi-libc, libclang-rt-dev-wasm32,
# libc++-dev-wasm32, libc++abi-14-dev-wasm32).  Programs run under node's
# built-in WASI through cmake/wasi-run.mjs.  WebAssembly has one rounding
# direction (wasi-libc defines only FE_TONEAREST), no threads, and libc++
# for WASI no exceptions.
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})

set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(CMAKE_AR llvm-ar CACHE FILEPATH "")
set(CMAKE_RANLIB llvm-ranlib CACHE FILEPATH "")
set(CMAKE_NM llvm-nm CACHE FILEPATH "")
set(CMAKE_CXX_FLAGS_INIT -fno-exceptions)

set(CMAKE_FIND_ROOT_PATH /usr/lib/wasm32-wasi)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR node --no-warnings ${CMAKE_CURRENT_LIST_DIR}/wasi-run.mjs)

set(TAVO_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources to build for the target")
set(TAVO_TESTS_WITHOUT_THREADS ON)
set(TAVO_TESTS_WITHOUT_EXCEPTIONS ON)
# GoogleTest's output capture needs dup and mkstemp, which WASI lacks.
set(TAVO_GTEST_DEFINITIONS GTEST_HAS_STREAM_REDIRECTION=0)
