// tavo ldfrexp: power-of-two scaling and splitting, computed from pow, log
// and ceil alone.  No routine here reads the bits of a double.

#include "sys/ldfrexp.h"

#include <cfloat>
#include <cmath>

// Everything below relies on IEEE double semantics: signed zeros, infinities,
// NaN and a division that is not turned into a multiplication.  The build
// adds the options that restore them; a build that drops them gets an error
// rather than wrong answers.
#if defined(__FAST_MATH__) || (defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__)
#error "sys/ldfrexp.cpp needs IEEE floating point: compile it with -fno-fast-math"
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

// The double nearest to ln 2 (0x1.62e42fefa39efp-1).
constexpr double ln2 = 0.6931471805599453;
constexpr double two = 2.0;
constexpr double one = 1.0;
constexpr double half = 0.5;

// The whole of tavo_ldexp: the factor 2^e first, then one multiplication.
// The factor is exact for -1074 <= e <= 1023, +infinity above and zero
// below.  A power of two times a double is exact before its final rounding,
// so the one rounding of the product is the only one.  tavo_frexp uses this
// directly, so that its scaling step is not a call through the PLT of a
// shared build.
inline double scale_by(const double x, const double power) {
    const double factor = to_double(std::pow(two, power));
    return to_double(factor * x);
}
inline double scale(const double x, const int e) { return scale_by(x, static_cast<double>(e)); }

// The rare cases are kept out of line, so that the common case (a normal x
// whose estimate needs at most the final check) runs straight through.
#if defined(__GNUC__) || defined(__clang__)
#define TAVO_COLD __attribute__((noinline, cold))
#else
#define TAVO_COLD
#endif

// The estimate: ceil(log2 |x|), with the logarithm and the quotient each
// rounded to double.  For finite nonzero x it lies in [-1074, 1025], and is
// off by at most one next to a power of two.  It is +infinity for an
// infinite x and NaN for a NaN.
inline double estimate(const double ax) {
    return std::ceil(to_double(to_double(std::log(ax)) / ln2));
}

// Stores the exponent and returns the fraction, once f, within a factor of
// two of [0.5, 1), has been brought into it: at most one halving or one
// doubling, both exact.  A NaN f comes only from an infinite x, whose
// estimate was capped: it has no exponent to find and is returned as given.
TAVO_COLD double normalise(const double x, double f, int ei, int *const e) {
    if (f != f) {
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

// Zero, NaN and the subnormals: everything below the smallest normal
// magnitude, and whatever does not compare at all.
TAVO_COLD double split_small(const double x, int *const e) {
    // Both zeros give +0.0; a NaN comes back as given.
    if (x == 0.0 || x != x) {
        *e = 0;
        return x == 0.0 ? 0.0 : x;
    }
    const int ei = static_cast<int>(estimate(std::fabs(x)));
    if (ei >= -1023) return normalise(x, scale(x, -ei), ei, e);
    // Below 2^-1024 or so the factor 2^-ei would be infinite, so these are
    // scaled in two steps whose factors are both finite: x * 2^1023 is
    // normal (so exact), then the remaining 1 to 52 powers of two.
    return normalise(x, scale(scale(x, 1023), -ei - 1023), ei, e);
}

}  // namespace

extern "C" double tavo_ldexp(const double x, const int e) { return scale(x, e); }

extern "C" double tavo_frexp(const double x, int *const e) {
    const double ax = std::fabs(x);
    if (!(ax >= DBL_MIN)) [[unlikely]] return split_small(x, e);

    // A normal or infinite x.  For a normal x the estimate lies in
    // [-1021, 1025], and 2^-ei is finite (subnormal but exact at the top).
    // An infinite x has an infinite estimate: capped so that it converts to
    // int, it gives a NaN f, which normalise sorts out.
    const double c = estimate(ax);
    const double capped = c < 1100.0 ? c : 1100.0;
    const int ei = static_cast<int>(capped);
    const double f = scale_by(x, -capped);  // the integral double -ei
    const double af = std::fabs(f);
    if (!(af < one) || !(af >= half)) [[unlikely]] return normalise(x, f, ei, e);
    *e = ei;
    return f;
}
