// SPDX-License-Identifier: MIT
// An installed tavo from C++: the header, the C linkage, two results, and
// the version in the header against the package's and the pkg-config
// file's (TAVO_PACKAGE_VERSION, TAVO_PC_VERSION; the latter empty when not
// looked up).
#include <tavo/sys/ldfrexp.h>

#include <cstdio>
#include <cstring>

#define TAVO_STR2(x) #x
#define TAVO_STR(x) TAVO_STR2(x)

int main() {
    int status = 0;
    int e = 0;
    const double f = tavo_frexp(-3.0, &e);
    const double back = tavo_ldexp(f, e);
    if (f != -0.75 || e != 2 || back != -3.0) {
        std::printf("FAIL: tavo_frexp(-3) = %a * 2^%d, tavo_ldexp gives %a\n", f, e, back);
        status = 1;
    }
    const char header[] = TAVO_STR(TAVO_LDFREXP_VERSION_MAJOR) "." TAVO_STR(
        TAVO_LDFREXP_VERSION_MINOR) "." TAVO_STR(TAVO_LDFREXP_VERSION_PATCH);
    const char* const package = TAVO_PACKAGE_VERSION;
    const char* const pc = TAVO_PC_VERSION;
    if (std::strcmp(header, package) != 0 || (*pc != '\0' && std::strcmp(header, pc) != 0)) {
        std::printf("FAIL: versions differ: header %s, CMake package %s, pkg-config file '%s'\n",
                    header, package, pc);
        status = 1;
    }
    if (status == 0) std::printf("C++ consumer: all checks passed (version %s)\n", header);
    return status;
}
