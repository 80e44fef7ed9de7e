/* SPDX-License-Identifier: MIT */
/* Calls the user's library, which calls tavo's static one inside it. */
#include <stdio.h>

int user_exponent(double x);

int main(void) {
    static const struct {
        double x;
        int e;
    } cases[] = {{3.0, 2}, {0x1p-1074, -1073}, {-0x1.fffffffffffffp1023, 1024}};
    int failures = 0;
    size_t i;
    for (i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const int e = user_exponent(cases[i].x);
        if (e != cases[i].e) {
            printf("FAIL user_exponent(%a): got %d, want %d\n", cases[i].x, e, cases[i].e);
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
