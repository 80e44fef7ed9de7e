/* SPDX-License-Identifier: MIT */
/* Both routines from C99, over every binade, in each rounding direction
   that fesetround accepts, against the field-decoding reference: for a platform whose C++
   library cannot be had (musl here), this is the sweep that the GoogleTest
   suite would make.  Per binade of both signs: its power of two, both
   neighbours of that power, and a few interior values drawn with a fixed
   seed; tavo_frexp of each, and tavo_ldexp of each by the powers that take
   it to the edges of the range, where products are inexact, overflow or
   underflow.
   First, what the routines need of the math library (math_library_check.h).
   Given 24, 53 or 64, it sets the x87's precision field to that many bits
   around each call (where there is an x87), as a caller may have it. */
#include <tavo/sys/ldfrexp.h>

#include <float.h>
#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "fp_registers.h"
#include "ieee_reference.h"
#include "math_library_check.h"
#include "platform_probe.h"

static long failures = 0;
static long checked = 0;

/* The x87 precision field each call is made with; -1 to leave it alone. */
static long x87_precision = -1;

/* The calls, with the x87's precision set around them alone: the
   reference's arithmetic and the checks run at the precision the program
   started with.  The result crosses back through a volatile. */
static unsigned precision_set(void) {
    const unsigned saved = tavo_fpreg_x87_control();
    tavo_fpreg_set_x87_control((saved & ~TAVO_FPREG_X87_PRECISION_MASK) | (unsigned)x87_precision);
    return saved;
}

static double frexp_call(double x, int *e) {
    volatile double r;
    unsigned saved;
    if (x87_precision < 0) return tavo_frexp(x, e);
    saved = precision_set();
    r = tavo_frexp(x, e);
    tavo_fpreg_set_x87_control(saved);
    return r;
}

static double ldexp_call(double x, int n) {
    volatile double r;
    unsigned saved;
    if (x87_precision < 0) return tavo_ldexp(x, n);
    saved = precision_set();
    r = tavo_ldexp(x, n);
    tavo_fpreg_set_x87_control(saved);
    return r;
}

/* Prints the first failures of a run, counts them all. */
static int failed(void) {
    ++failures;
    return failures <= 20;
}

/* A fixed-seed sequence for the interior values (splitmix64). */
static uint64_t next_random(uint64_t *state) {
    uint64_t z = (*state += UINT64_C(0x9E3779B97F4A7C15));
    z = (z ^ (z >> 30)) * UINT64_C(0xBF58476D1CE4E5B9);
    z = (z ^ (z >> 27)) * UINT64_C(0x94D049BB133111EB);
    return z ^ (z >> 31);
}

static void check_frexp(const struct tavo_probe_direction *d, double x) {
    const struct tavo_ref_split want = tavo_ref_frexp_fields(&x);
    int e = 0x5A5A5A5A;
    const double f = frexp_call(x, &e);
    const int intact = fegetround() == d->read_back;
    ++checked;
    if ((!tavo_ref_same(&f, &want.f) || e != want.e || !intact) && failed()) {
        char xs[TAVO_REF_HEX_SIZE], fs[TAVO_REF_HEX_SIZE], ws[TAVO_REF_HEX_SIZE];
        printf("FAIL tavo_frexp(%s) %s = %s exp %d, want %s exp %d%s\n", tavo_ref_hex(xs, &x),
               d->name, tavo_ref_hex(fs, &f), e, tavo_ref_hex(ws, &want.f), want.e,
               intact ? "" : ", and the direction changed");
    }
}

static void check_ldexp(const struct tavo_probe_direction *d, double x, int n) {
    const double want = tavo_ref_ldexp_factor_first(&x, n, d->rounding);
    const double got = ldexp_call(x, n);
    const int intact = fegetround() == d->read_back;
    ++checked;
    if ((!tavo_ref_same(&got, &want) || !intact) && failed()) {
        char xs[TAVO_REF_HEX_SIZE], gs[TAVO_REF_HEX_SIZE], ws[TAVO_REF_HEX_SIZE];
        printf("FAIL tavo_ldexp(%s, %d) %s = %s, want %s%s\n", tavo_ref_hex(xs, &x), n, d->name,
               tavo_ref_hex(gs, &got), tavo_ref_hex(ws, &want),
               intact ? "" : ", and the direction changed");
    }
}

