// SPDX-License-Identifier: MIT
// tavo ldfrexp, private: the environment on RISC-V with double-precision
// hardware, through its one control register, fcsr (see ldfrexp_env.h for
// the interface, ldfrexp_env_register.h for its code).
//
// fcsr's rounding field frm is bits 5 to 7: to nearest is 0, and beside
// the four IEEE directions it may hold 4, to nearest with ties away from
// zero, which fesetround cannot set (glibc's refuses it, and a caller in
// that mode came back to nearest).  So the register is read and written
// whole, with frcsr and fscsr.  It has no flush control.  Its flags (bits 0
// to 4) change with the arithmetic and are left as they are.

#ifndef TAVO_SYS_LDFREXP_ENV_RISCV_H
#define TAVO_SYS_LDFREXP_ENV_RISCV_H

// clang-format off
#if !(defined(__GNUC__) || defined(__clang__)) || !defined(__riscv) || !defined(__riscv_flen) || __riscv_flen < 64
#error "ldfrexp_env_riscv.h is for RISC-V with double-precision hardware, with GCC or clang: sys/ldfrexp_env.h picks the header of each platform"
#endif
// clang-format on

#include "ldfrexp_probe.h"

namespace {

using control_word = unsigned long;
constexpr control_word control_status = 0x1ful;
constexpr control_word control_rounding = 0x7ul << 5;
constexpr control_word control_flush = 0;
inline control_word read_control() {
    control_word v;
    __asm__ __volatile__("frcsr %0" : "=r"(v) : : "memory");
    return v;
}
inline void write_control(const control_word v) {
    __asm__ __volatile__("fscsr %0" : : "r"(v) : "memory");
}

}  // namespace

#define TAVO_ENV_REGISTER_UNIT 1
#include "ldfrexp_env_register.h"

#endif  // TAVO_SYS_LDFREXP_ENV_RISCV_H
