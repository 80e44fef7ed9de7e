# SPDX-License-Identifier: MIT
# Shared part of the bare-metal Arm toolchain files: set TAVO_ARM_CPU_FLAGS
# (the -mcpu, -mfpu and -mfloat-abi options) and TAVO_MPS2_MACHINE (the qemu
# board), then include this.
# Debian's arm-none-eabi-gcc with picolibc and its libstdc++ (packages
# gcc-arm-none-eabi, picolibc-arm-none-eabi, libstdc++-arm-none-eabi-picolibc).
# Programs use semihosting for their output, arguments and exit status, and
# run on an Arm MPS2 board under qemu-system-arm (package qemu-system-arm),
# through cmake/semihost-run.sh.  There is no operating system: no threads,
# no file system, and static libraries only.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-none-eabi-gcc)
set(CMAKE_CXX_COMPILER arm-none-eabi-g++)

string(JOIN " " tavo_cpu ${TAVO_ARM_CPU_FLAGS})
set(CMAKE_C_FLAGS_INIT "${tavo_cpu} --specs=picolibc.specs")
set(CMAKE_CXX_FLAGS_INIT "${tavo_cpu} --specs=picolibcpp.specs")
# The MPS2 boards' memory: 4 MiB of code memory at 0 and 4 MiB of data
# memory at 0x20000000; semihosting's start-up code and system calls.
set(CMAKE_EXE_LINKER_FLAGS_INIT
  "--oslib=semihost --crt0=semihost -Wl,--defsym=__flash=0x0,--defsym=__flash_size=0x400000,--defsym=__ram=0x20000000,--defsym=__ram_size=0x400000")

set(CMAKE_FIND_ROOT_PATH /usr/lib/picolibc/arm-none-eabi)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/semihost-run.sh ${TAVO_MPS2_MACHINE})

set(TAVO_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources to build for the target")
set(TAVO_TESTS_WITHOUT_THREADS ON)
# GoogleTest without wide strings or output capture, and with stubs for the
# file-system calls it makes.
set(TAVO_GTEST_DEFINITIONS GTEST_HAS_STD_WSTRING=0 GTEST_HAS_STREAM_REDIRECTION=0)
set(TAVO_TESTS_OS_STUBS ON)
