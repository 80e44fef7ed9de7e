// SPDX-License-Identifier: MIT
// tavo_frexp and tavo_ldexp against their floors (bench/floors.h) and the
// C library's frexp and ldexp, with nothing but the C++ library: the
// harness for the targets where Google Benchmark is not at hand (i686,
// mingw-w64 under wine) and for the ratios that the table gives.
//
//   ldfrexp_ratios [ROUNDS]          (default 41)
//
// Each pair of calls is timed in alternating passes over the same 1024
// inputs, the order of the two flipping from one pass to the next, for
// about 20 ms a round; the pairs run in a fresh random order every round.
// For each pair it prints the time per call of both (median over rounds)
// and the ratio of their times, min / median / max over rounds, and a line
// "ratio NAME MEDIAN" for bench/ratios.sh, which runs several processes.

#include <tavo/sys/ldfrexp.h>

#include <algorithm>
#include <cfenv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "floors.h"
#include "inputs.h"

namespace {

const Inputs& inputs = bench_inputs();

// Every result is summed into a volatile, so that no call can be dropped.
volatile double sink;

using Split = double (*)(double, int*);
using Scale = double (*)(double, int);

double std_frexp(double x, int* e) { return std::frexp(x, e); }
double std_ldexp(double x, int e) { return std::ldexp(x, e); }

// One pass over the inputs, in seconds.
double split_pass(const Split split) {
    const auto start = std::chrono::steady_clock::now();
    double s = 0;
    int t = 0;
    for (std::size_t i = 0; i < n_inputs; ++i) {
        int e;
        s += split(inputs.x[i], &e);
        t += e;
    }
    const auto stop = std::chrono::steady_clock::now();
    sink = s + t;
    return std::chrono::duration<double>(stop - start).count();
}
double scale_pass(const Scale scale) {
    const auto start = std::chrono::steady_clock::now();
    double s = 0;
    for (std::size_t i = 0; i < n_inputs; ++i) s += scale(inputs.x[i], inputs.e[i]);
    const auto stop = std::chrono::steady_clock::now();
    sink = s;
    return std::chrono::duration<double>(stop - start).count();
}

// A pair: the call measured (a) and what it is measured against (b), in
// the caller's direction named.
struct Pair {
    const char* name;
    const char* a_name;
    const char* b_name;
    int direction;
    Split split_a, split_b;
    Scale scale_a, scale_b;
    std::vector<double> ratio{}, ns_a{}, ns_b{};

    double pass(const bool a) const {
        if (split_a) return split_pass(a ? split_a : split_b);
        return scale_pass(a ? scale_a : scale_b);
    }
    // One round: passes alternating until both have had about 10 ms.
    void round() {
        std::fesetround(direction);
        double ta = 0, tb = 0;
        long passes = 0;
        bool a_first = (ratio.size() % 2) == 0;
        while (ta + tb < 0.02 || passes < 8) {
            if (a_first) {
                ta += pass(true);
                tb += pass(false);
            } else {
                tb += pass(false);
                ta += pass(true);
            }
            a_first = !a_first;
            ++passes;
        }
        std::fesetround(FE_TONEAREST);
        ratio.push_back(ta / tb);
        ns_a.push_back(ta / static_cast<double>(passes * n_inputs) * 1e9);
        ns_b.push_back(tb / static_cast<double>(passes * n_inputs) * 1e9);
    }
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 41;
    if (rounds < 1) {
        std::fprintf(stderr, "usage: ldfrexp_ratios [ROUNDS]\n");
        return 2;
    }
    std::vector<Pair> pairs = {
        {"frexp", "tavo_frexp", "floor", FE_TONEAREST, tavo_frexp, floor_frexp, nullptr, nullptr},
        {"ldexp", "tavo_ldexp", "floor", FE_TONEAREST, nullptr, nullptr, tavo_ldexp, floor_ldexp},
        {"frexp_upward", "tavo_frexp upward", "floor+switch upward", FE_UPWARD, tavo_frexp,
         floor_frexp_switched, nullptr, nullptr},
        {"ldexp_upward", "tavo_ldexp upward", "floor+switch upward", FE_UPWARD, nullptr, nullptr,
         tavo_ldexp, floor_ldexp_switched},
        {"frexp_switch", "floor+switch", "floor", FE_TONEAREST, floor_frexp_switched, floor_frexp,
         nullptr, nullptr},
        {"ldexp_switch", "floor+switch", "floor", FE_TONEAREST, nullptr, nullptr,
         floor_ldexp_switched, floor_ldexp},
        {"frexp_std", "tavo_frexp", "std::frexp", FE_TONEAREST, tavo_frexp, std_frexp, nullptr,
         nullptr},
        {"ldexp_std", "tavo_ldexp", "std::ldexp", FE_TONEAREST, nullptr, nullptr, tavo_ldexp,
         std_ldexp},
    };
    std::mt19937 rng(std::random_device{}());
    std::vector<std::size_t> order(pairs.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    for (int r = 0; r < rounds; ++r) {
        std::shuffle(order.begin(), order.end(), rng);
        for (const std::size_t i : order) pairs[i].round();
    }
    std::printf("switch: %s; %d rounds\n\n", floor_switch_name(), rounds);
    std::printf(
        "| a | b | a ns | b ns | a/b min | median | max |\n|---|---|---|---|---|---|---|\n");
    for (const Pair& p : pairs) {
        const auto mm = std::minmax_element(p.ratio.begin(), p.ratio.end());
        std::printf("| %s | %s | %.2f | %.2f | %.3f | %.3f | %.3f |\n", p.a_name, p.b_name,
                    median(p.ns_a), median(p.ns_b), *mm.first, median(p.ratio), *mm.second);
    }
    std::printf("\n");
    for (const Pair& p : pairs) {
        std::printf("ratio %s %.4f\n", p.name, median(p.ratio));
        std::printf("ns %s %.3f\n", p.name, median(p.ns_a));
    }
    return 0;
}
