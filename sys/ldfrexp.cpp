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
inline double scale(const double x, const int e) {
    const double factor = to_double(std::pow(two, static_cast<double>(e)));
    return to_double(factor * x);
}

}  // namespace

extern "C" double tavo_ldexp(const double x, const int e) { return scale(x, e); }

extern "C" double tavo_frexp(const double x, int *const e) {
    // Both zeros give +0.0.
    if (x == 0.0) {
        *e = 0;
        return 0.0;
    }
    // Infinities and NaN have no exponent to find; they come back as given.
    const double ax = std::fabs(x);
    if (!(ax <= DBL_MAX)) {
        *e = 0;
        return x;
    }

    // The estimate: ceil(log2 |x|), with the logarithm and the quotient each
    // rounded to double.  For finite nonzero x it lies in [-1074, 1025], and
    // is off by at most one next to a power of two.
    const double lg = to_double(std::log(ax));
    const double q = to_double(lg / ln2);
    int ei = static_cast<int>(std::ceil(q));

    // Scale by 2^-ei.  Below 2^-1024 or so that factor would be infinite,
    // so the subnormals there are scaled in two steps whose factors are both
    // finite: x * 2^1023 is normal (so exact), then the remaining 1 to 52
    // powers of two.
    double f;
    if (ei >= -1023) {
        f = scale(x, -ei);
    } else {
        f = scale(scale(x, 1023), -ei - 1023);
    }

    // f is finite and nonzero here, within a factor of two of [0.5, 1): at
    // most one halving or one doubling puts it there, both exact.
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
