// SPDX-License-Identifier: MIT
// What more than one GoogleTest program sweeps: the rounding directions
// fesetround accepts, and Rounded, which sets one for a test body; every
// binade and every power; one x for each of tavo_frexp's paths and one
// (x, e) for each kind of tavo_ldexp call, and for_every_path, which calls
// both routines on those paths with the flags their header allows there;
// and which products lie below the normal range, where flushing may make
// them zero.
#ifndef TAVO_TESTS_TEST_INPUTS_H
#define TAVO_TESTS_TEST_INPUTS_H

#include <tavo/sys/ldfrexp.h>

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "ieee_reference.h"
#include "platform_probe.h"

// GoogleTest finds a parameter's printer beside its type.
namespace probe {
inline void PrintTo(const Direction& d, std::ostream* os) { *os << d.name; }
}  // namespace probe

namespace inputs {

inline constexpr double inf = std::numeric_limits<double>::infinity();
inline constexpr double nan = probe::quiet_nan;
inline constexpr double signalling_nan = probe::signalling_nan;
// What an exponent holds before tavo_frexp writes it.
inline constexpr int unwritten = 0x5A5A5A5A;

// Every direction that fesetround accepts here (with no FE_ macro at all,
// the one direction the program starts in).  The reference rounds as the
// arithmetic then really does: where a direction is accepted but ignored,
// that is to nearest.
inline const std::vector<probe::Direction>& directions() {
    return probe::directions_probed().accepted;
}

inline std::string direction_name(const ::testing::TestParamInfo<probe::Direction>& info) {
    return info.param.name;
}

// Sets a direction for the life of a test body; back to nearest after.
class Rounded {
public:
    explicit Rounded(const probe::Direction& d) : d_(d) {
        if (!d.set()) ADD_FAILURE() << "cannot set rounding " << d.name;
    }
    ~Rounded() { probe::set_nearest(); }
    Rounded(const Rounded&) = delete;
    Rounded& operator=(const Rounded&) = delete;

