// SPDX-License-Identifier: MIT
// tavo ldfrexp: power-of-two scaling and splitting, computed from pow, log
// and ceil alone.  No routine here reads the bits of a double.

#include "ldfrexp.h"

#include <cfenv>
#include <cfloat>
#include <cmath>
// On x86-64 with glibc, double arithmetic and the math library run on SSE
// alone (see enter_nearest).
#if defined(__x86_64__) && defined(__GLIBC__) && defined(__SSE2_MATH__)
#define TAVO_SSE_ROUNDING_ONLY 1
#include <xmmintrin.h>
#endif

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
// __FAST_MATH__ and __FINITE_MATH_ONLY__, and g++ from version 12 on also
// __ASSOCIATIVE_MATH__, __RECIPROCAL_MATH__ and __NO_SIGNED_ZEROS__ (g++ 11
// and older tell of none of those three).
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
// clang++ defines none of the three; it is told instead to compile this
// file precisely whatever its options say: no reassociation, reciprocals,
// approximate functions or unsigned zeros, and NaNs and infinities
// honoured.  Contraction stays off, as the build has it (clang 16 turns it
// on with precise semantics).  clang takes the precise and FENV_ACCESS
// pragmas only where it supports strict floating point on the target (x86,
// PowerPC, s390x, and aarch64 from clang 16 on) and warns elsewhere; on
// WebAssembly, which has no rounding directions, it supports neither them
// nor -frounding-math.
#if defined(__clang__) && !defined(__wasm__)
#pragma float_control(precise, on)
#pragma clang fp contract(off)
#pragma STDC FENV_ACCESS ON
#elif defined(_MSC_VER)
#pragma fenv_access(on)
#endif

