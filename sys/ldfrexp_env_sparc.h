// SPDX-License-Identifier: MIT
// tavo ldfrexp, private: the environment on 64-bit SPARC, through its one
// control register, the FSR (see ldfrexp_env.h for the interface,
// ldfrexp_env_register.h for its code).
//
// The FSR's rounding field RD is bits 30 and 31 (to nearest is 0) and NS,
// the nonstandard mode, bit 22: where the processor implements it, it
// flushes subnormal operands and results to zero, and GCC's start-up file
// for -ffast-math (crtfastmath.o) sets it.  The trap enables (bits 23 to
// 27) are put back with them.  The flags (bits 0 to 9), the condition codes
// fcc0 to fcc3 (10, 11 and 32 to 37), qne, ftt and the version (13 to 19)
// change with the arithmetic or are read-only, and are left as they are.
// The register is moved whole, 64 bits, with stx and ldx.

#ifndef TAVO_SYS_LDFREXP_ENV_SPARC_H
#define TAVO_SYS_LDFREXP_ENV_SPARC_H

// clang-format off
#if !(defined(__GNUC__) || defined(__clang__)) || !defined(__sparc__) || !defined(__arch64__) || defined(__sparc_soft_float__) || defined(_SOFT_FLOAT)
#error "ldfrexp_env_sparc.h is for 64-bit SPARC with hardware floating point, with GCC or clang: sys/ldfrexp_env.h picks the header of each platform"
#endif
// clang-format on

#include "ldfrexp_probe.h"

namespace {

using control_word = unsigned long long;
constexpr control_word control_status = 0x3f00000000ull | 0xfefffull;
constexpr control_word control_rounding = 3ull << 30;
constexpr control_word control_flush = 1ull << 22;
inline control_word read_control() {
    control_word v;
    __asm__ __volatile__("stx %%fsr, %0" : "=m"(v) : : "memory");
    return v;
}
inline void write_control(const control_word v) {
    __asm__ __volatile__("ldx %0, %%fsr" : : "m"(v) : "memory");
}

}  // namespace

#define TAVO_ENV_REGISTER_UNIT 1
#include "ldfrexp_env_register.h"

#endif  // TAVO_SYS_LDFREXP_ENV_SPARC_H
