# SPDX-License-Identifier: MIT
# 64-bit SPARC (big-endian): Debian's g++-sparc64-linux-gnu, tests under
# qemu-sparc64.  Its FE_UPWARD and FE_DOWNWARD are negative ints.
set(CMAKE_SYSTEM_PROCESSOR sparc64)
set(TAVO_CROSS_TRIPLE sparc64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