    // Whether the direction is still the one set: the routines must put
    // back whatever they change.
    bool intact() const { return std::fegetround() == d_.read_back; }

private:
    const probe::Direction& d_;
};

// Per binade of both signs, from the smallest subnormal to the largest
// finite: its first value, the neighbours of that power of two, and
// `interior` random interior values drawn with a fixed seed.
inline std::vector<double> every_binade(int interior = 24) {
    std::mt19937_64 rng(20261222);
    std::vector<double> out;
    for (int k = -1074; k <= 1024; ++k) {
        std::vector<std::uint64_t> b;
        if (k <= 1023) {
            const std::uint64_t first = ref::bits(ref::pow2(k));
            b.push_back(first);
            b.push_back(first + 1);
            b.push_back(first - 1);  // the largest value of the binade below
            // Interior: a random significand within the binade.
            const std::uint64_t width =
                k >= -1022 ? ref::frac_mask : (std::uint64_t{1} << (k + 1074)) - 1;
            for (int i = 0; i < interior && width != 0; ++i) b.push_back(first | (rng() & width));
        } else {
            b.push_back(ref::bits(DBL_MAX));
        }
        for (const std::uint64_t v : b) {
            if (v == 0) continue;
            out.push_back(ref::from_bits(v));
            out.push_back(ref::from_bits(v | ref::sign_mask));
        }
    }
    return out;
}

// The powers the sweeps give tavo_ldexp: every one from -1100 to 1100, and
// the ends of int.
inline std::vector<int> every_power() {
    std::vector<int> powers = {INT_MIN, INT_MIN + 1, INT_MAX - 1, INT_MAX};
    for (int n = -1100; n <= 1100; ++n) powers.push_back(n);
    return powers;
}

inline bool is_subnormal(const double& x) {
    return ref::biased_exponent(x) == 0 && (ref::bits(x) & ref::frac_mask) != 0;
}

// (Whether a product falls below the normals: ref::below_the_normals.)

// One x for each of tavo_frexp's paths: a normal x whose estimate is final,
// one whose scaled value is halved, one whose scaled value is doubled (its
// estimate one too large, with glibc's log), the top binades (estimate held,
// two halvings), a subnormal whose factor is normal and ones that are first
// made normal, both zeros, both infinities and both kinds of NaN.
inline const double every_path[] = {
    3.0,
    8.0,
    0x1.fffffffffffffp+28,
    DBL_MAX,
    0x1p1021,
    1e300,
    0x1.8p-1023,
    -0x1p-1030,
    0x1p-1074,
    0.0,
    -0.0,
    inf,
    -inf,
    nan,
    -nan,
    signalling_nan,
};

// One (x, e) for each kind of tavo_ldexp call: exact products (one of a
// subnormal factor, one subnormal); inexact subnormal products; overflowing
// products; infinite and zero factors, with the products 0 * inf and
// inf * 0; infinite, zero and NaN x, also with an infinite factor, whose
// FE_OVERFLOW is allowed whatever x.
struct Scaling {
    double x;
    int n;
};
inline const Scaling every_scaling[] = {
    {3.0, 4},
    {0x1p100, -1050},
    {0x1p-1022, -52},
    {0x1.8p-1073, -1},
    {0x1.0000000000001p0, -1074},
    {0x1p1023, 1},
    {-DBL_MAX, 1},
    {0.5, 1024},
    {3.0, -1075},
    {0.0, 1024},
    {inf, -1075},
    {-2.0, INT_MAX},
    {-1.0, INT_MIN},
    {inf, 5},
    {-0.0, 5},
    {nan, 3},
    {signalling_nan, 3},
    {nan, 1024},
    {-inf, 1024},
};

#ifdef FE_ALL_EXCEPT
// Calls f(what, call, allowed) for each path of both routines, where call()
// calls the routine and allowed is the set of flags its header allows:
// tavo_ldexp: FE_INEXACT (the direction probe), FE_UNDERFLOW for e below
// -1022 and FE_OVERFLOW above 1023 (pow's factor), and whatever its product
// raises, found here by making the same product of the exact factor in the
// state in force; tavo_frexp: FE_INEXACT (the probe and log) and, for a
// signalling NaN only, FE_INVALID.  Under flush-to-zero a product that may
// be flushed (its x subnormal, or its exact value below 2^-1022) may also
// raise flush_may_raise.
template <typename F>
void for_every_path(F f, int flush_may_raise = 0) {
    const int inexact = probe::inexact_flag;
    for (const double& x : every_path) {
        int allowed = inexact;
        if (probe::stored_bits(x) == probe::stored_bits(signalling_nan))
            allowed |= probe::invalid_flag;
        int e = unwritten;
        std::string what = "tavo_frexp(";
        what += ref::hex(x);
        f(
            what + ")", [&] { return tavo_frexp(x, &e); }, allowed);
    }
    for (const Scaling& s : every_scaling) {
        const double exact = s.n > 1023 ? inf : s.n < -1074 ? 0.0 : ref::pow2(s.n);
        std::feclearexcept(FE_ALL_EXCEPT);
        volatile double factor = exact, x = s.x;
        volatile double product = factor * x;
        (void)product;
        int allowed = inexact | std::fetestexcept(FE_ALL_EXCEPT);
        if (s.n < -1022) allowed |= probe::underflow_flag;
        if (s.n > 1023) allowed |= probe::overflow_flag;
        if (is_subnormal(s.x) || ref::below_the_normals(s.x, s.n)) allowed |= flush_may_raise;
        std::string what = "tavo_ldexp(";
        what += ref::hex(s.x);
        what += ", " + std::to_string(s.n) + ")";
        f(
            what, [&] { return tavo_ldexp(s.x, s.n); }, allowed);
    }
}
#endif

}  // namespace inputs

#endif
