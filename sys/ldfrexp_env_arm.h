// SPDX-License-Identifier: MIT
// tavo ldfrexp, private: the environment on Arm with double-precision
// hardware, through its one control register (see ldfrexp_env.h for the
// interface, ldfrexp_env_register.h for its code).
//
// AArch64's FPCR (its flags are in FPSR), 32-bit Arm's FPSCR (flags and
// comparison results included).  Its rounding field is bits 22 and 23 and
// its flush-to-zero, which flushes subnormal operands and results alike,
// bit 24; AArch64's FPCR also has FIZ and AH (bits 0 and 1), which flush
// operands too.  It is read and written directly, as on x86, and only the
// controls are put back.

#ifndef TAVO_SYS_LDFREXP_ENV_ARM_H
#define TAVO_SYS_LDFREXP_ENV_ARM_H

// clang-format off
#if !(defined(__GNUC__) || defined(__clang__)) || \
    !(defined(__aarch64__) || (defined(__arm__) && defined(__ARM_FP) && (__ARM_FP & 8)))
#error "ldfrexp_env_arm.h is for Arm with double-precision hardware, with GCC or clang: sys/ldfrexp_env.h picks the header of each platform"
#endif
// clang-format on

#include "ldfrexp_probe.h"

namespace {

#if defined(__aarch64__)
using control_word = unsigned long;
constexpr control_word control_status = 0;
constexpr control_word control_flush = (1ul << 24) | 0x3ul;
inline control_word read_control() {
    control_word v;
    __asm__ __volatile__("mrs %0, fpcr" : "=r"(v) : : "memory");
    return v;
}
inline void write_control(const control_word v) {
    __asm__ __volatile__("msr fpcr, %0" : : "r"(v) : "memory");
}
#else
using control_word = unsigned;
// NZCV and QC (bits 27 to 31) and the cumulative flags (0 to 4, and 7).
constexpr control_word control_status = 0xf800009fu;
constexpr control_word control_flush = 1u << 24;
inline control_word read_control() {
    control_word v;
    __asm__ __volatile__("vmrs %0, fpscr" : "=r"(v) : : "memory");
    return v;
}
inline void write_control(const control_word v) {
    __asm__ __volatile__("vmsr fpscr, %0" : : "r"(v) : "memory");
}
#endif
constexpr control_word control_rounding = 3ul << 22;

}  // namespace

#define TAVO_ENV_REGISTER_UNIT 1
#include "ldfrexp_env_register.h"

#endif  // TAVO_SYS_LDFREXP_ENV_ARM_H
