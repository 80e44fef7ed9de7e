/* SPDX-License-Identifier: MIT */
/* The C API, from C: the header compiles as C99, the names link
   undecorated, and a few results that C callers depend on hold, in every
   rounding direction that fesetround accepts.  Doubles are printed with the
   reference's tavo_ref_hex, since not every C library's printf has %a. */
#include <tavo/sys/ldfrexp.h>

#include <fenv.h>
#include <float.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "ieee_reference.h"
#include "platform_probe.h"

static int failures = 0;

/* Bit for bit: where flush-to-zero has been turned on, a comparison treats
   a subnormal as zero, and a zero would pass for one. */
static void check(const char *what, double got, double want) {
    if (memcmp(&got, &want, sizeof got) != 0) {
        char g[TAVO_REF_HEX_SIZE], w[TAVO_REF_HEX_SIZE];
        printf("FAIL %s: got %s, want %s\n", what, tavo_ref_hex(g, &got), tavo_ref_hex(w, &want));
        ++failures;
    }
}

static void check_int(const char *what, int got, int want) {
    if (got != want) {
        printf("FAIL %s: got %d, want %d\n", what, got, want);
        ++failures;
    }
}

/* Products that are not doubles: the answer for each way the arithmetic may
   round, in the order of enum tavo_ref_rounding (to nearest, upward,
   downward, toward zero). */
struct inexact {
    const char *what;
    double x;
    int n;
    double want[4];
};
static const struct inexact inexact_products[] = {
    {"tavo_ldexp(0x1.8p-1073, -1)", 0x1.8p-1073, -1, {0x1p-1073, 0x1p-1073, 0x1p-1074, 0x1p-1074}},
    {"tavo_ldexp(-0x1.8p-1073, -1)",
     -0x1.8p-1073,
     -1,
     {-0x1p-1073, -0x1p-1074, -0x1p-1073, -0x1p-1074}},
    {"tavo_ldexp(1 + 2^-52, -1074)",
     0x1.0000000000001p0,
     -1074,
     {0x1p-1074, 0x1p-1073, 0x1p-1074, 0x1p-1074}},
    {"tavo_ldexp(0x1p1023, 1)", 0x1p1023, 1, {HUGE_VAL, HUGE_VAL, DBL_MAX, DBL_MAX}},
    {"tavo_ldexp(-0x1p1023, 1)", -0x1p1023, 1, {-HUGE_VAL, -DBL_MAX, -HUGE_VAL, -DBL_MAX}},
};

/* In one direction: the exact answers, which are the same in all of them;
   the inexact products, rounded as the arithmetic then rounds (to nearest
   where a direction is accepted but ignored), as the probe found; and the
   direction left as it was.  Upward, tavo_frexp(inf) once never returned. */
static void check_calls(const struct tavo_probe_direction *d) {
    const double huge = HUGE_VAL;
    const int set = fegetround();
    int e = 99;
    double f;
    size_t i;
    printf("rounding %s: the arithmetic rounds %s\n", d->name,
           tavo_probe_rounding_name(d->rounding));
    for (i = 0; i < sizeof inexact_products / sizeof inexact_products[0]; ++i) {
        const struct inexact *p = &inexact_products[i];
        check(p->what, tavo_ldexp(p->x, p->n), p->want[d->rounding]);
    }
    f = tavo_frexp(0.1, &e);
    check("tavo_frexp(0.1) fraction", f, 0x1.999999999999ap-1);
    check_int("tavo_frexp(0.1) exponent", e, -3);
    check("tavo_ldexp(1, 1000)", tavo_ldexp(1.0, 1000), 0x1p1000);
    check("tavo_ldexp(3, -1075)", tavo_ldexp(3.0, -1075), 0.0);
    f = tavo_frexp(huge, &e);
    check("tavo_frexp(inf) fraction", f, huge);
    check_int("tavo_frexp(inf) exponent", e, 0);
    f = tavo_frexp(0.5, &e);
    check("tavo_frexp(0.5) fraction", f, 0.5);
    check_int("tavo_frexp(0.5) exponent", e, 0);
    f = tavo_frexp(0x1p-1074, &e);
    check("tavo_frexp(2^-1074) fraction", f, 0.5);
    check_int("tavo_frexp(2^-1074) exponent", e, -1073);
    check("tavo_ldexp(2^-1022, -52)", tavo_ldexp(0x1p-1022, -52), 0x1p-1074);
    check("tavo_ldexp(-1, INT_MIN)", tavo_ldexp(-1.0, -2147483647 - 1), -0.0);
    check_int("rounding direction after the calls", fegetround(), set);
}

int main(void) {
    int e = 99;
    const double huge = HUGE_VAL;
    double f;
    volatile double tiny = 0x1p-1074, smallest_normal = 0x1p-1022, half = 0.5;
    volatile double sum = tiny + tiny;
    volatile double halved = smallest_normal * half;
    struct tavo_probe_direction directions[TAVO_PROBE_DIRECTIONS];
    int n, i;

    /* The program's own arithmetic keeps subnormals, as operands and as
       results: nothing it has loaded turned on flush-to-zero. */
    check("0x1p-1074 + 0x1p-1074", sum, 0x1p-1073);
    check("0x1p-1022 * 0.5", halved, 0x1p-1023);

    f = tavo_frexp(8.0, &e);
    check("tavo_frexp(8) fraction", f, 0.5);
    check_int("tavo_frexp(8) exponent", e, 4);

    f = tavo_frexp(-0x1p-1074, &e);
    check("tavo_frexp(-2^-1074) fraction", f, -0.5);
    check_int("tavo_frexp(-2^-1074) exponent", e, -1073);

    e = 99;
    f = tavo_frexp(huge, &e);
    check("tavo_frexp(inf) fraction", f, huge);
    check_int("tavo_frexp(inf) exponent", e, 0);

    check("tavo_ldexp(0.75, 2)", tavo_ldexp(0.75, 2), 3.0);
    check("tavo_ldexp(0.5, 1024)", tavo_ldexp(0.5, 1024), huge);
    f = tavo_ldexp(0.0, 1024);
    if (f == f) {
        char g[TAVO_REF_HEX_SIZE];
        printf("FAIL tavo_ldexp(0, 1024): got %s, want NaN\n", tavo_ref_hex(g, &f));
        ++failures;
    }

    /* Every direction the C library names (with no FE_ macro at all, as on
       newlib, the one it starts in, never set). */
    n = tavo_probe_directions(directions);
    for (i = 0; i < n; ++i) {
        if (!directions[i].accepted || !tavo_probe_set(&directions[i])) {
            printf("rounding %s: refused by fesetround, not checked\n", directions[i].name);
            continue;
        }
        check_calls(&directions[i]);
        tavo_probe_set_nearest();
    }

    if (failures == 0) printf("C API: all checks passed\n");
    return failures == 0 ? 0 : 1;
}
