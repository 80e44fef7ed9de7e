// SPDX-License-Identifier: MIT
// The inputs every benchmark times: 1024 finite nonzero doubles with a
// uniformly drawn binary exponent, from the subnormals to the largest
// binade, both signs, and powers from -1100 to 1100, the same in every run.
#ifndef TAVO_BENCH_INPUTS_H
#define TAVO_BENCH_INPUTS_H

#include <cstddef>
#include <vector>

constexpr std::size_t n_inputs = 1024;

struct Inputs {
    std::vector<double> x;
    std::vector<int> e;
};
const Inputs& bench_inputs();

#endif
