// SPDX-License-Identifier: MIT
// tavo ldfrexp, private: the environment through the C library, the
// rounding direction alone (see ldfrexp_env.h for the interface).
//
// The direction is put back whatever its value (the FE_ macros may be
// negative: SPARC's FE_UPWARD and FE_DOWNWARD are).  The flush modes of
// other units are not managed.

#ifndef TAVO_SYS_LDFREXP_ENV_FENV_H
#define TAVO_SYS_LDFREXP_ENV_FENV_H

#include <cfenv>

// clang-format off
#if !defined(FE_UPWARD) && !defined(FE_DOWNWARD) && !defined(FE_TOWARDZERO)
#error "ldfrexp_env_fenv.h is for a C library with a rounding direction but to nearest: sys/ldfrexp_env.h picks the header of each platform"
#endif
// clang-format on

#include "ldfrexp_probe.h"

namespace {

inline bool in_default_environment() { return rounds_to_nearest_in_full(); }

struct Saved {
    int direction;
};
inline bool enter_default(Saved& s) {
    s.direction = std::fegetround();
    if (s.direction == FE_TONEAREST) return false;
    std::fesetround(FE_TONEAREST);
    return true;
}
inline bool product_needs_default(const Saved&, bool) { return false; }
inline void use_callers_direction(const Saved& s) { std::fesetround(s.direction); }
inline void leave(const Saved& s) { std::fesetround(s.direction); }

}  // namespace

#endif  // TAVO_SYS_LDFREXP_ENV_FENV_H
