# x86-64 Windows: Debian's mingw-w64 with the posix thread model (packages
# g++-mingw-w64-x86-64-posix and gcc-mingw-w64-x86-64-posix), so that
# std::thread works.  Test programs run under wine (packages wine and
# wine64); cmake/wine-run.sh gives wine a prefix of its own in the top build
# tree (try_compile projects, which run nothing, see their own) and finds
# the compiler's runtime DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TAVO_CROSS_TRIPLE x86_64-w64-mingw32)
set(TAVO_CROSS_COMPILER_SUFFIX -posix)
set(CMAKE_RC_COMPILER ${TAVO_CROSS_TRIPLE}-windres)
set(TAVO_CROSS_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${CMAKE_BINARY_DIR}/wineprefix)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
