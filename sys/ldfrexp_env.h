// SPDX-License-Identifier: MIT
// tavo ldfrexp, private: the caller's floating-point environment.  Included
// by ldfrexp.cpp alone.
//
// pow(2, n) is exact only in the environment a program starts in: a math
// library's pow may be inexact in another rounding direction, the x87 set
// to 24-bit precision rounds every result to a float's significand, and
// flush-to-zero or denormals-are-zero turns a subnormal factor (n below
// -1022) into zero.  So the factor is formed in that default environment
// and the product in the caller's direction, both with subnormals kept.
// The common case (to nearest, full precision, n from -1022 up) is told by
// an arithmetic probe; only the rest pays for reading and switching the
// environment.  Whatever is switched is put back as the caller left it,
// and exception flags raised meanwhile stay raised.
//
// Each way of switching is one header, and each defines the same interface
// in an unnamed namespace:
//
//   struct Saved;
//       The caller's controls, as enter_default found them.
//   bool in_default_environment();
//       The probe: true where the arithmetic is to nearest with full
//       precision.  It reads no register.
//   bool enter_default(Saved& s);
//       Saves the caller's controls into s and, unless they are the
//       default already, puts the default in place (to nearest, full
//       precision, no flush) and returns true.  leave is owed only then.
//   bool product_needs_default(const Saved& s, bool subnormal_factor);
//       Whether the caller's own settings would spoil the product of an
//       exact factor: a subnormal factor taken for zero, or a reduced
//       precision.
//   void use_callers_direction(const Saved& s);
//       Sets the caller's direction, still with full precision and no
//       flush, for such a product.
//   void leave(const Saved& s);
//       Puts back every control as s holds it; flags raised meanwhile stay.
//
// (Plain calls rather than an object with a destructor: the library links
// into C programs, with no C++ runtime.)  Every register access is an asm
// statement that clobbers memory, so that no call and no volatile access
// moves across it.

#ifndef TAVO_SYS_LDFREXP_ENV_H
#define TAVO_SYS_LDFREXP_ENV_H

#include <cfenv>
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

// Which way each platform takes:
//   x86 (i386, x86-64; GCC or clang)   ldfrexp_env_x86.h: MXCSR and the
//                                      x87 control word, each where it is
//                                      used
//   aarch64, and 32-bit Arm with a     ldfrexp_env_arm.h: FPCR or FPSCR
//   double-precision FPU (GCC, clang)
//   MIPS with hardware floating point  ldfrexp_env_mips.h: FCSR
//   (GCC, clang)
//   s390x (GCC, clang)                 ldfrexp_env_s390x.h: the FPC
//   anything else with a rounding      ldfrexp_env_fenv.h: the direction
//   direction but to nearest           alone, through fesetround
//   the rest (no direction to set)     ldfrexp_env_none.h: nothing
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__i386__) || defined(__x86_64__))
#include "ldfrexp_env_x86.h"
#elif (defined(__GNUC__) || defined(__clang__)) && \
    (defined(__aarch64__) || (defined(__arm__) && defined(__ARM_FP) && (__ARM_FP & 8)))
#include "ldfrexp_env_arm.h"
#elif (defined(__GNUC__) || defined(__clang__)) && defined(__mips__) && defined(__mips_hard_float)
#include "ldfrexp_env_mips.h"
#elif (defined(__GNUC__) || defined(__clang__)) && defined(__s390x__)
#include "ldfrexp_env_s390x.h"
#elif defined(FE_UPWARD) || defined(FE_DOWNWARD) || defined(FE_TOWARDZERO)
#include "ldfrexp_env_fenv.h"
#else
#include "ldfrexp_env_none.h"
#endif

#endif  // TAVO_SYS_LDFREXP_ENV_H