/* x lies in the binade of 2^k. */
static void check_value(const struct tavo_probe_direction *d, double x, int k) {
    /* The powers that take x just below and above the smallest normal, to
       the smallest subnormal and half of it (a tie or less), past it, to the
       top binade and past it; and the extremes of int. */
    const int powers[] = {0,         1,         -1,        -1022 - k, -1023 - k,
                          -1073 - k, -1074 - k, -1075 - k, -1076 - k, 1023 - k,
                          1024 - k,  -1100,     1100,      INT_MIN,   INT_MAX};
    size_t i;
    check_frexp(d, x);
    for (i = 0; i < sizeof powers / sizeof powers[0]; ++i) check_ldexp(d, x, powers[i]);
}

static void sweep(const struct tavo_probe_direction *d) {
    uint64_t state = 20261222;
    int k, sign, i;
    for (k = -1074; k <= 1023; ++k) {
        const double power = tavo_ref_pow2(k);
        const uint64_t first = tavo_ref_bits(&power);
        const uint64_t width = k >= -1022 ? TAVO_REF_FRAC_MASK : (UINT64_C(1) << (k + 1074)) - 1;
        uint64_t b[7];
        int count = 0;
        b[count++] = first;
        b[count++] = first + 1;
        if (first - 1 != 0) b[count++] = first - 1; /* the largest of the binade below */
        for (i = 0; i < 4 && width != 0; ++i) b[count++] = first | (next_random(&state) & width);
        for (sign = 0; sign < 2; ++sign) {
            for (i = 0; i < count; ++i) {
                const double x = tavo_ref_from_bits(b[i] | (sign ? TAVO_REF_SIGN_MASK : 0));
                check_value(d, x, b[i] == first - 1 ? k - 1 : k);
            }
        }
    }
    check_value(d, DBL_MAX, 1023);
    check_value(d, -DBL_MAX, 1023);
}

int main(int argc, char **argv) {
    struct tavo_probe_direction directions[TAVO_PROBE_DIRECTIONS];
    char summary[TAVO_PROBE_SUMMARY_SIZE];
    const int n = tavo_probe_directions(directions);
    int i, swept = 0, nearest = 0;
    if (argc > 1) {
        static const struct {
            const char *bits;
            unsigned field;
        } fields[] = {{"24", TAVO_FPREG_X87_PRECISION_24},
                      {"53", TAVO_FPREG_X87_PRECISION_53},
                      {"64", TAVO_FPREG_X87_PRECISION_64}};
        for (i = 0; i < 3; ++i)
            if (strcmp(argv[1], fields[i].bits) == 0) x87_precision = (long)fields[i].field;
        if (x87_precision < 0 || !tavo_fpreg_has_x87()) {
            printf("FAIL %s: no x87 precision of that many bits here\n", argv[1]);
            return 1;
        }
        printf("x87 precision: %s bits\n", argv[1]);
    }
    printf("%s\n", tavo_probe_summary(summary, sizeof summary, directions, n));
    /* What the routines need of the math library, as the GoogleTest suite
       checks it (MathLibrary.*). */
    failures += tavo_mathlib_check_pow() + tavo_mathlib_check_estimate();
    /* Every direction accepted, with a reference that rounds as the
       arithmetic then does: where a direction is accepted but ignored, the
       routines must still give the answers to nearest, and put it back. */
    for (i = 0; i < n; ++i) {
        const struct tavo_probe_direction *d = &directions[i];
        if (!d->accepted) continue;
        if (d->declared == TAVO_REF_NEAREST && d->rounding == TAVO_REF_NEAREST) nearest = 1;
        if (!tavo_probe_set(d)) {
            printf("FAIL cannot set rounding %s\n", d->name);
            ++failures;
            continue;
        }
        sweep(d);
        tavo_probe_set_nearest();
        ++swept;
    }
    if (!nearest) {
        printf("FAIL rounding to nearest is not in effect\n");
        ++failures;
    }
    printf("%ld checks in %d directions, %ld failed\n", checked, swept, failures);
    return failures == 0 ? 0 : 1;
}
