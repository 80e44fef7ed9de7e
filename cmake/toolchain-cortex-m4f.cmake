# SPDX-License-Identifier: MIT
# Cortex-M4F: a single-precision FPU, so doubles are done in software, which
# ignores the rounding directions that fesetround accepts.  Runs on qemu's
# mps2-an386 board.
set(TAVO_ARM_CPU_FLAGS -mcpu=cortex-m4 -mthumb -mfpu=fpv4-sp-d16 -mfloat-abi=hard)
set(TAVO_MPS2_MACHINE mps2-an386)
include(${CMAKE_CURRENT_LIST_DIR}/bare-metal-arm.cmake)
