// SPDX-License-Identifier: MIT
// tavo ldfrexp, private: the narrowing to double and the probe of the
// rounding direction, which every unit's header (ldfrexp_env_<kind>.h)
// and ldfrexp.cpp use.  It stands alone on every platform.

#ifndef TAVO_SYS_LDFREXP_PROBE_H
#define TAVO_SYS_LDFREXP_PROBE_H

#include <cfloat>

namespace {

// Rounds v to double.  Where the compiler evaluates double arithmetic in
// wider registers (the x87 keeps 64 significant bits and a far larger
// exponent range), a store through a volatile double is what narrows the
// value, so that every intermediate, and every value handed back, is a true
// double.  Elsewhere it is the identity and costs nothing.
#if (defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD != 0) || \
    (defined(__i386__) && !defined(__SSE2_MATH__))
#define TAVO_WIDE_EVALUATION 1
inline double to_double(const double v) {
    volatile double narrowed = v;
    return narrowed;
}
#else
inline double to_double(const double v) { return v; }
#endif

// The probe.  Its step is read through a volatile, so that a compiler that
// assumes the default direction (g++ without -frounding-math) cannot fold
// the comparison to a constant.  The sums are inexact in every direction,
// so the probe raises FE_INEXACT; no probe that tells upward from to
// nearest can avoid it, since only an inexact operation depends on the
// direction.
#if defined(TAVO_WIDE_EVALUATION)
// Where doubles are evaluated on the x87 (or m68k) unit, whose precision
// control may round every result to 24 bits: the probe's base, 1 + 2^-26,
// is a double no float can hold, and a step of 2^-54 is a quarter of its
// ulp.  To nearest, with 53 or 64 significant bits, both sums round back to
// the base; upward the sum, downward and toward zero the difference, move
// by an ulp; at 24 bits both round to 1.
constexpr double probe_base = static_cast<double>(0x1.0000004p0L);
constexpr double probe_step = static_cast<double>(0x1p-54L);
inline bool rounds_to_nearest_in_full() {
    volatile double step = probe_step;
    const double above = to_double(probe_base + step);
    const double below = to_double(probe_base - step);
    return above == probe_base && below == probe_base;
}
#else
// 2 + 2^-53 and 2 - 2^-53 both round to 2 only to nearest, where they are
// a quarter of an ulp above 2 and a tie just below it (broken to 2, the even
// neighbour).  Upward the sum becomes 2 + 2^-51; downward and toward zero
// the difference becomes 2 - 2^-52.
constexpr double probe_two = static_cast<double>(2.0L);
constexpr double probe_step = static_cast<double>(0x1p-53L);
inline bool rounds_to_nearest_in_full() {
    volatile double step = probe_step;
    return !(to_double(probe_two + step) > to_double(probe_two - step));
}
#endif

}  // namespace

#endif  // TAVO_SYS_LDFREXP_PROBE_H
