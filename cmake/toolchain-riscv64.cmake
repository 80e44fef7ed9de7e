# SPDX-License-Identifier: MIT
# 64-bit RISC-V: Debian's g++-riscv64-linux-gnu, tests under qemu-riscv64.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(TAVO_CROSS_TRIPLE riscv64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
