# SPDX-License-Identifier: MIT
# 64-bit little-endian POWER: Debian's g++-powerpc64le-linux-gnu, tests under
# qemu-ppc64le.
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(TAVO_CROSS_TRIPLE powerpc64le-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
