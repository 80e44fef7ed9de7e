/* SPDX-License-Identifier: MIT */
/* Both routines once each, from C, with nothing but tavo linked. */
#include <stdio.h>

#include <tavo/sys/ldfrexp.h>

int main(void) {
    int e = 0;
    const double f = tavo_frexp(0x1p-1074, &e);
    const double x = tavo_ldexp(0x1.8p-1020, -52);
    if (f != 0.5 || e != -1073 || x != 0x1.8p-1072) {
        printf("FAIL: tavo_frexp(0x1p-1074) = %a * 2^%d, tavo_ldexp(0x1.8p-1020, -52) = %a\n", f, e,
               x);
        return 1;
    }
    printf("Meson consumer: all checks passed\n");
    return 0;
}
