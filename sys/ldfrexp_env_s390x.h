// SPDX-License-Identifier: MIT
// tavo ldfrexp, private: the environment on s390x, through its one control
// register, the FPC (see ldfrexp_env.h for the interface,
// ldfrexp_env_register.h for its code).
//
// The FPC's binary rounding field is bits 0 to 2: to nearest is 0, and
// beside the four IEEE directions it may hold 7, round to prepare for
// shorter precision, which fegetround cannot report (it reads bits 0 and 1
// alone) nor fesetround put back.  So the register is read and written
// whole, with efpc and sfpc.  It has no flush control.  Its flags (bits 16
// to 23) and the data-exception code (8 to 15) change with the arithmetic
// and are left as they are; the exception masks (24 to 31) and the decimal
// rounding field (4 to 6) are put back with the binary one.

#ifndef TAVO_SYS_LDFREXP_ENV_S390X_H
#define TAVO_SYS_LDFREXP_ENV_S390X_H

// clang-format off
#if !(defined(__GNUC__) || defined(__clang__)) || !defined(__s390x__)
#error "ldfrexp_env_s390x.h is for s390x, with GCC or clang: sys/ldfrexp_env.h picks the header of each platform"
#endif
// clang-format on

#include "ldfrexp_probe.h"

namespace {

using control_word = unsigned;
constexpr control_word control_status = 0x00ffff00u;
constexpr control_word control_rounding = 0x7u;
constexpr control_word control_flush = 0;
inline control_word read_control() {
    control_word v;
    __asm__ __volatile__("efpc %0" : "=d"(v) : : "memory");
    return v;
}
inline void write_control(const control_word v) {
    __asm__ __volatile__("sfpc %0" : : "d"(v) : "memory");
}

}  // namespace

#define TAVO_ENV_REGISTER_UNIT 1
#include "ldfrexp_env_register.h"

#endif  // TAVO_SYS_LDFREXP_ENV_S390X_H
