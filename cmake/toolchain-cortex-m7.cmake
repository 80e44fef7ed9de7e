# SPDX-License-Identifier: MIT
# Cortex-M7 with a double-precision FPU: all four rounding directions.  Runs
# on qemu's mps2-an500 board.
set(TAVO_ARM_CPU_FLAGS -mcpu=cortex-m7 -mthumb -mfpu=fpv5-d16 -mfloat-abi=hard)
set(TAVO_MPS2_MACHINE mps2-an500)
include(${CMAKE_CURRENT_LIST_DIR}/bare-metal-arm.cmake)
