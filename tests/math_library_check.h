// SPDX-License-Identifier: MIT
// What the routines need of the math library (tavo_frexp(3), MATH LIBRARY),
// checked against the IEEE 754 fields: pow(2, n) exact for every n in
// [-1074, 1023], +infinity above and zero below; and the estimate
// ceil(log(x) / ln 2), each step rounded to double, within one of
// ceil(log2 x) for every binade's first value, the neighbours of each
// power of two, values inside every binade and the subnormals.  A port to
// a new C library learns from these at once whether the routines can be
// exact there.
//
// C99 and C++ alike, as tests/ieee_reference.h: the C sweep runs it where
// no C++ library can be had, the GoogleTest suite everywhere else, and the
// fault-injection test to see that it reports a math library that is off.
// Each check prints its first failures, doubles in hexadecimal, and returns
// how many there were.
#ifndef TAVO_TESTS_MATH_LIBRARY_CHECK_H
#define TAVO_TESTS_MATH_LIBRARY_CHECK_H

#ifdef __cplusplus
#include <cmath>
#define TAVO_MATHLIB_POW std::pow
#define TAVO_MATHLIB_LOG std::log
#define TAVO_MATHLIB_CEIL std::ceil
#else
#include <math.h>
#define TAVO_MATHLIB_POW pow
#define TAVO_MATHLIB_LOG log
#define TAVO_MATHLIB_CEIL ceil
#endif

#include "ieee_reference.h"

// Failures printed by each check; the rest are only counted.
#define TAVO_MATHLIB_SHOWN 20

// The values checked in the binade of 2^k, k from -1074 to 1023, positive:
// its first value, the one above it, its last (the neighbour below
// 2^(k+1)), and four inside, drawn with a fixed seed (splitmix64).  Returns
// how many it wrote to out, which has room for TAVO_MATHLIB_PER_BINADE.
#define TAVO_MATHLIB_PER_BINADE 7
TAVO_REF_INLINE int tavo_mathlib_binade(int k, uint64_t *state, double *out) {
    const double first = tavo_ref_pow2(k);
    const uint64_t low = tavo_ref_bits(&first);
    const uint64_t width = k >= -1022 ? TAVO_REF_FRAC_MASK : (UINT64_C(1) << (k + 1074)) - 1;
    int count = 0;
    int i;
    out[count++] = first;
    if (width != 0) {
        out[count++] = tavo_ref_from_bits(low + 1);
        out[count++] = tavo_ref_from_bits(low | width);
    }
    for (i = 0; i < 4 && width > 1; ++i) {
        uint64_t z = (*state += UINT64_C(0x9E3779B97F4A7C15));
        z = (z ^ (z >> 30)) * UINT64_C(0xBF58476D1CE4E5B9);
        z = (z ^ (z >> 27)) * UINT64_C(0x94D049BB133111EB);
        out[count++] = tavo_ref_from_bits(low | ((z ^ (z >> 31)) & width));
    }
    return count;
}

// ceil(log2 x) for a finite positive x, from its fields.
TAVO_REF_INLINE int tavo_mathlib_ceil_log2(const double *x) {
    const struct tavo_ref_decoded d = tavo_ref_decode(x);
    int top = 0;
    while ((d.m >> top) > 1) ++top;
    // x = m * 2^k with 2^top <= m < 2^(top + 1).
    return d.k + top + ((d.m & (d.m - 1)) != 0 ? 1 : 0);
}

// pow(2, n) for every n in [-1100, 1100]: exactly 2^n from -1074 to 1023,
// +infinity above and zero below.
TAVO_REF_INLINE long tavo_mathlib_check_pow(void) {
    volatile double two = 2.0;  // not a constant, so pow stays a call of pow
    long failures = 0;
    int n;
    for (n = -1100; n <= 1100; ++n) {
        const double want = n > 1023    ? tavo_ref_from_bits(TAVO_REF_INFINITY)
                            : n < -1074 ? 0.0
                                        : tavo_ref_pow2(n);
        volatile double got = TAVO_MATHLIB_POW(two, (double)n);
        const double g = got;
        if (!tavo_ref_same(&g, &want) && ++failures <= TAVO_MATHLIB_SHOWN) {
            char gs[TAVO_REF_HEX_SIZE], ws[TAVO_REF_HEX_SIZE];
            printf("this platform's pow(2, %d) = %s, not %s\n", n, tavo_ref_hex(gs, &g),
                   tavo_ref_hex(ws, &want));
        }
    }
    return failures;
}

// The estimate ceil(log(x) / ln 2), the logarithm and the quotient each
// rounded to double (through volatiles, so that the x87 keeps no wider
// value), within one of ceil(log2 x) over every binade.
TAVO_REF_INLINE long tavo_mathlib_check_estimate(void) {
    const double ln2 = 0x1.62e42fefa39efp-1;
    uint64_t state = 20270104;
    long failures = 0;
    int k, i, count;
    double values[TAVO_MATHLIB_PER_BINADE];
    for (k = -1074; k <= 1023; ++k) {
        count = tavo_mathlib_binade(k, &state, values);
        for (i = 0; i < count; ++i) {
            volatile double x = values[i];
            volatile double lg = TAVO_MATHLIB_LOG(x);
            volatile double q = lg / ln2;
            const double est = TAVO_MATHLIB_CEIL(q);
            const double xv = x;
            const int want = tavo_mathlib_ceil_log2(&xv);
            if (!(est >= want - 1 && est <= want + 1) && ++failures <= TAVO_MATHLIB_SHOWN) {
                char xs[TAVO_REF_HEX_SIZE], ls[TAVO_REF_HEX_SIZE];
                const double l = lg;
                printf(
                    "this platform's log(%s) = %s gives the estimate %.17g, not within one"
                    " of ceil(log2 x) = %d\n",
                    tavo_ref_hex(xs, &xv), tavo_ref_hex(ls, &l), est, want);
            }
        }
    }
    return failures;
}

#endif
