# SPDX-License-Identifier: MIT
# Cortex-M7 with a double-precision FPU, as cmake/toolchain-cortex-m7.cmake,
# with newlib in place of picolibc: newlib defines no FE_ macro, so the one
# rounding direction is to nearest, never set.  Runs on qemu's mps2-an500
# board.
set(TAVO_ARM_CPU_FLAGS -mcpu=cortex-m7 -mthumb -mfpu=fpv5-d16 -mfloat-abi=hard)
set(TAVO_MPS2_MACHINE mps2-an500)
set(TAVO_ARM_C_LIBRARY newlib)
include(${CMAKE_CURRENT_LIST_DIR}/bare-metal-arm.cmake)
