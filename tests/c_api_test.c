/* The C API, from C: the header compiles as C99, the names link
   undecorated, and a few results that C callers depend on hold. */
#include "sys/ldfrexp.h"

#include <math.h>
#include <stdio.h>

static int failures = 0;

static void check(const char *what, double got, double want) {
    if (!(got == want)) {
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
        printf("FAIL tavo_ldexp(0, 1024): got %a, want NaN\n", f);
        ++failures;
    }

    if (failures == 0) printf("C API: all checks passed\n");
    return failures == 0 ? 0 : 1;
}
