// SPDX-License-Identifier: MIT
// tavo ldfrexp, private: where there is nothing to switch (see
// ldfrexp_env.h for the interface): no rounding direction but to nearest,
// and no flush mode that this code manages.

#ifndef TAVO_SYS_LDFREXP_ENV_NONE_H
#define TAVO_SYS_LDFREXP_ENV_NONE_H

#include <cfenv>

// clang-format off
#if defined(FE_UPWARD) || defined(FE_DOWNWARD) || defined(FE_TOWARDZERO)
#error "ldfrexp_env_none.h is for a C library with no rounding direction but to nearest: sys/ldfrexp_env.h picks the header of each platform"
#endif
// clang-format on

namespace {

inline bool in_default_environment() { return true; }

struct Saved {};
inline bool enter_default(Saved&) { return false; }
inline bool product_needs_default(const Saved&, bool) { return false; }
inline void use_callers_direction(const Saved&) {}
inline void leave(const Saved&) {}

}  // namespace

#endif  // TAVO_SYS_LDFREXP_ENV_NONE_H
