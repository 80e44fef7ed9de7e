// SPDX-License-Identifier: MIT
// tavo ldfrexp, private: the environment on PowerPC with floating-point
// registers, through its one control register, the FPSCR (see
// ldfrexp_env.h for the interface, ldfrexp_env_register.h for its code).
//
// The FPSCR's rounding field RN is bits 0 and 1 (to nearest is 0) and NI,
// the non-IEEE mode, bit 2: where the processor implements it, it may
// flush subnormal results (and operands) to zero, so it is managed as a
// flush.  The exception enables (bits 3 to 7) are put back with them; the
// rest of the low word is flags and the class of the last result, and is
// left as it is.  mffs and mtfsf move the register through a
// floating-point register, whose low 32 bits it is; mtfsf with the field
// mask 0xff writes those alone (the decimal rounding field above them is
// not touched).

#ifndef TAVO_SYS_LDFREXP_ENV_POWERPC_H
#define TAVO_SYS_LDFREXP_ENV_POWERPC_H

// clang-format off
#if !(defined(__GNUC__) || defined(__clang__)) || !(defined(__powerpc__) || defined(__powerpc64__)) || defined(_SOFT_FLOAT) || defined(__NO_FPRS__)
#error "ldfrexp_env_powerpc.h is for PowerPC with floating-point registers, with GCC or clang: sys/ldfrexp_env.h picks the header of each platform"
#endif
// clang-format on

#include <cstring>

#include "ldfrexp_probe.h"

namespace {

using control_word = unsigned long long;
constexpr control_word control_status = 0xffffff00ull;
constexpr control_word control_rounding = 0x3ull;
constexpr control_word control_flush = 0x4ull;
inline control_word read_control() {
    double d;
    __asm__ __volatile__("mffs %0" : "=f"(d) : : "memory");
    control_word v;
    std::memcpy(&v, &d, sizeof v);
    return v & 0xffffffffull;
}
inline void write_control(const control_word v) {
    double d;
    std::memcpy(&d, &v, sizeof d);
    __asm__ __volatile__("mtfsf 0xff, %0" : : "f"(d) : "memory");
}

}  // namespace

#define TAVO_ENV_REGISTER_UNIT 1
#include "ldfrexp_env_register.h"

#endif  // TAVO_SYS_LDFREXP_ENV_POWERPC_H
