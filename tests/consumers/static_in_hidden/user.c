/* SPDX-License-Identifier: MIT */
/* The user's library: one exported function, built on tavo_frexp. */
#include <tavo/sys/ldfrexp.h>

__attribute__((visibility("default"))) int user_exponent(double x);

int user_exponent(double x) {
    int e = 0;
    (void)tavo_frexp(x, &e);
    return e;
}
