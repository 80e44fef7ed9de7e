# SPDX-License-Identifier: MIT
# 32-bit Arm with software floating point: Debian's g++-arm-linux-gnueabi,
# tests under qemu-arm.  Double arithmetic is done by libgcc and always
# rounds to nearest, whatever fesetround accepts.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(TAVO_CROSS_TRIPLE arm-linux-gnueabi)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
