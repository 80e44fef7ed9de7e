/* SPDX-License-Identifier: MIT */
#include "mylib.h"

#include <tavo/sys/ldfrexp.h>

/* The fraction is dropped: 8.0, split as 0.5 * 2^4, gives 4. */
int mylib_exponent(double x) {
    int e = 0;
    (void)tavo_frexp(x, &e);
    return e;
}
