// SPDX-License-Identifier: MIT
// The long sweep: both routines against the field-decoding reference for
// every value of a double's high 32 bits, each with a few low words, in
// every rounding direction the arithmetic follows here.
//
//   ldfrexp_sweep [FIRST LAST]
//
// sweeps the high words FIRST ... LAST (default 0 ... 0xffffffff, all of
// them).  For each x it checks tavo_frexp(x), and tavo_ldexp(x, e) for three
// powers: one from a cycle over -1100 ... 1100, one that takes the product
// to the subnormals or below (where it rounds), one that takes it to the
// top binade or past it (where it overflows); and that the caller's
// direction is in effect after each call.  The work is shared among
// threads, as many as the CPUs this process may run on, or
// TAVO_SWEEP_THREADS.  Prints the first failures and exits non-zero if there
// are any.

#include <tavo/sys/ldfrexp.h>

#include <atomic>
#include <cfenv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>
#if defined(__linux__)
#include <sched.h>
#endif

#include "ieee_reference.h"
#include "platform_probe.h"

namespace {

constexpr std::uint32_t low_words[] = {0x00000000u, 0x00000001u, 0x80000000u, 0xffffffffu};
constexpr int max_reported = 20;

std::atomic<long long> failures{0};
std::mutex report_lock;

void report(const char* what, double x, int e, const probe::Direction& d, double got, int got_e,
            double want, int want_e) {
    if (failures.fetch_add(1) >= max_reported) return;
    const std::lock_guard<std::mutex> hold(report_lock);
    std::printf("FAIL %s(%s", what, ref::hex(x).c_str());
    if (e != 0 || want_e == 0) std::printf(", %d", e);
    std::printf(") %s = %s exp %d, want %s exp %d\n", d.name, ref::hex(got).c_str(), got_e,
                ref::hex(want).c_str(), want_e);
}

void report_direction(const char* what, double x, const probe::Direction& d) {
    if (failures.fetch_add(1) >= max_reported) return;
    const std::lock_guard<std::mutex> hold(report_lock);
    std::printf("FAIL %s(%s) %s: the direction was not put back (fegetround() = %d)\n", what,
                ref::hex(x).c_str(), d.name, std::fegetround());
}

// The binade of x, as the power of its leading bit (subnormals included).
int binade(double x) {
    const ref::Decoded d = ref::decode(x);
    int top = -1;
    for (std::uint64_t m = d.m; m != 0; m >>= 1) ++top;
    return d.k + top;
}

void sweep_word(std::uint32_t hi, const probe::Direction& d) {
    for (const std::uint32_t lo : low_words) {
        const double x = ref::from_bits((std::uint64_t{hi} << 32) | lo);
        int e = 0x5A5A5A5A;
        const double f = tavo_frexp(x, &e);
        if (std::fegetround() != d.read_back) report_direction("tavo_frexp", x, d);
        const ref::Split want = ref::frexp_result(x);
        if (!ref::same(f, want.f) || e != want.e)
            report("tavo_frexp", x, 0, d, f, e, want.f, want.e);

        const int k = ref::is_nan(x) || ref::is_inf(x) || x == 0.0 ? 0 : binade(x);
        const int powers[] = {static_cast<int>((hi ^ lo) % 2201u) - 1100,
                              -1022 - static_cast<int>(hi % 56u) - k,
                              1022 - k + static_cast<int>(hi % 3u)};
        for (const int n : powers) {
            const double l = tavo_ldexp(x, n);
            if (std::fegetround() != d.read_back) report_direction("tavo_ldexp", x, d);
            const double want_l = ref::ldexp_factor_first(x, n, d.rounding);
            if (!ref::same(l, want_l)) report("tavo_ldexp", x, n, d, l, 0, want_l, 0);
        }
    }
}

unsigned threads_to_use() {
    if (const char* n = std::getenv("TAVO_SWEEP_THREADS")) {
        const unsigned long v = std::strtoul(n, nullptr, 10);
        if (v > 0) return static_cast<unsigned>(v);
    }
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
#endif
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? n : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t first = 0, last = 0xffffffffu;
    if (argc == 3) {
        first = std::strtoull(argv[1], nullptr, 0);
        last = std::strtoull(argv[2], nullptr, 0);
    }
    if ((argc != 1 && argc != 3) || first > last || last > 0xffffffffu) {
        std::fprintf(stderr, "usage: %s [FIRST LAST]   (high words, 0 ... 0xffffffff)\n", argv[0]);
        return 2;
    }
    std::printf(
        "%s: high words 0x%08llx ... 0x%08llx.  The whole range (no arguments) takes "
        "about 3 CPU hours, 1.5 h on two cores; to sweep a part: %s FIRST LAST, "
        "e.g. 0x7fe00000 0x7fefffff\n",
        argv[0], static_cast<unsigned long long>(first), static_cast<unsigned long long>(last),
        argv[0]);
    std::fflush(stdout);
    std::printf("%s\n", probe::directions_summary().c_str());
    const std::vector<probe::Direction>& dirs = probe::directions_in_effect();

    // Blocks of high words, handed out in turn; each thread sweeps a block in
    // every direction.
    constexpr std::uint64_t block = 1 << 16;
    std::atomic<std::uint64_t> next{first};
    const unsigned n_threads = threads_to_use();
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < n_threads; ++t) {
        pool.emplace_back([&] {
            for (;;) {
                const std::uint64_t from = next.fetch_add(block);
                if (from > last) break;
                const std::uint64_t to = last - from < block ? last : from + block - 1;
                for (const probe::Direction& d : dirs) {
                    d.set();
                    for (std::uint64_t hi = from; hi <= to; ++hi)
                        sweep_word(static_cast<std::uint32_t>(hi), d);
                    probe::set_nearest();
                }
            }
        });
    }
    for (std::thread& t : pool) t.join();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const unsigned long long values = (last - first + 1) * (sizeof low_words / sizeof low_words[0]);
    std::printf(
        "%llu values (high words 0x%08llx ... 0x%08llx), %zu directions, %u threads: "
        "%lld failures, %.0f s\n",
        values, static_cast<unsigned long long>(first), static_cast<unsigned long long>(last),
        dirs.size(), n_threads, failures.load(), seconds);
    return failures.load() == 0 ? 0 : 1;
}
