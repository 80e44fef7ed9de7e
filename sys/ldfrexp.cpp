// SPDX-License-Identifier: MIT
// tavo ldfrexp: power-of-two scaling and splitting, computed from pow, log
// and ceil alone.  No routine here reads the bits of a double (m68k's unit
// copies x as its two words, unread, to keep it out of the FPU until the
// environment is switched).

#include "ldfrexp.h"

#include <cmath>

// Everything below relies on IEEE double semantics: signed zeros, infinities,
// NaN, a division that is not turned into a multiplication, and arithmetic
// that is neither folded at compile time nor moved across a change of the
// rounding direction.  The build adds the options that give them (among them
// -frounding-math); a fast-math build without them gets an error rather than
// wrong answers.  Compiled bare, with none of those options, the code still
// holds: the direction probe reads a volatile, which no compiler may fold,
// and every constant that a float would not hold exactly is written as a
// long double literal that is exactly a double, so that
// -fsingle-precision-constant cannot shorten it.
// Alpha is the exception: gcc there may fix every instruction's rounding to
// nearest (-mfp-rounding-mode=n, Debian's default) while pow follows the
// direction set in the FPCR, and no macro tells the two apart, so this file
// needs -mfp-rounding-mode=d there, which the build gives.
// A build with one of fast-math's licences gets an error that names the
// option, where the compiler tells of it: every compiler defines
// __FAST_MATH__ and __FINITE_MATH_ONLY__, and newer g++ also
// __ASSOCIATIVE_MATH__, __RECIPROCAL_MATH__ and __NO_SIGNED_ZEROS__ (which
// compilers do is in docs/platforms.md).
// Each message stands whole on its line, as the compiler prints it.
// clang-format off
#if defined(__FAST_MATH__)
#error "sys/ldfrexp.cpp needs IEEE floating point: compile it without -ffast-math, -Ofast or -ffp-model=fast"
#elif defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__
#error "sys/ldfrexp.cpp needs IEEE floating point: compile it without -ffinite-math-only"
#elif defined(__ASSOCIATIVE_MATH__) && defined(__RECIPROCAL_MATH__) && defined(__NO_SIGNED_ZEROS__)
#error "sys/ldfrexp.cpp needs IEEE floating point: compile it without -funsafe-math-optimizations"
#elif defined(__ASSOCIATIVE_MATH__)
#error "sys/ldfrexp.cpp needs IEEE floating point: compile it without -fassociative-math"
#elif defined(__RECIPROCAL_MATH__)
#error "sys/ldfrexp.cpp needs IEEE floating point: compile it without -freciprocal-math"
#elif defined(__NO_SIGNED_ZEROS__)
#error "sys/ldfrexp.cpp needs IEEE floating point: compile it without -fno-signed-zeros"
#endif
// clang-format on
// g++ with -fno-trapping-math takes a quiet comparison (isgreaterequal) for
// the signalling one it equals on numbers, and may make it with an
// instruction that raises FE_INVALID for a quiet NaN; the build's options
// keep trapping math, and a bare copy gets it here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("trapping-math")
#endif
// clang++ defines none of the three; it is told instead to compile this
// file precisely whatever its options say: no reassociation, reciprocals,
// approximate functions or unsigned zeros, and NaNs and infinities
// honoured.  Contraction stays off, as the build has it, since precise
// semantics alone may turn it on.  clang takes the precise and FENV_ACCESS
// pragmas only where it supports strict floating point on the target, and
// warns that it ignores them elsewhere, so they are given only there
// (docs/platforms.md lists the targets and what keeps the arithmetic in
// place on the others: the volatiles and the asm statements' clobbers).
#if defined(__clang__) &&                                                                          \
    (defined(__x86_64__) || defined(__i386__) || defined(__powerpc__) || defined(__powerpc64__) || \
     defined(__s390x__) || (defined(__aarch64__) && __clang_major__ >= 16))
#pragma float_control(precise, on)
#pragma STDC FENV_ACCESS ON
#define TAVO_CLANG_STRICT_FP 1
#endif
#if defined(__clang__)
#pragma clang fp contract(off)
#elif defined(_MSC_VER)
#pragma fenv_access(on)
#endif

