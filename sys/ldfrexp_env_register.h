// SPDX-License-Identifier: MIT
// tavo ldfrexp, private: the interface of ldfrexp_env.h for a unit whose
// controls are in one register, beside status bits that the arithmetic
// changes.  A template, not a unit: it is included by the header of such
// a unit alone (ldfrexp_env_arm.h, ldfrexp_env_mips.h, ldfrexp_env_s390x.h,
// ldfrexp_env_sparc.h, ldfrexp_env_powerpc.h, ldfrexp_env_riscv.h), which
// defines TAVO_ENV_REGISTER_UNIT first, after it has defined:
//   control_word                      the register's type
//   control_word read_control()       and void write_control(control_word)
//   control_status                    the bits left as they are (flags,
//                                     comparison results)
//   control_rounding, control_flush   the rounding field and the flush
//                                     controls, all clear by default
// Under the caller's flush a product of a subnormal factor is made without
// it: Arm's flushes operands too (so may SPARC's NS and PowerPC's NI), and
// would take the factor for zero.

#ifndef TAVO_SYS_LDFREXP_ENV_REGISTER_H
#define TAVO_SYS_LDFREXP_ENV_REGISTER_H

// clang-format off
#if !defined(TAVO_ENV_REGISTER_UNIT)
#error "ldfrexp_env_register.h is a template for a unit's header, such as ldfrexp_env_arm.h: include that header, or sys/ldfrexp_env.h, which picks it"
#else
// clang-format on

#include "ldfrexp_probe.h"

namespace {

inline bool in_default_environment() { return rounds_to_nearest_in_full(); }

struct Saved {
    control_word controls;
};
inline bool enter_default(Saved& s) {
    const control_word now = read_control();
    s.controls = now & ~control_status;
    if ((now & (control_rounding | control_flush)) == 0) return false;
    write_control(now & ~(control_rounding | control_flush));
    return true;
}
inline bool product_needs_default(const Saved& s, const bool subnormal_factor) {
    return subnormal_factor && (s.controls & control_flush) != 0;
}
inline void use_callers_direction(const Saved& s) {
    write_control((read_control() & ~control_rounding) | (s.controls & control_rounding));
}
inline void leave(const Saved& s) { write_control((read_control() & control_status) | s.controls); }

}  // namespace

#endif  // TAVO_ENV_REGISTER_UNIT
#endif  // TAVO_SYS_LDFREXP_ENV_REGISTER_H
