# x86-64 Windows: Debian's mingw-w64 with the posix thread model (packages
# g++-mingw-w64-x86-64-posix and gcc-mingw-w64-x86-64-posix), so that
# std::thread works.  Test programs run under wine (packages wine and
# wine64) through CMAKE_CROSSCOMPILING_EMULATOR, so that ctest runs them as
# they are; cmake/wine-run.sh gives wine a prefix of its own in the build
# tree and finds the compiler's runtime DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TAVO_CROSS_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TAVO_CROSS_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TAVO_CROSS_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TAVO_CROSS_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TAVO_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The wine prefix lives in the top build tree; try_compile projects, which
# run nothing, see their own.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${CMAKE_BINARY_DIR}/wineprefix)

set(TAVO_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources to build for the target")
