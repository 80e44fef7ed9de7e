# SPDX-License-Identifier: MIT
# Cortex-M3 without a floating-point unit: doubles in software, and only
# FE_TONEAREST.  Runs on qemu's mps2-an385 board.
set(TAVO_ARM_CPU_FLAGS -mcpu=cortex-m3 -mthumb -mfloat-abi=soft)
set(TAVO_MPS2_MACHINE mps2-an385)
include(${CMAKE_CURRENT_LIST_DIR}/bare-metal-arm.cmake)
