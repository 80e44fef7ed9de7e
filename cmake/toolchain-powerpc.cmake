# SPDX-License-Identifier: MIT
# 32-bit big-endian POWER: Debian's g++-powerpc-linux-gnu, tests under
# qemu-ppc.
set(CMAKE_SYSTEM_PROCESSOR ppc)
set(TAVO_CROSS_TRIPLE powerpc-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
