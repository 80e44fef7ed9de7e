# SPDX-License-Identifier: MIT
# 64-bit little-endian MIPS, with the legacy MIPS NaN encoding (a set bit 51
# marks a signalling NaN): Debian's g++-mips64el-linux-gnuabi64, tests under
# qemu-mips64el on the MIPS64R2-generic CPU model, Debian's baseline ISA.
# (qemu's default model ignores writes to the FCSR rounding bits.)
set(CMAKE_SYSTEM_PROCESSOR mips64el)
set(TAVO_CROSS_TRIPLE mips64el-linux-gnuabi64)
set(TAVO_CROSS_EMULATOR qemu-mips64el -cpu MIPS64R2-generic -L /usr/${TAVO_CROSS_TRIPLE})
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
