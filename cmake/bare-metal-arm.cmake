# SPDX-License-Identifier: MIT
# Shared part of the bare-metal Arm toolchain files: set TAVO_ARM_CPU_FLAGS
# (the -mcpu, -mfpu and -mfloat-abi options), TAVO_MPS2_MACHINE (the qemu
# board) and, for newlib rather than picolibc, TAVO_ARM_C_LIBRARY, then
# include this.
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

# With TAVO_ARM_C_LIBRARY set to newlib: newlib 3.3 and its libstdc++
# (packages libnewlib-arm-none-eabi, libstdc++-arm-none-eabi-newlib), the
# compiler's default C library, in place of picolibc.  librdimon gives the
# semihosting system calls and crt0, which takes argv[0] from the command
# line; cmake/newlib-start.S, compiled into each program as it is linked,
# brings the vector table and turns the FPU on, which crt0 does not;
# cmake/newlib-mps2.ld lays the program out on the board.  newlib's fenv.h
# defines no FE_ macro and its fesetround always fails, so the suite runs in
# the one direction the program starts in, to nearest.  GoogleTest needs
# _POSIX_PATH_MAX, which newlib's headers leave out, no POSIX regular
# expressions (newlib has <regex.h> but no regcomp), and a getentropy stub.
if(TAVO_ARM_C_LIBRARY STREQUAL "newlib")
  set(CMAKE_C_FLAGS_INIT "${tavo_cpu}")
  set(CMAKE_CXX_FLAGS_INIT "${tavo_cpu}")
  set(CMAKE_EXE_LINKER_FLAGS_INIT
    "--specs=rdimon.specs -T ${CMAKE_CURRENT_LIST_DIR}/newlib-mps2.ld ${CMAKE_CURRENT_LIST_DIR}/newlib-start.S")
  set(CMAKE_FIND_ROOT_PATH /usr/lib/arm-none-eabi)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/semihost-run.sh --argv0 ${TAVO_MPS2_MACHINE})
  list(APPEND TAVO_GTEST_DEFINITIONS _POSIX_PATH_MAX=256 GTEST_HAS_POSIX_RE=0)
endif()
