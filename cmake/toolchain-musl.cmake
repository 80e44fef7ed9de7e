# SPDX-License-Identifier: MIT
# x86-64 Linux with musl in place of glibc: Debian's musl-gcc (package
# musl-tools), whose programs run natively through musl's own dynamic
# loader.  Debian has no C++ library for musl (its libstdc++ headers need
# glibc's), and the library needs none: its C++ is compiled by gcc over
# musl's C headers, with the three C++ headers it includes given by
# cmake/musl/include, and linked with no C++ library (cmake/musl/c++).  So
# what is built and tested here is C: the library, its C API test and C
# sweep, the symbol check, and the installed trees' C99 consumers and
# pkg-config; not the GoogleTest suite, the C++ consumer, the example or
# the benchmark, which need a C++ library.
set(CMAKE_C_COMPILER musl-gcc)
set(CMAKE_CXX_COMPILER ${CMAKE_CURRENT_LIST_DIR}/musl/c++)
set(TAVO_TESTS_WITHOUT_CXX_LIBRARY ON)
set(TAVO_BUILD_EXAMPLES OFF CACHE BOOL "Build tavo's examples")
set(TAVO_BUILD_BENCH OFF CACHE BOOL "Build tavo's benchmark when Google Benchmark is found")
