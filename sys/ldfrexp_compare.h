// SPDX-License-Identifier: MIT
// tavo ldfrexp, private: the quiet comparisons.  Included by ldfrexp.cpp
// alone.
//
// Comparisons that a NaN may reach are the quiet ones, which raise no
// FE_INVALID for a quiet NaN (the plain <= and >= signal on any NaN).  GCC
// and clang have them as builtins; std::islessequal is a function of the C++
// library, with its default visibility, which a shared library built without
// inlining (clang at -O0) would export.
//   On RISC-V, clang lowers the builtins to a bare fle.d, which signals on
// any NaN, wherever it does not support strict floating point (GCC
// brackets the same instruction with frflags and fsflags).  There the
// comparison is written out: feq.d, which is quiet, tells a NaN first, and
// fle.d runs only on two numbers.

#ifndef TAVO_SYS_LDFREXP_COMPARE_H
#define TAVO_SYS_LDFREXP_COMPARE_H

#include <cmath>

namespace {

#if defined(__clang__) && defined(__riscv) && defined(__riscv_d)
inline bool quiet_less_equal(const double a, const double b) {
    long r;
    __asm__(
        "feq.d %0, %1, %1\n\t"
        "beqz %0, 1f\n\t"
        "feq.d %0, %2, %2\n\t"
        "beqz %0, 1f\n\t"
        "fle.d %0, %1, %2\n"
        "1:"
        : "=&r"(r)
        : "f"(a), "f"(b));
    return r != 0;
}
inline bool quiet_greater_equal(const double a, const double b) { return quiet_less_equal(b, a); }
#elif defined(__GNUC__) || defined(__clang__)
inline bool quiet_less_equal(const double a, const double b) { return __builtin_islessequal(a, b); }
inline bool quiet_greater_equal(const double a, const double b) {
    return __builtin_isgreaterequal(a, b);
}
#else
inline bool quiet_less_equal(const double a, const double b) { return std::islessequal(a, b); }
inline bool quiet_greater_equal(const double a, const double b) {
    return std::isgreaterequal(a, b);
}
#endif

}  // namespace

#endif  // TAVO_SYS_LDFREXP_COMPARE_H
