# SPDX-License-Identifier: MIT
# 64-bit big-endian POWER: Debian's g++-powerpc64-linux-gnu, tests under
# qemu-ppc64.
set(CMAKE_SYSTEM_PROCESSOR ppc64)
set(TAVO_CROSS_TRIPLE powerpc64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
