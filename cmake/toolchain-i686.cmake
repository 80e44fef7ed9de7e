# SPDX-License-Identifier: MIT
# i386 with the x87 (FLT_EVAL_METHOD 2): Debian's g++-i686-linux-gnu.
# The test programs run natively through the target's dynamic loader where
# the kernel runs 32-bit programs, under qemu-i386 otherwise, or when
# configured with -DTAVO_I686_RUNNER=qemu.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TAVO_CROSS_TRIPLE i686-linux-gnu)
set(tavo_i686_loader /usr/i686-linux-gnu/lib/ld-linux.so.2)
if(NOT DEFINED TAVO_I686_RUNNER)
  execute_process(COMMAND ${tavo_i686_loader} --help
    RESULT_VARIABLE tavo_i686_native OUTPUT_QUIET ERROR_QUIET)
  if(tavo_i686_native EQUAL 0)
    set(TAVO_I686_RUNNER native)
  else()
    set(TAVO_I686_RUNNER qemu)
  endif()
endif()
if(TAVO_I686_RUNNER STREQUAL "native")
  set(TAVO_CROSS_EMULATOR ${tavo_i686_loader} --library-path /usr/i686-linux-gnu/lib)
else()
  set(TAVO_CROSS_EMULATOR qemu-i386 -L /usr/i686-linux-gnu)
  # qemu-i386 (seen with Debian 12's qemu-user 7.2) never returns from a
  # program that starts a thread, so the tests that start threads are left
  # out of the build under it.
  set(TAVO_TESTS_WITHOUT_THREADS ON)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
