/* SPDX-License-Identifier: MIT */
/* A program compiled without fast-math but linked with -ffast-math, as a
   consumer may be: the toolchain's start-up code then turns flush-to-zero on
   for the whole process before main.  The program first shows that it is
   on (a subnormal product comes out as zero), then checks a table of
   answers, bit for bit, each of which is a normal double, an infinity or a
   zero, and that the control register comes back from each call.  Where
   the code set a flush control that does nothing to the arithmetic here
   (SPARC's NS under qemu-sparc64), the same table is checked, with the
   control left on.  Where it turned nothing on, or turned on a control
   that fp_registers.h does not cover (Alpha's), it says so and exits with
   77, which ctest counts as skipped. */
#include <tavo/sys/ldfrexp.h>

#include <float.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "fp_registers.h"
#include "ieee_reference.h"

static int failures = 0;

/* tavo_ldexp(x, n) when op is 'l'; tavo_frexp(x) when it is 'f'. */
struct row {
    char op;
    const char *what;
    double x;
    int n;
    double want;
    int want_e;
};
static const struct row rows[] = {
    /* Products of a subnormal factor 2^e, and of an infinite x by one. */
    {'l', "tavo_ldexp(0x1p1000, -1074)", 0x1p1000, -1074, 0x1p-74, 0},
    {'l', "tavo_ldexp(DBL_MAX, -1023)", DBL_MAX, -1023, 0x1.fffffffffffffp+0, 0},
    {'l', "tavo_ldexp(-0x1p600, -1050)", -0x1p600, -1050, -0x1p-450, 0},
    {'l', "tavo_ldexp(inf, -1074)", HUGE_VAL, -1074, HUGE_VAL, 0},
    {'l', "tavo_ldexp(-inf, -1023)", -HUGE_VAL, -1023, -HUGE_VAL, 0},
    {'l', "tavo_ldexp(0x1p1023, -1074)", 0x1p1023, -1074, 0x1p-51, 0},
    {'l', "tavo_ldexp(0x1.8p-1000, -22)", 0x1.8p-1000, -22, 0x1.8p-1022, 0},
    {'l', "tavo_ldexp(1, -1022)", 1.0, -1022, 0x1p-1022, 0},
    {'l', "tavo_ldexp(0.75, 2)", 0.75, 2, 3.0, 0},
    {'l', "tavo_ldexp(1, 1023)", 1.0, 1023, 0x1p1023, 0},
    {'l', "tavo_ldexp(0.5, 1024)", 0.5, 1024, HUGE_VAL, 0},
    {'l', "tavo_ldexp(3, -1075)", 3.0, -1075, 0.0, 0},
    {'f', "tavo_frexp(0.1)", 0.1, 0, 0x1.999999999999ap-1, -3},
    {'f', "tavo_frexp(DBL_MAX)", DBL_MAX, 0, 0x1.fffffffffffffp-1, 1024},
    {'f', "tavo_frexp(0x1p-1022)", 0x1p-1022, 0, 0.5, -1021},
    {'f', "tavo_frexp(-0x1.8p-1000)", -0x1.8p-1000, 0, -0.75, -999},
    {'f', "tavo_frexp(inf)", HUGE_VAL, 0, HUGE_VAL, 0},
    {'f', "tavo_frexp(-0)", -0.0, 0, 0.0, 0},
};

/* Makes the row's call and checks its answer bit for bit (a flushing
   comparison would take a subnormal for zero), and that the control
   register comes back. */
static void check(const struct row *r) {
    const uint64_t before = tavo_fpreg_control();
    volatile double got;
    double value;
    int e = 0;
    uint64_t after;
    if (r->op == 'l') {
        got = tavo_ldexp(r->x, r->n);
    } else {
        got = tavo_frexp(r->x, &e);
    }
    after = tavo_fpreg_control();
    value = got;
    if (memcmp(&value, &r->want, sizeof value) != 0 || e != r->want_e) {
        char g[TAVO_REF_HEX_SIZE], w[TAVO_REF_HEX_SIZE];
        printf("FAIL %s: got %s", r->what, tavo_ref_hex(g, &value));
        if (r->op == 'f') printf(" exp %d", e);
        printf(", want %s", tavo_ref_hex(w, &r->want));
        if (r->op == 'f') printf(" exp %d", r->want_e);
        printf("\n");
        ++failures;
    }
    if (!tavo_fpreg_control_kept(before, after)) {
        printf("FAIL %s: %s %#llx became %#llx\n", r->what, tavo_fpreg_control_name(),
               (unsigned long long)before, (unsigned long long)after);
        ++failures;
    }
}

int main(void) {
    volatile double smallest_normal = 0x1p-1022, half = 0.5;
    volatile double product = smallest_normal * half;
    const double flushed = product;
    const int operands_flushed = tavo_fpreg_flushes_operands();
    const uint64_t flush_set =
        tavo_fpreg_control() &
        tavo_fpreg_flush_bits(TAVO_FPREG_FTZ | TAVO_FPREG_DAZ | TAVO_FPREG_FZ);
    char buf[TAVO_REF_HEX_SIZE];
    size_t i;
    if (!tavo_fpreg_flushes_results() && flush_set == 0) {
        printf("skipped: the fast-math start-up code left subnormals on (0x1p-1022 * 0.5 = %s)\n",
               tavo_ref_hex(buf, &flushed));
        return 77;
    }
    if (!tavo_fpreg_flushes_results()) {
        printf(
            "the fast-math start-up code set %s's flush control %#llx, under which 0x1p-1022 *"
            " 0.5 = %s here: the answers must be exact\n",
            tavo_fpreg_control_name(), (unsigned long long)flush_set, tavo_ref_hex(buf, &flushed));
    } else if (tavo_fpreg_flush_controls() == 0) {
        printf(
            "skipped: the fast-math start-up code turned flush-to-zero on (0x1p-1022 * 0.5 = %s),"
            " through a control that fp_registers.h does not know here\n",
            tavo_ref_hex(buf, &flushed));
        return 77;
    } else {
        printf("flush-to-zero is on: 0x1p-1022 * 0.5 = %s; subnormal operands %s; %s %#llx\n",
               tavo_ref_hex(buf, &flushed), operands_flushed ? "count as zero" : "kept",
               tavo_fpreg_control_name(), (unsigned long long)tavo_fpreg_control());
    }
    for (i = 0; i < sizeof rows / sizeof rows[0]; ++i) check(&rows[i]);
    /* A subnormal x: exact where subnormal operands are kept, and +0 with
       exponent 0 where they count as zero. */
    {
        const struct row subnormal = {
            'f', "tavo_frexp(0x1p-1074)",      0x1p-1074,
            0,   operands_flushed ? 0.0 : 0.5, operands_flushed ? 0 : -1073};
        check(&subnormal);
    }
    printf("%d failures\n", failures);
    return failures == 0 ? 0 : 1;
}