// The narrowing to double (to_double) and the arithmetic probe.
#include "ldfrexp_probe.h"
// The caller's environment: the switch, one header per kind of
// floating-point unit.
#include "ldfrexp_env.h"
// The quiet comparisons, which a quiet NaN passes without FE_INVALID.
#include "ldfrexp_compare.h"

namespace {

// The double nearest to ln 2, 0.6931471805599453.
constexpr double ln2 = static_cast<double>(0x1.62e42fefa39efp-1L);
constexpr double two = static_cast<double>(2.0L);
constexpr double one = static_cast<double>(1.0L);
constexpr double half = static_cast<double>(0.5L);
constexpr double two_to_1023 = static_cast<double>(0x1p1023L);
// The largest finite double and the smallest normal one.
constexpr double largest = static_cast<double>(0x1.fffffffffffffp1023L);
constexpr double smallest_normal = static_cast<double>(0x1p-1022L);

inline bool finite_magnitude(const double ax) { return quiet_less_equal(ax, largest); }

// The rare cases are kept out of line, so that the common case (a normal x,
// to nearest, whose estimate needs at most the final check) runs straight
// through.
#if defined(__GNUC__) || defined(__clang__)
#define TAVO_COLD __attribute__((noinline, cold))
#define TAVO_NOINLINE __attribute__((noinline))
#define TAVO_ALWAYS_INLINE __attribute__((always_inline)) inline
#define TAVO_UNLIKELY(c) __builtin_expect(!!(c), 0)
#else
#define TAVO_COLD
#define TAVO_NOINLINE
#define TAVO_ALWAYS_INLINE inline
#define TAVO_UNLIKELY(c) (c)
#endif

// --- Scaling ---------------------------------------------------------------

// The factor 2^n, in the default environment: exact for -1074 <= n <= 1023,
// +infinity above and zero below.
// Elsewhere clang, unless told -fno-builtin-pow as the build tells it,
// rewrites pow(2, n) into exp2 or ldexp; a base read through a volatile is
// one it cannot see.
#if defined(__clang__) && !defined(TAVO_CLANG_STRICT_FP)
inline double pow_base() {
    volatile double base = two;
    return base;
}
#else
inline double pow_base() { return two; }
#endif
// pow's 2^n as it comes back: where doubles are evaluated wider, it may
// not yet be a double.
inline double wide_factor(const double n) { return std::pow(pow_base(), n); }
inline double factor(const double n) { return to_double(wide_factor(n)); }

// x times 2^n: a power of two times a double is exact before its final
// rounding, so the one rounding of the product is the only one.  The factor
// is exact only in the default environment, and a subnormal one survives
// only without flush, so callers use this only there; scale_rare is the way
// for the rest.
inline double scale_by(const double x, const double n) { return to_double(factor(n) * x); }
inline double scale(const double x, const int e) { return scale_by(x, static_cast<double>(e)); }

// The smallest power whose factor is normal.
constexpr int lowest_normal_power = -1022;

// The common paths, where the factor is a normal power of two (n from -1022
// to 1023) and the environment the default: pow gives that power exactly,
// and it is the same value in any width, so only a product that may be
// inexact or leave the range of doubles is rounded to double.  Where doubles
// are evaluated wider, a factor above 2^1023 may come back as that power
// rather than infinite until it is rounded to double, so tavo_ldexp's common
// path takes no power above 1023 there; elsewhere it takes any from -1022
// up.
#if defined(TAVO_WIDE_EVALUATION)
inline bool uncommon_power(const int e) {
    return static_cast<unsigned>(e) + 1022u > 2045u;  // e outside -1022..1023
}
#else
inline bool uncommon_power(const int e) { return e < lowest_normal_power; }
#endif

// tavo_ldexp outside the common case: a caller in another direction or
// precision, or a subnormal or zero factor, which flush-to-zero would lose.
// The factor is formed in the default environment and the product in the
// caller's, flush and all, unless that would spoil it: a subnormal factor
// that the caller's denormals-are-zero would take for zero, or the x87's
// 24-bit precision.  That product is made in the caller's direction with
// full precision and without flush.  The power, the factor and the
// product cross the switches through volatiles, so that none can be
// computed on the wrong side of one: a compiler that takes pow for a pure
// function (g++ with -fno-math-errno) may move a call of it across any
// other, and across asm, but not before the read of its argument.  x and e
// are loaded after the switch where loading may round them, and a product
// is read before the switch back (ldfrexp_env.h).
TAVO_COLD double scale_rare(const Carried c, const int e) {
    Saved saved;
    if (!enter_default(saved)) return scale(load(c), e);
    const double x = load_after_switch(c);
    volatile double power = static_cast<double>(load_after_switch(e));
    volatile double f = wide_factor(power);  // the store rounds it to double
    if (product_needs_default(saved, e < lowest_normal_power)) {
        use_callers_direction(saved);
        volatile double product = f * x;
        const double result = product;
        leave(saved);
        return result;
    }
    leave(saved);
    return to_double(f * x);
}

// --- Splitting ---------------------------------------------------------------

// The estimate: ceil(log2 |x|), with the logarithm and the quotient each
// rounded to double.  For finite nonzero x it lies in [-1074, 1024], and is
// off by at most one next to a power of two, where log is as good as
// tavo_frexp(3) asks (the argument is in docs/math-library.md).
inline double estimate(const double ax) {
    return std::ceil(to_double(to_double(std::log(ax)) / ln2));
}

// The estimate, an integral double, as an int.  A conversion truncates,
// which the x87 without SSE3 does between two writes of its control word,
// and those writes cost more than the rest of the step; an integral value
// comes out of the unit's rounding store (fistp) the same in every
// direction.
#if (defined(__GNUC__) || defined(__clang__)) && defined(__i386__) && !defined(__SSE2_MATH__)
inline int integral_to_int(const double c) {
    int i;
    __asm__("fistpl %0" : "=m"(i) : "t"(c) : "st");
    return i;
}
#else
inline int integral_to_int(const double c) { return static_cast<int>(c); }
#endif

// The estimate brought into [lowest, highest], a NaN to highest, so that
// its conversion to int is defined and the factor's power stays between
// -1022 and 1022, whatever log returned.
inline double within(const double c, const double lowest, const double highest) {
    return c < highest ? (c > lowest ? c : lowest) : highest;
}

// The common path's estimate, for a normal x: held at 1022, so that the
// factor 2^-estimate stays a normal double (for the top binades the scaled
// value then lies in [1, 4), and normalise halves it at most twice), and at
// -1022, which no good log passes but at 2^-1022 itself (whose scaled value
// is then 1, halved once).  One test of |c| keeps the common case in line.
constexpr double highest_estimate = 1022.0;
inline double held(const double c) {
    if (TAVO_UNLIKELY(!(std::fabs(c) < highest_estimate)))
        return within(c, -highest_estimate, highest_estimate);
    return c;
}

// Brings f, within a factor of four of [0.5, 1), into it (at most two
// halvings or one doubling, all exact), stores the exponent and returns it.
// Every halving and doubling of a finite nonzero f is exact, and the loops
// end after at most 1024 halvings or 1073 doublings, however far the
// estimate was off.  An infinite f comes only from an infinite x, which is
// returned as it is; a zero or infinite f from a finite x only from a math
// library that is not as good as tavo_frexp(3) asks, and x then comes back
// as it is, with 0.
TAVO_COLD double normalise(const double x, double f, int ei, int *const e) {
    if (!finite_magnitude(std::fabs(f)) || f == 0.0) {
        *e = 0;
        return x;
    }
    while (std::fabs(f) >= one) {
        ei = ei + 1;
        f = f * half;
    }
    while (std::fabs(f) < half) {
        ei = ei - 1;
        f = f + f;
    }
    *e = ei;
    return f;
}

// tavo_frexp of a normal or infinite x, ax its magnitude, in the default
// environment: the common path.  It is inlined in both its callers
// whatever the compiler would weigh, so that tavo_frexp is built as if it
// were written there.
TAVO_ALWAYS_INLINE double split_normal(const double x, const double ax, int *const e) {
    const double c = held(estimate(ax));
    const int ei = integral_to_int(c);
    // 2^-c is normal and f, in [0.25, 4) or infinite, is exact: neither is
    // rounded to double.
    const double f = wide_factor(-c) * x;  // -c is the integral double -ei
    const double af = std::fabs(f);
    if (TAVO_UNLIKELY(!(af < one) || !(af >= half))) return normalise(x, f, ei, e);
    *e = ei;
    return f;
}

// tavo_frexp of a normal or infinite x for a caller in another direction
// or precision: the common path, between the switch to the default and
// back.  The fraction crosses the switch back through a volatile, so that
// it is computed before it, and is read before it too, where loading may
// round it (ldfrexp_env.h).  g++ takes a function that only split_rare
// calls for cold, and calls ceil out of line there; on the x87, where that
// call costs more than the rest, the function is marked hot, which g++
// builds for speed, with ceil in line.  (On x86-64 the hot section's
// placement made some processes twice as slow, and glibc's ceil is cheap.)
#if (defined(__GNUC__) || defined(__clang__)) && defined(__i386__) && !defined(__SSE2_MATH__)
#define TAVO_SWITCHED_SPLIT __attribute__((noinline, hot))
#else
#define TAVO_SWITCHED_SPLIT TAVO_NOINLINE
#endif
TAVO_SWITCHED_SPLIT double split_switched(const Carried c, int *const e) {
    Saved saved;
    if (!enter_default(saved)) {
        const double x = load(c);
        return split_normal(x, std::fabs(x), e);
    }
    const double x = load_after_switch(c);
    volatile double f = split_normal(x, std::fabs(x), e);
    const double result = f;
    leave(saved);
    return result;
}

// tavo_frexp of a finite nonzero x, in the default environment.
TAVO_NOINLINE double split_finite(const double x, int *const e) {
    // Every factor is kept normal, so that pow neither overflows nor
    // underflows (nor sets errno).  A subnormal x whose estimate is below
    // -1022 (its 2^-ei would be 2^1023 or more, and infinite from an
    // estimate of -1024 down) is first made normal by the constant 2^1023,
    // exactly; near the top the estimate is held at 1022 and the halving
    // finishes the job.
    // The estimate is held in [-1075, 1022]: -1075 is the lowest a good log
    // gives (at 2^-1074), and keeps -ei - 1023 at most 52.
    const int ei = static_cast<int>(within(estimate(std::fabs(x)), -1075.0, highest_estimate));
    const double f = ei < -1022 ? scale(to_double(x * two_to_1023), -ei - 1023) : scale(x, -ei);
    return normalise(x, f, ei, e);
}

// Everything but a normal or infinite x in the default environment.
TAVO_COLD double split_rare(const Carried c, int *const e) {
    // A normal or infinite x comes here only from a caller in another
    // environment, and takes the common path between the switches.  (Where
    // loading may round x, the x loaded here only picks the path: it is as
    // normal, subnormal, zero or NaN as x itself, but for a subnormal just
    // below 2^-1022 that may round to it, which the common path splits as
    // well.)
    const double x = load(c);
    if (quiet_greater_equal(std::fabs(x), smallest_normal)) return split_switched(c, e);
    // Both zeros give +0.0; so does a subnormal x where the caller has
    // denormals-are-zero on (x86's DAZ, Arm's FZ), since it then compares
    // equal to zero, as in all the caller's own arithmetic.  A NaN comes back
    // quiet (x + x quiets a signalling one, as any arithmetic would).
    // Neither depends on the environment.
    if (x == 0.0) {
        *e = 0;
        return 0.0;
    }
    if (!finite_magnitude(std::fabs(x))) {
        *e = 0;
        return to_double(x + x);
    }
    Saved saved;
    if (!in_default_environment() && enter_default(saved)) {
        const double f = split_finite(load_after_switch(c), e);
        leave(saved);
        return f;
    }
    return split_finite(x, e);
}

}  // namespace

extern "C" double tavo_ldexp(const double x, const int e) {
    const Carried c = carry(x);
    if (TAVO_UNLIKELY(!in_default_environment() || uncommon_power(e))) return scale_rare(c, e);
    return to_double(wide_factor(static_cast<double>(e)) * load(c));
}

extern "C" double tavo_frexp(const double x, int *const e) {
    // The common case: a normal x in the default environment.  Zero, NaN,
    // subnormals and the other environments go out of line at once; an
    // infinity takes the estimate (log(inf) is inf, held at 1022) and
    // leaves through the final check, its scaled value being infinite.
    // (Where loading may round x, the x loaded before the probe is used only
    // where the probe finds the default, in which it is whole.)
    const Carried c = carry(x);
    const double ax = std::fabs(load(c));
    if (TAVO_UNLIKELY(!quiet_greater_equal(ax, smallest_normal) || !in_default_environment()))
        return split_rare(c, e);
    return split_normal(load(c), ax, e);
}
