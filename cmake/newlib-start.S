/* SPDX-License-Identifier: MIT */
/* Start-up code for a newlib program on a Cortex-M core (see
   cmake/bare-metal-arm.cmake), which librdimon's crt0 does not bring: the
   vector table, which the core reads its first stack pointer and program
   counter from, and a reset handler that points the core at that table,
   turns the floating-point unit on where there is one (every instruction
   on it faults until then) and goes on to crt0's _start.  A fault ends the
   program through semihosting with a run-time error, which qemu turns into
   exit status 1, rather than leaving the core locked up.  It also gives the
   getentropy that newlib's C and C++ libraries call (arc4random and
   std::random_device, which any program using std::string pulls in): there
   is no entropy to be had, so it fails, returning -1. */
    .syntax unified
    .thumb

    .section .vectors, "a"
    .align 2
    .global tavo_vectors
tavo_vectors:
    .word __stack                /* the first stack pointer */
    .word tavo_reset             /* reset */
    .rept 14
    .word tavo_fault             /* NMI, the faults, SVC, PendSV, SysTick */
    .endr

    .text
    .thumb_func
    .global tavo_reset
tavo_reset:
    ldr r0, =0xE000ED08          /* VTOR */
    ldr r1, =tavo_vectors
    str r1, [r0]
#if defined(__ARM_FP)
    ldr r0, =0xE000ED88          /* CPACR: full access to CP10 and CP11 */
    ldr r1, [r0]
    orr r1, r1, #(0xF << 20)
    str r1, [r0]
    dsb
    isb
#endif
    ldr r0, =_start
    bx r0

    .thumb_func
    .weak getentropy
getentropy:
    movs r0, #0
    subs r0, r0, #1
    bx lr

    .thumb_func
tavo_fault:
    movs r0, #0x18               /* SYS_EXIT */
    ldr r1, =0x20024             /* ADP_Stopped_RunTimeErrorUnknown */
    bkpt 0xab
    b tavo_fault
    .pool
