# SPDX-License-Identifier: MIT
# CMake has no platform module for WASI; this one gives what the build uses:
# static libraries only, and programs that are WebAssembly modules.
set(CMAKE_EXECUTABLE_SUFFIX .wasm)
set(CMAKE_STATIC_LIBRARY_PREFIX lib)
set(CMAKE_STATIC_LIBRARY_SUFFIX .a)
set_property(GLOBAL PROPERTY TARGET_SUPPORTS_SHARED_LIBS FALSE)
