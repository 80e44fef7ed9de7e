// SPDX-License-Identifier: MIT
#include "floors.h"

#include <cmath>

// Compiled with the library's own floating-point options, so that pow and
// log stay the calls they are in the library.

__attribute__((noinline)) double floor_frexp(double x) {
    return std::pow(2.0,
                    -static_cast<int>(std::ceil(std::log(std::fabs(x)) / 0.6931471805599453))) *
           x;
}

__attribute__((noinline)) double floor_ldexp(double x, int e) { return std::pow(2.0, e) * x; }
