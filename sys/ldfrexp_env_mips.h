// SPDX-License-Identifier: MIT
// tavo ldfrexp, private: the environment on MIPS with hardware floating
// point, through its one control register, FCSR (see ldfrexp_env.h for the
// interface, ldfrexp_env_register.h for its code).
//
// FCSR's rounding field is bits 0 and 1 (to nearest is 0) and FS, which
// flushes subnormal results to zero (a program linked with -ffast-math
// starts with it on), bit 24.  Its flags (bits 2 to 6), the cause field
// (12 to 17) and the condition codes (23, 25 to 31) change with the
// arithmetic and are left as they are; only the controls are put back.

#ifndef TAVO_SYS_LDFREXP_ENV_MIPS_H
#define TAVO_SYS_LDFREXP_ENV_MIPS_H

// clang-format off
#if !(defined(__GNUC__) || defined(__clang__)) || !defined(__mips__) || !defined(__mips_hard_float)
#error "ldfrexp_env_mips.h is for MIPS with hardware floating point, with GCC or clang: sys/ldfrexp_env.h picks the header of each platform"
#endif
// clang-format on

#include "ldfrexp_probe.h"

namespace {

using control_word = unsigned;
constexpr control_word control_status = 0xfe800000u | 0x3f000u | 0x7cu;
constexpr control_word control_rounding = 0x3u;
constexpr control_word control_flush = 1u << 24;
inline control_word read_control() {
    control_word v;
    __asm__ __volatile__("cfc1 %0, $31" : "=r"(v) : : "memory");
    return v;
}
inline void write_control(const control_word v) {
    __asm__ __volatile__("ctc1 %0, $31" : : "r"(v) : "memory");
}

}  // namespace

#define TAVO_ENV_REGISTER_UNIT 1
#include "ldfrexp_env_register.h"

#endif  // TAVO_SYS_LDFREXP_ENV_MIPS_H
