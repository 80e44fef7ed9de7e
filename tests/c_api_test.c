/* SPDX-License-Identifier: MIT */
/* The C API, from C: the header compiles as C99, the names link
   undecorated, and a few results that C callers depend on hold. */
#include <tavo/sys/ldfrexp.h>

#include <fenv.h>
#include <float.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

static int failures = 0;

/* Bit for bit: where flush-to-zero has been turned on, a comparison treats
   a subnormal as zero, and a zero would pass for one. */
static void check(const char *what, double got, double want) {
    if (memcmp(&got, &want, sizeof got) != 0) {
        printf("FAIL %s: got %a, want %a\n", what, got, want);
        ++failures;
    }
}

static void check_int(const char *what, int got, int want) {
    if (got != want) {
        printf("FAIL %s: got %d, want %d\n", what, got, want);
        ++failures;
    }
}

/* Which way the arithmetic rounds once a direction is set: on software
   floating point fesetround may accept a direction that no operation
   follows.  The sums go through volatiles, so that they are made at run
   time, in the direction in effect, and rounded to double. */
enum rounding { NEAREST, UPWARD, DOWNWARD, TOWARD_ZERO };
static const char *const rounding_names[] = {"to nearest", "upward", "downward", "toward zero"};

static enum rounding arithmetic_rounding(void) {
    volatile double one = 1.0, minus_one = -1.0, tiny = 0x1p-60;
    volatile double up = one + tiny;
    volatile double down = one - tiny;
    volatile double negative_down = minus_one - tiny;
    if (up > 1.0) return UPWARD;
    if (down < 1.0) return negative_down < -1.0 ? DOWNWARD : TOWARD_ZERO;
    return NEAREST;
}

/* Products that are not doubles, each rounded as the arithmetic rounds:
   the answer for each of the four ways, in the order of enum rounding. */
struct inexact {
    const char *what;
    double x;
    int n;
    double want[4];
};
static const struct inexact inexact_products[] = {
    {"tavo_ldexp(0x1.8p-1073, -1)", 0x1.8p-1073, -1, {0x1p-1073, 0x1p-1073, 0x1p-1074, 0x1p-1074}},
    {"tavo_ldexp(-0x1.8p-1073, -1)", -0x1.8p-1073, -1,
     {-0x1p-1073, -0x1p-1074, -0x1p-1073, -0x1p-1074}},
    {"tavo_ldexp(1 + 2^-52, -1074)", 0x1.0000000000001p0, -1074,
     {0x1p-1074, 0x1p-1073, 0x1p-1074, 0x1p-1074}},
    {"tavo_ldexp(0x1p1023, 1)", 0x1p1023, 1, {HUGE_VAL, HUGE_VAL, DBL_MAX, DBL_MAX}},
    {"tavo_ldexp(-0x1p1023, 1)", -0x1p1023, 1, {-HUGE_VAL, -DBL_MAX, -HUGE_VAL, -DBL_MAX}},
};

/* In each rounding direction that fesetround accepts: the exact answers,
   which are the same in all of them, the inexact products, rounded as the
   arithmetic then rounds (to nearest where a direction is accepted but
   ignored), and the direction left as it was.  Upward, tavo_frexp(inf)
   once never returned. */
static void check_direction(const char *name, int mode) {
    const double huge = HUGE_VAL;
    int e = 99;
    int set;
    double f;
    enum rounding rounds;
    size_t i;
    if (fesetround(mode) != 0) {
        printf("rounding %s: refused by fesetround, not checked\n", name);
        return;
    }
    set = fegetround();
    rounds = arithmetic_rounding();
    printf("rounding %s: the arithmetic rounds %s\n", name, rounding_names[rounds]);
    for (i = 0; i < sizeof inexact_products / sizeof inexact_products[0]; ++i) {
        const struct inexact *p = &inexact_products[i];
        check(p->what, tavo_ldexp(p->x, p->n), p->want[rounds]);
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
    fesetround(FE_TONEAREST);
}

int main(void) {
    int e = 99;
    const double huge = HUGE_VAL;
    double f;
    volatile double tiny = 0x1p-1074, smallest_normal = 0x1p-1022, half = 0.5;
    volatile double sum = tiny + tiny;
    volatile double halved = smallest_normal * half;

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
    check("tavo_ldexp(0x1.8p-1073, -1)", tavo_ldexp(0x1.8p-1073, -1), 0x1p-1073);
    check("tavo_ldexp(0.5, 1024)", tavo_ldexp(0.5, 1024), huge);
    check("tavo_ldexp(3, -1075)", tavo_ldexp(3.0, -1075), 0.0);
    f = tavo_ldexp(0.0, 1024);
    if (f == f) {
        printf("FAIL tavo_ldexp(0, 1024): got %a, want NaN\n", f);
        ++failures;
    }

    check_direction("to nearest", FE_TONEAREST);
#ifdef FE_UPWARD
    check_direction("upward", FE_UPWARD);
#endif
#ifdef FE_DOWNWARD
    check_direction("downward", FE_DOWNWARD);
#endif
#ifdef FE_TOWARDZERO
    check_direction("toward zero", FE_TOWARDZERO);
#endif

    if (failures == 0) printf("C API: all checks passed\n");
    return failures == 0 ? 0 : 1;
}
