# SPDX-License-Identifier: MIT
# x86-64 Windows: Debian's mingw-w64 (packages g++-mingw-w64-x86-64-posix and
# gcc-mingw-w64-x86-64-posix), tests under wine (packages wine and wine64).
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TAVO_CROSS_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
