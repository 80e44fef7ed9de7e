/* SPDX-License-Identifier: MIT */
/* The C API, from C: the header compiles as C99, the names link
   undecorated, and a few results that C callers depend on hold.  Doubles
   are printed with the reference's tavo_ref_hex, since not every C
   library's printf has %a. */
#include <tavo/sys/ldfrexp.h>

#include <fenv.h>
#include <math.h>
#include <stdio.h>

#include "ieee_reference.h"

static int failures = 0;

static void check(const char *what, double got, double want) {
    if (!(got == want)) {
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

/* The same answers in each rounding direction that fesetround accepts (these
   answers are exact, so they hold whether or not the arithmetic follows the
   direction), and the direction left as it was.  Upward, tavo_frexp(inf)
   once never returned. */
static void check_calls(const char *name) {
    const double huge = HUGE_VAL;
    const int set = fegetround();
    int e = 99;
    double f;
    printf("rounding %s\n", name);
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

#ifdef FE_TONEAREST
static void check_direction(const char *name, int mode) {
    if (fesetround(mode) != 0) {
        printf("rounding %s: refused by fesetround, not checked\n", name);
        return;
    }
    check_calls(name);
    fesetround(FE_TONEAREST);
}
#endif

int main(void) {
    int e = 99;
    const double huge = HUGE_VAL;
    double f;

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
        char g[TAVO_REF_HEX_SIZE];
        printf("FAIL tavo_ldexp(0, 1024): got %s, want NaN\n", tavo_ref_hex(g, &f));
        ++failures;
    }

#ifdef FE_TONEAREST
    check_direction("to nearest", FE_TONEAREST);
#else
    /* No FE_ macro at all (newlib): the one direction, as the program starts. */
    check_calls("to nearest, never set: this C library defines no FE_ macro");
#endif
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
