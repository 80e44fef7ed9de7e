// SPDX-License-Identifier: MIT
// An installed tavo from C++: the header, the C linkage and two results.
#include <tavo/sys/ldfrexp.h>

#include <cstdio>

int main() {
    int e = 0;
    const double f = tavo_frexp(-3.0, &e);
    const double back = tavo_ldexp(f, e);
    if (f != -0.75 || e != 2 || back != -3.0) {
        std::printf("FAIL: tavo_frexp(-3) = %a * 2^%d, tavo_ldexp gives %a\n", f, e, back);
        return 1;
    }
    std::printf("C++ consumer: all checks passed\n");
    return 0;
}