namespace {

// Rounds v to double.  Where the compiler evaluates double arithmetic in
// wider registers (the x87 keeps 64 significant bits and a far larger
// exponent range), a store through a volatile double is what narrows the
// value, so that every intermediate, and every value handed back, is a true
// double.  Elsewhere it is the identity and costs nothing.
#if (defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD != 0) || \
    (defined(__i386__) && !defined(__SSE2_MATH__))
inline double to_double(const double v) {
    volatile double narrowed = v;
    return narrowed;
}
#else
inline double to_double(const double v) { return v; }
#endif

// The double nearest to ln 2, 0.6931471805599453.
constexpr double ln2 = static_cast<double>(0x1.62e42fefa39efp-1L);
constexpr double two = static_cast<double>(2.0L);
constexpr double one = static_cast<double>(1.0L);
constexpr double half = static_cast<double>(0.5L);
constexpr double two_to_1023 = static_cast<double>(0x1p1023L);
// The largest finite double and the smallest normal one.
constexpr double largest = static_cast<double>(0x1.fffffffffffffp1023L);
constexpr double smallest_normal = static_cast<double>(0x1p-1022L);

// Comparisons that a NaN may reach are the quiet ones, which raise no
// FE_INVALID for a quiet NaN (the plain <= and >= signal on any NaN).  GCC
// and clang have them as builtins; std::islessequal is a function of the C++
// library, with its default visibility, which a shared library built without
// inlining (clang at -O0) would export.
#if defined(__GNUC__) || defined(__clang__)
inline bool quiet_less_equal(const double a, const double b) { return __builtin_islessequal(a, b); }
inline bool quiet_greater_equal(const double a, const double b) {
    return __builtin_isgreaterequal(a, b);
}
#else
inline bool quiet_less_equal(const double a, const double b) { return std::islessequal(a, b); }
inline bool quiet_greater_equal(const double a, const double b) {
    return std::isgreaterequal(a, b);
}
#endif
inline bool finite_magnitude(const double ax) { return quiet_less_equal(ax, largest); }

// The rare cases are kept out of line, so that the common case (a normal x,
// to nearest, whose estimate needs at most the final check) runs straight
// through.
#if defined(__GNUC__) || defined(__clang__)
#define TAVO_COLD __attribute__((noinline, cold))
#define TAVO_NOINLINE __attribute__((noinline))
#else
#define TAVO_COLD
#define TAVO_NOINLINE
#endif

// --- The rounding direction ----------------------------------------------
// The math library's pow(2, n) is exact only when rounding to nearest, so
// both routines must form their factors in that direction.  The caller's
// direction is probed arithmetically, which costs two additions and a
// comparison; only a caller in another direction pays for reading and
// switching it.
#if defined(FE_TONEAREST)
// 2 + 2^-53 and 2 - 2^-53 both round to 2 only to nearest, where they are
// a quarter of an ulp above 2 and a tie just below it (broken to 2, the even
// neighbour).  Upward the sum becomes 2 + 2^-51; downward and toward zero
// the difference becomes 2 - 2^-52.  The probe shares its 2 with the base
// handed to pow.  The step is read through a volatile, so that a compiler
// that assumes the default direction (g++ without -frounding-math) cannot
// fold the comparison to a constant.  Both sums are inexact in every
// direction, so the probe raises FE_INEXACT; no probe that tells upward
// from to nearest can avoid it, since only an inexact operation depends on
// the direction.
constexpr double probe_step = static_cast<double>(0x1p-53L);
inline bool rounds_to_nearest() {
    volatile double step = probe_step;
    return !(to_double(two + step) > to_double(two - step));
}

// Switches to nearest and returns the caller's direction, which
// leave_nearest puts back.  (Plain calls rather than an object with a
// destructor: the library must link into C programs, with no C++ runtime.)
// The direction is put back whatever its value: the FE_ macros may be
// negative (SPARC's FE_UPWARD and FE_DOWNWARD are), and a value that
// fegetround could not read is one that fesetround refuses, harmlessly.
#if defined(TAVO_SSE_ROUNDING_ONLY)
// On x86-64 with glibc, double arithmetic and the math library's pow and log
// run on SSE alone, so only the SSE control register's rounding field
// (bits 13 and 14 of MXCSR) need change; fesetround also rewrites the x87
// control word, and that costs several times as much.  Only that field is
// put back: the exception flags raised meanwhile stay raised.
constexpr unsigned mxcsr_rounding = 0x6000u;
inline unsigned enter_nearest() {
    const unsigned saved = _mm_getcsr();
    _mm_setcsr(saved & ~mxcsr_rounding);
    return saved & mxcsr_rounding;
}
inline void leave_nearest(const unsigned saved) {
    _mm_setcsr((_mm_getcsr() & ~mxcsr_rounding) | saved);
}
#else
inline int enter_nearest() {
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    return saved;
}
inline void leave_nearest(const int saved) { std::fesetround(saved); }
#endif
#else
// No rounding direction but to nearest on this platform.
inline bool rounds_to_nearest() { return true; }
#endif

// --- Scaling ---------------------------------------------------------------

// The factor 2^n, to nearest: exact for -1074 <= n <= 1023, +infinity above
// and zero below.
inline double factor(const double n) { return to_double(std::pow(two, n)); }

// x times 2^n: a power of two times a double is exact before its final
// rounding, so the one rounding of the product is the only one.  The factor
// is exact only when rounding to nearest (pow's own result follows the
// direction), so callers use it only then; scale_directed is the way for
// the other directions.
inline double scale_by(const double x, const double n) { return to_double(factor(n) * x); }
inline double scale(const double x, const int e) { return scale_by(x, static_cast<double>(e)); }

// tavo_ldexp for a caller in a direction other than to nearest: the factor
// is formed to nearest, the product in the caller's direction.  The factor
// crosses the switch back through a volatile, so that the multiplication
// cannot be made before the direction is restored.
TAVO_COLD double scale_directed(const double x, const int e) {
#if defined(FE_TONEAREST)
    const auto saved = enter_nearest();
    volatile double f = factor(static_cast<double>(e));
    leave_nearest(saved);
    return to_double(f * x);
#else
    return scale(x, e);
#endif
}

// --- Splitting ---------------------------------------------------------------

// The estimate: ceil(log2 |x|), with the logarithm and the quotient each
// rounded to double.  For finite nonzero x it lies in [-1074, 1024], and is
// off by at most one next to a power of two.
inline double estimate(const double ax) {
    return std::ceil(to_double(to_double(std::log(ax)) / ln2));
}

// The estimate held at 1022, so that the factor 2^-estimate stays a normal
// double.  For the top binades the scaled value then lies in [1, 4), and
// normalise halves it at most twice.
constexpr double highest_estimate = 1022.0;
inline double held(const double c) { return c < highest_estimate ? c : highest_estimate; }

// Brings f, within a factor of four of [0.5, 1), into it (at most two
// halvings or one doubling, all exact), stores the exponent and returns it.
// An infinite f comes only from an infinite x, which is returned as it is.
TAVO_COLD double normalise(const double x, double f, int ei, int *const e) {
    if (!finite_magnitude(std::fabs(f))) {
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

// The whole of tavo_frexp, for any x, when rounding to nearest.
TAVO_NOINLINE double split_to_nearest(const double x, int *const e) {
    // Both zeros give +0.0.  A NaN comes back quiet (x + x quiets a
    // signalling one, as any arithmetic would) and an infinity unchanged
    // (x + x is x itself).
    if (x == 0.0) {
        *e = 0;
        return 0.0;
    }
    if (!finite_magnitude(std::fabs(x))) {
        *e = 0;
        return to_double(x + x);
    }
    // Every factor is kept normal, so that pow neither overflows nor
    // underflows (nor sets errno).  A subnormal x whose estimate is below
    // -1022 (its 2^-ei would be 2^1023 or more, and infinite from an
    // estimate of -1024 down) is first made normal by the constant 2^1023,
    // exactly; near the top the estimate is held at 1022 and the halving
    // finishes the job.
    const int ei = static_cast<int>(held(estimate(std::fabs(x))));
    const double f = ei < -1022 ? scale(to_double(x * two_to_1023), -ei - 1023) : scale(x, -ei);
    return normalise(x, f, ei, e);
}

// Everything but a normal or infinite x rounded to nearest.
TAVO_COLD double split_rare(const double x, int *const e) {
#if defined(FE_TONEAREST)
    if (!rounds_to_nearest()) {
        const auto saved = enter_nearest();
        const double f = split_to_nearest(x, e);
        leave_nearest(saved);
        return f;
    }
#endif
    return split_to_nearest(x, e);
}

}  // namespace

extern "C" double tavo_ldexp(const double x, const int e) {
    if (!rounds_to_nearest()) [[unlikely]] return scale_directed(x, e);
    return scale(x, e);
}

extern "C" double tavo_frexp(const double x, int *const e) {
    // The common case: a normal x, to nearest.  Zero, NaN, subnormals and
    // the other directions go out of line at once; an infinity takes the
    // estimate (log(inf) is inf, held at 1022) and leaves through the final
    // check, its scaled value being infinite.
    const double ax = std::fabs(x);
    if (!quiet_greater_equal(ax, smallest_normal) || !rounds_to_nearest()) [[unlikely]]
        return split_rare(x, e);

    const double c = held(estimate(ax));
    const int ei = static_cast<int>(c);
    const double f = scale_by(x, -c);  // the integral double -ei
    const double af = std::fabs(f);
    if (!(af < one) || !(af >= half)) [[unlikely]] return normalise(x, f, ei, e);
    *e = ei;
    return f;
}
