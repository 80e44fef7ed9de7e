// SPDX-License-Identifier: MIT
#include "inputs.h"

#include <cmath>
#include <random>

// Draws the inputs on the first call, from a fixed seed, and returns the same vectors ever after,
// so compared passes time identical work.
const Inputs& bench_inputs() {
    static const Inputs in = [] {
        Inputs r;
        std::mt19937_64 rng(42);
        std::uniform_int_distribution<int> binade(-1074, 1023);
        std::uniform_real_distribution<double> significand(1.0, 2.0);
        // Reaches past both ends: 2^1100 overflows to infinity, 2^-1100 underflows to zero.
        std::uniform_int_distribution<int> power(-1100, 1100);
        for (std::size_t i = 0; i < n_inputs; ++i) {
            double v = std::ldexp(significand(rng), binade(rng));
            if (v == 0.0) v = 0x1p-1074;
            r.x.push_back(i % 2 ? -v : v);
            r.e.push_back(power(rng));
        }
        return r;
    }();
    return in;
}
