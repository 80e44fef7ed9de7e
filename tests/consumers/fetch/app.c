/* SPDX-License-Identifier: MIT */
#include <stdio.h>

#include "mylib.h"

int main(void) {
    /* The smallest subnormal is 0.5 * 2^-1073, the fraction being at least 0.5 and below 1, hence
       -1073 and not -1074. */
    const int e = mylib_exponent(0x1p-1074);
    if (e != -1073) {
        printf("FAIL: mylib_exponent(0x1p-1074) = %d, want -1073\n", e);
        return 1;
    }
    printf("FetchContent consumer: mylib works\n");
    return 0;
}
