# SPDX-License-Identifier: MIT
# Alpha: Debian's g++-alpha-linux-gnu, tests under qemu-alpha.
# Debian's gcc rounds compiled arithmetic statically to nearest
# (-mfp-rounding-mode=n: the direction is fixed in each instruction), while
# glibc's pow and log follow the direction set in the FPCR.  The library's
# own options give it dynamic rounding (-mfp-rounding-mode=d); it is
# otherwise built with Debian's defaults, as a user's build would be.  The
# suite's own code, whose probe of the directions and whose directed
# arithmetic must round as fesetround says, gets dynamic rounding here.
set(CMAKE_SYSTEM_PROCESSOR alpha)
set(TAVO_CROSS_TRIPLE alpha-linux-gnu)
set(TAVO_TESTS_COMPILE_OPTIONS -mfp-rounding-mode=d)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
