# SPDX-License-Identifier: MIT
# m68k (big-endian) with the 68881's extended-precision registers
# (FLT_EVAL_METHOD 2): Debian's g++-m68k-linux-gnu, tests under qemu-m68k.
set(CMAKE_SYSTEM_PROCESSOR m68k)
set(TAVO_CROSS_TRIPLE m68k-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
