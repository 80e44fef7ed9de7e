# SPDX-License-Identifier: MIT
# 32-bit PA-RISC (big-endian), with the legacy NaN encoding (a set bit 51
# marks a signalling NaN, as on legacy MIPS): Debian's g++-hppa-linux-gnu,
# tests under qemu-hppa.
set(CMAKE_SYSTEM_PROCESSOR hppa)
set(TAVO_CROSS_TRIPLE hppa-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
