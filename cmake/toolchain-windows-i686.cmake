# SPDX-License-Identifier: MIT
# 32-bit Windows on the x87 (FLT_EVAL_METHOD 2): Debian's mingw-w64 (packages
# g++-mingw-w64-i686-posix and gcc-mingw-w64-i686-posix), tests under 32-bit
# wine (dpkg --add-architecture i386, then wine32:i386).  C symbols carry a
# leading underscore here.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TAVO_CROSS_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
