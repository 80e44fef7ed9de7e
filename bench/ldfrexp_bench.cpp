// SPDX-License-Identifier: MIT
// tavo_frexp and tavo_ldexp per call, against the floor of their design
// (the same pow/log/ceil step with nothing around it, behind one call) and
// against std::frexp and std::ldexp.  Inputs spread over the whole exponent
// range, both signs.  Repetitions run interleaved in random order, and the
// table at the end gives medians and ratios.
//
//   ldfrexp_bench [google benchmark options]

#include <tavo/sys/ldfrexp.h>

#include <benchmark/benchmark.h>

#include <cfenv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "floors.h"
#include "inputs.h"

#if defined(__SSE__) || defined(_M_X64)
#include <xmmintrin.h>
#define TAVO_BENCH_FLUSH 1
#endif

namespace {

const Inputs& inputs() { return bench_inputs(); }

// The time per call, in seconds, which the console shows with its unit
// (12.8ns).
void per_call(benchmark::State& state) {
    state.counters["per_call"] = benchmark::Counter(
        static_cast<double>(n_inputs),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One pass over the inputs.
template <class Split>
void split_all(Split split) {
    const auto& in = inputs();
    for (std::size_t i = 0; i < n_inputs; ++i) {
        int e;
        benchmark::DoNotOptimize(split(in.x[i], &e));
        benchmark::DoNotOptimize(e);
    }
}

template <class Scale>
void scale_all(Scale scale) {
    const auto& in = inputs();
    for (std::size_t i = 0; i < n_inputs; ++i) benchmark::DoNotOptimize(scale(in.x[i], in.e[i]));
}

template <class Split>
void split_bench(benchmark::State& state, Split split) {
    for (auto _ : state) split_all(split);
    per_call(state);
}

template <class Scale>
void scale_bench(benchmark::State& state, Scale scale) {
    for (auto _ : state) scale_all(scale);
    per_call(state);
}

// The time of pass a over the time of pass b, the two alternating within
// each iteration (and their order alternating between iterations), so that
// the drift of the machine's speed falls on both alike.
template <class Pass>
std::chrono::steady_clock::duration timed(Pass pass) {
    const auto start = std::chrono::steady_clock::now();
    pass();
    return std::chrono::steady_clock::now() - start;
}

template <class A, class B>
void ratio_bench(benchmark::State& state, A a, B b) {
    std::chrono::steady_clock::duration ta{}, tb{};
    bool a_first = true;
    for (auto _ : state) {
        if (a_first) {
            ta += timed(a);
            tb += timed(b);
        } else {
            tb += timed(b);
            ta += timed(a);
        }
        a_first = !a_first;
    }
    state.counters["ratio"] = std::chrono::duration<double>(ta) / std::chrono::duration<double>(tb);
}

// The calls measured, each named once.
constexpr auto frexp_tavo = [](double x, int* e) { return tavo_frexp(x, e); };
constexpr auto frexp_floor = [](double x, int* e) { return floor_frexp(x, e); };
constexpr auto frexp_std = [](double x, int* e) { return std::frexp(x, e); };
constexpr auto ldexp_tavo = [](double x, int e) { return tavo_ldexp(x, e); };
constexpr auto ldexp_floor = [](double x, int e) { return floor_ldexp(x, e); };
constexpr auto ldexp_std = [](double x, int e) { return std::ldexp(x, e); };

void BM_frexp_tavo(benchmark::State& s) { split_bench(s, frexp_tavo); }
void BM_frexp_floor(benchmark::State& s) { split_bench(s, frexp_floor); }
void BM_frexp_std(benchmark::State& s) { split_bench(s, frexp_std); }
void BM_ldexp_tavo(benchmark::State& s) { scale_bench(s, ldexp_tavo); }
void BM_ldexp_floor(benchmark::State& s) { scale_bench(s, ldexp_floor); }
void BM_ldexp_std(benchmark::State& s) { scale_bench(s, ldexp_std); }

// With the caller rounding upward, every call takes the switch to nearest
// and back.
template <class Bench>
void upward(benchmark::State& s, Bench bench) {
    std::fesetround(FE_UPWARD);
    bench(s);
    std::fesetround(FE_TONEAREST);
}
void BM_frexp_tavo_upward(benchmark::State& s) { upward(s, BM_frexp_tavo); }
void BM_ldexp_tavo_upward(benchmark::State& s) { upward(s, BM_ldexp_tavo); }

#if defined(TAVO_BENCH_FLUSH)
// With the caller's MXCSR set to flush-to-zero and denormals-are-zero, as a
// program linked with -ffast-math starts: to nearest, so only the calls
// with a subnormal factor (e below -1022) or a subnormal x leave the common
// path.
template <class Bench>
void flushing(benchmark::State& s, Bench bench) {
    const unsigned csr = _mm_getcsr();
    _mm_setcsr(csr | 0x8040u);
    bench(s);
    _mm_setcsr(csr);
}
void BM_frexp_tavo_flush(benchmark::State& s) { flushing(s, BM_frexp_tavo); }
void BM_ldexp_tavo_flush(benchmark::State& s) { flushing(s, BM_ldexp_tavo); }
BENCHMARK(BM_frexp_tavo_flush);
BENCHMARK(BM_ldexp_tavo_flush);
#endif

void BM_frexp_tavo_over_floor(benchmark::State& s) {
    ratio_bench(
        s, [] { split_all(frexp_tavo); }, [] { split_all(frexp_floor); });
}
void BM_ldexp_tavo_over_floor(benchmark::State& s) {
    ratio_bench(
        s, [] { scale_all(ldexp_tavo); }, [] { scale_all(ldexp_floor); });
}

BENCHMARK(BM_frexp_tavo);
BENCHMARK(BM_frexp_floor);
BENCHMARK(BM_frexp_std);
BENCHMARK(BM_ldexp_tavo);
BENCHMARK(BM_ldexp_floor);
BENCHMARK(BM_ldexp_std);
BENCHMARK(BM_frexp_tavo_upward);
BENCHMARK(BM_ldexp_tavo_upward);
BENCHMARK(BM_frexp_tavo_over_floor);
BENCHMARK(BM_ldexp_tavo_over_floor);

// The console report, plus the medians kept for the table: per_call in ns,
// and the ratios.
class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Aggregate || r.aggregate_name != "median") continue;
            const auto t = r.counters.find("per_call");
            if (t != r.counters.end()) medians[r.run_name.function_name] = t->second.value * 1e9;
            const auto q = r.counters.find("ratio");
            if (q != r.counters.end()) medians[r.run_name.function_name] = q->second.value;
        }
    }

    // "vs floor" for tavo's routines is the median of the paired ratios;
    // the other ratios divide medians of separate runs.
    void PrintTable() const {
        std::printf(
            "\n| routine | ns per call (median) | vs floor | vs std |\n|---|---|---|---|\n");
        for (const char* op : {"frexp", "ldexp"}) {
            const std::string base = std::string("BM_") + op;
            const auto t = medians.find(base + "_tavo");
            const auto f = medians.find(base + "_floor");
            const auto s = medians.find(base + "_std");
            const auto r = medians.find(base + "_tavo_over_floor");
            const auto u = medians.find(base + "_tavo_upward");
            if (t == medians.end() || f == medians.end() || s == medians.end() ||
                r == medians.end() || u == medians.end())
                continue;
            std::printf("| tavo_%s | %.2f | %.3f | %.2f |\n", op, t->second, r->second,
                        t->second / s->second);
            std::printf("| tavo_%s, caller rounding upward | %.2f | %.3f | %.2f |\n", op, u->second,
                        u->second / f->second, u->second / s->second);
            const auto z = medians.find(base + "_tavo_flush");
            if (z != medians.end())
                std::printf("| tavo_%s, caller with FTZ and DAZ | %.2f | %.3f | %.2f |\n", op,
                            z->second, z->second / f->second, z->second / s->second);
            std::printf("| floor (pow%s, one call) | %.2f | 1 | %.2f |\n",
                        std::strcmp(op, "frexp") == 0 ? ", log, ceil" : "", f->second,
                        f->second / s->second);
            std::printf("| std::%s | %.2f | %.3f | 1 |\n", op, s->second, s->second / f->second);
        }
    }

private:
    std::map<std::string, double> medians;
};

}  // namespace

int main(int argc, char** argv) {
    // Unless told otherwise: 40 repetitions, interleaved in random order so
    // that drift in the machine's speed spreads over all of them, and only
    // their aggregates shown.
    std::vector<char*> args(argv, argv + argc);
    std::vector<std::string> defaults = {
        "--benchmark_repetitions=40", "--benchmark_enable_random_interleaving=true",
        "--benchmark_report_aggregates_only=true", "--benchmark_min_time=0.1"};
    for (auto& d : defaults) {
        const std::string key = d.substr(0, d.find('='));
        bool given = false;
        for (int i = 1; i < argc; ++i)
            given = given || std::strncmp(argv[i], key.c_str(), key.size()) == 0;
        if (!given) args.insert(args.begin() + 1, d.data());
    }
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintTable();
    benchmark::Shutdown();
    return 0;
}
