// SPDX-License-Identifier: MIT
#include <tavo/sys/ldfrexp.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cfenv>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#ifndef TAVO_TESTS_WITHOUT_THREADS
#include <thread>
#endif
#include <tuple>
#include <vector>

#include "ieee_reference.h"
#include "math_library_check.h"
#include "platform_probe.h"
#include "test_inputs.h"

namespace {

using inputs::inf;
using inputs::nan;
using inputs::signalling_nan;
using inputs::unwritten;

// --- Rounding directions ------------------------------------------------------
// Every sweep and table below runs in each direction that fesetround accepts
// (inputs::directions()).  tavo_frexp's answers are the same in all of them;
// tavo_ldexp's product is rounded in the direction in effect.

using inputs::direction_name;
using inputs::directions;
using probe::Direction;

using inputs::Rounded;

// The directions found, once in every run's output; the suite relies on
// to nearest being there, and on every other direction either working or
// being ignored, never rounding some third way.
TEST(Platform, RoundingDirections) {
    std::printf("%s\n", probe::directions_summary().c_str());
    bool nearest = false;
    for (const Direction& d : directions()) {
        if (d.declared == ref::Rounding::nearest) nearest = d.in_effect();
        EXPECT_TRUE(d.in_effect() || d.rounding == ref::Rounding::nearest)
            << d.name << " rounds " << probe::rounding_name(d.rounding);
    }
    EXPECT_TRUE(nearest) << "rounding to nearest is not in effect";
}

// --- What the routines take from the math library ----------------------------
// If these fail, the platform's pow or log does not give what the routines
// are built on (tavo_frexp(3), MATH LIBRARY), and the failures further down
// follow from that.  The checks are shared with the C sweep and the
// fault-injection test (math_library_check.h).

TEST(MathLibrary, PowOfTwoIsExactInRangeInfiniteAboveZeroBelow) {
    EXPECT_EQ(tavo_mathlib_check_pow(), 0);
}

TEST(MathLibrary, EstimateIsWithinOneInEveryBinade) { EXPECT_EQ(tavo_mathlib_check_estimate(), 0); }

// --- The documented cases, one row each ----------------------------------

enum class Op { frexp, ldexp };
using R = ref::Rounding;
struct Case {
    Op op;
    double x;
    int n;                     // the power given to tavo_ldexp
    double want;               // the returned double
    int want_e;                // the exponent tavo_frexp stores
    std::optional<R> in = {};  // the one direction the row holds in, or any
};

std::string show(const Case& c) {
    if (c.op == Op::ldexp) return "tavo_ldexp(" + ref::hex(c.x) + ", " + std::to_string(c.n) + ")";
    return "tavo_frexp(" + ref::hex(c.x) + ")";
}

const Case documented[] = {
    {Op::frexp, 0.0, 0, 0.0, 0},
    {Op::frexp, -0.0, 0, 0.0, 0},  // +0.0, not -0.0
    {Op::frexp, 8.0, 0, 0.5, 4},
    {Op::frexp, 1.0, 0, 0.5, 1},
    {Op::frexp, 0.5, 0, 0.5, 0},
    {Op::frexp, -3.0, 0, -0.75, 2},
    {Op::frexp, 0.1, 0, 0.8, -3},
    {Op::frexp, 1000.0, 0, 0.9765625, 10},
    {Op::frexp, 2.0, 0, 0.5, 2},
    {Op::frexp, DBL_MAX, 0, 0x1.fffffffffffffp-1, 1024},
    {Op::frexp, -DBL_MAX, 0, -0x1.fffffffffffffp-1, 1024},
    {Op::frexp, 0x1p1023, 0, 0.5, 1024},
    {Op::frexp, 0x1p-1022, 0, 0.5, -1021},
    {Op::frexp, 1e-308, 0, 0.8988465674311579, -1023},
    {Op::frexp, 0x1p-1023, 0, 0.5, -1022},
    // Subnormals whose factor 2^-ei would be infinite.
    {Op::frexp, 0x1p-1024, 0, 0.5, -1023},
    {Op::frexp, 0x1.0000000000004p-1024, 0, 0x1.0000000000004p-1, -1023},
    {Op::frexp, 0x1.ffffffffffff8p-1025, 0, 0x1.ffffffffffff8p-1, -1024},
    {Op::frexp, -0x1.8p-1070, 0, -0.75, -1069},
    {Op::frexp, 0x1p-1074, 0, 0.5, -1073},
    {Op::frexp, -0x1p-1074, 0, -0.5, -1073},
    // Infinities come back as given and NaN as a NaN, with exponent 0.
    {Op::frexp, inf, 0, inf, 0},
    {Op::frexp, -inf, 0, -inf, 0},
    {Op::frexp, nan, 0, nan, 0},
    {Op::frexp, signalling_nan, 0, nan, 0},
    {Op::ldexp, 0.75, 2, 3.0, 0},
    {Op::ldexp, 1.0, -1, 0.5, 0},
    {Op::ldexp, 1.2345, 0, 1.2345, 0},
    {Op::ldexp, -0.0, 5, -0.0, 0},
    {Op::ldexp, 1.0, -1074, 0x1p-1074, 0},
    {Op::ldexp, 1.0, 1023, 0x1p1023, 0},
    {Op::ldexp, 0x1p-1022, -52, 0x1p-1074, 0},
    // Inexact products round in the direction set.
    {Op::ldexp, 0x1p-1074, -1, 0.0, 0, R::nearest},  // a tie, to even: zero
    {Op::ldexp, 0x1p-1074, -1, 0x1p-1074, 0, R::upward},
    {Op::ldexp, 0x1p-1074, -1, 0.0, 0, R::downward},
    {Op::ldexp, -0x1p-1074, -1, -0x1p-1074, 0, R::downward},
    {Op::ldexp, -0x1p-1074, -1, -0.0, 0, R::toward_zero},
    {Op::ldexp, 0x1.8p-1073, -1, 0x1p-1073, 0, R::nearest},  // a tie, to even: up
    {Op::ldexp, 0x1.8p-1073, -1, 0x1p-1073, 0, R::upward},
    {Op::ldexp, 0x1.8p-1073, -1, 0x1p-1074, 0, R::downward},
    {Op::ldexp, 0x1.8p-1073, -1, 0x1p-1074, 0, R::toward_zero},
    {Op::ldexp, 0x1p1023, 1, inf, 0, R::nearest},
    {Op::ldexp, 0x1p1023, 1, inf, 0, R::upward},
    {Op::ldexp, 0x1p1023, 1, DBL_MAX, 0, R::downward},
    {Op::ldexp, DBL_MAX, 1, DBL_MAX, 0, R::toward_zero},
    {Op::ldexp, -DBL_MAX, 1, -DBL_MAX, 0, R::upward},
    {Op::ldexp, -DBL_MAX, 1, -inf, 0, R::downward},
    // The factor is formed first, so out-of-range powers do not split.
    {Op::ldexp, 0.5, 1024, inf, 0},
    {Op::ldexp, 0.0, 1024, nan, 0},
    {Op::ldexp, 3.0, -1075, 0.0, 0},
    {Op::ldexp, inf, -1075, nan, 0},
    {Op::ldexp, -2.0, INT_MAX, -inf, 0},
    {Op::ldexp, -2.0, INT_MIN, -0.0, 0},
    {Op::ldexp, 0x1p-1022, INT_MAX, inf, 0},
    {Op::ldexp, -1.0, INT_MIN, -0.0, 0},
};

// Each row in each direction that it holds in.
std::vector<std::tuple<Case, Direction>> documented_in_each_direction() {
    std::vector<std::tuple<Case, Direction>> out;
    for (const Case& c : documented)
        for (const Direction& d : directions())
            if (!c.in || *c.in == d.rounding) out.emplace_back(c, d);
    return out;
}

void PrintTo(const Case& c, std::ostream* os) { *os << show(c); }

class Documented : public ::testing::TestWithParam<std::tuple<Case, Direction>> {};

TEST_P(Documented, GivesTheStatedResult) {
    const auto& [c, d] = GetParam();
    const Rounded rounded(d);
    if (c.op == Op::ldexp) {
        const double got = tavo_ldexp(c.x, c.n);
        EXPECT_TRUE(ref::same(got, c.want))
            << show(c) << " " << d.name << " = " << ref::hex(got) << ", want " << ref::hex(c.want);
        // The row and the reference agree, so the reference is checked too.
        EXPECT_TRUE(ref::same(c.want, ref::ldexp_factor_first(c.x, c.n, d.rounding))) << show(c);
    } else {
        int e = unwritten;
        const double got = tavo_frexp(c.x, &e);
        EXPECT_TRUE(ref::same(got, c.want) && e == c.want_e)
            << show(c) << " " << d.name << " = " << ref::hex(got) << " exp " << e << ", want "
            << ref::hex(c.want) << " exp " << c.want_e;
    }
    EXPECT_TRUE(rounded.intact()) << show(c) << " changed the rounding direction";
}

INSTANTIATE_TEST_SUITE_P(Table, Documented, ::testing::ValuesIn(documented_in_each_direction()));

// --- Returned values are true doubles ------------------------------------
// Compared straight from the call, with no store in between, in every
// direction: where double arithmetic runs in wider registers, a value with
// extra range or precision would compare unequal here.  The expected values
// are fixed before the call.

class TrueDoubles : public ::testing::TestWithParam<Direction> {};

TEST_P(TrueDoubles, LdexpResultsCompareEqualStraightFromTheCall) {
    const Direction& d = GetParam();
    struct Row {
        double x;
        int n;
    };
    const Row rows[] = {{0x1p-1074, -1},
                        {0x1.8p-1073, -1},
                        {-0x1.8p-1073, -1},
                        {0x1p1023, 1},
                        {-DBL_MAX, 1},
                        {1.0, 1024},
                        {1.0, -1075},
                        {1.0, -1074},
                        {0x1.fffffffffffffp-1, -1074},
                        {0x1.fffffffffffffp-1, -1022},
                        {1.0 + 0x1p-52, -1074}};
    const Rounded rounded(d);
    for (const Row& r : rows) {
        const double want = ref::ldexp_factor_first(r.x, r.n, d.rounding);
        volatile double x = r.x;
        EXPECT_TRUE(tavo_ldexp(x, r.n) == want)
            << "tavo_ldexp(" << ref::hex(r.x) << ", " << r.n << ") " << d.name
            << " != " << ref::hex(want) << " straight from the call";
    }
}

TEST_P(TrueDoubles, FrexpResultsCompareEqualStraightFromTheCall) {
    const Direction& d = GetParam();
    const double xs[] = {0x1.ffffffffffff8p-1025, DBL_MAX, 0x1p-1074, 0x1.0000000000001p+0, 0.1};
    const Rounded rounded(d);
    for (const double v : xs) {
        const ref::Split want = ref::frexp_fields(v);
        volatile double x = v;
        int e = unwritten;
        EXPECT_TRUE(tavo_frexp(x, &e) == want.f)
            << "tavo_frexp(" << ref::hex(v) << ") " << d.name << " != " << ref::hex(want.f)
            << " straight from the call";
        EXPECT_EQ(e, want.e) << "tavo_frexp(" << ref::hex(v) << ") " << d.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Rounding, TrueDoubles, ::testing::ValuesIn(directions()), direction_name);

// --- Every binade, against the field-decoding reference --------------------

using inputs::every_binade;

class EveryBinade : public ::testing::TestWithParam<Direction> {};

TEST_P(EveryBinade, FrexpMatchesTheFieldsBitForBit) {
    const Direction& d = GetParam();
    const std::vector<double> xs = every_binade();
    const Rounded rounded(d);
    int failures = 0;
    for (const double x : xs) {
        const ref::Split want = ref::frexp_fields(x);
        int e = unwritten;
        const double f = tavo_frexp(x, &e);
        if (!ref::same(f, want.f) || e != want.e || !rounded.intact()) {
            ADD_FAILURE() << "tavo_frexp(" << ref::hex(x) << ") " << d.name << " = " << ref::hex(f)
                          << " exp " << e << ", want " << ref::hex(want.f) << " exp " << want.e
                          << (rounded.intact() ? "" : ", and the direction changed");
            if (++failures == 20) return;
        }
    }
}

// The product f * 2^e is exact, so the round trip holds in every direction.
TEST_P(EveryBinade, LdexpOfTheSplitGivesXBackBelow2To1023) {
    const Direction& d = GetParam();
    const std::vector<double> xs = every_binade();
    const Rounded rounded(d);
    int failures = 0;
    for (const double x : xs) {
        int e = 0;
        const double f = tavo_frexp(x, &e);
        const double back = tavo_ldexp(f, e);
        // From 2^1023 up the exponent is 1024, whose factor is infinite.
        const double want = std::fabs(x) < 0x1p1023 ? x : (x < 0 ? -inf : inf);
        if (!ref::same(back, want)) {
            ADD_FAILURE() << "tavo_ldexp(tavo_frexp(" << ref::hex(x) << ")) " << d.name << " = "
                          << ref::hex(back) << ", want " << ref::hex(want);
            if (++failures == 20) return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rounding, EveryBinade, ::testing::ValuesIn(directions()), direction_name);

// --- Every power, against exact powers built from the fields ----------------

struct Scaled {
    const char* what;
    double x;
};
const Scaled scaled[] = {
    {"one", 1.0},
    {"minus one", -1.0},
    {"three quarters", 0.75},
    {"irregular", -1.2345678901234567},
    {"all significand bits", 0x1.fffffffffffffp-1},
    {"largest finite", DBL_MAX},
    {"smallest normal", -0x1p-1022},
    {"subnormal", 0x1.23456789abcdep-1050},
    {"odd subnormal", -0x1.8p-1073},
    {"smallest subnormal", 0x1p-1074},
    {"plus zero", 0.0},
    {"minus zero", -0.0},
    {"plus infinity", inf},
    {"minus infinity", -inf},
    {"nan", nan},
};

void PrintTo(const Scaled& s, std::ostream* os) { *os << s.what << " " << ref::hex(s.x); }

class EveryPower : public ::testing::TestWithParam<std::tuple<Scaled, Direction>> {};

TEST_P(EveryPower, LdexpIsTheFactorFirstProduct) {
    const auto& [scaled_x, d] = GetParam();
    const double x = scaled_x.x;
    const std::vector<int> powers = inputs::every_power();
    const Rounded rounded(d);
    int failures = 0;
    for (const int n : powers) {
        const double got = tavo_ldexp(x, n);
        const double want = ref::ldexp_factor_first(x, n, d.rounding);
        if (!ref::same(got, want) || !rounded.intact()) {
            ADD_FAILURE() << "tavo_ldexp(" << ref::hex(x) << ", " << n << ") " << d.name << " = "
                          << ref::hex(got) << ", want " << ref::hex(want)
                          << (rounded.intact() ? "" : ", and the direction changed");
            if (++failures == 20) return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Values, EveryPower,
                         ::testing::Combine(::testing::ValuesIn(scaled),
                                            ::testing::ValuesIn(directions())),
                         [](const auto& info) {
                             std::string name = std::get<0>(info.param).what;
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name + "_" + std::get<1>(info.param).name;
                         });

// --- What the calls leave behind ---------------------------------------------

class SideEffects : public ::testing::TestWithParam<Direction> {};

using inputs::every_path;
using inputs::every_scaling;
using inputs::Scaling;

TEST_P(SideEffects, FrexpLeavesErrnoAndTheDirectionAsFound) {
    const Direction& d = GetParam();
    const Rounded rounded(d);
    for (const double x : every_path) {
        int e = unwritten;
        errno = 12345;
        tavo_frexp(x, &e);
        const int after = errno;
        EXPECT_EQ(after, 12345) << "tavo_frexp(" << ref::hex(x) << ") " << d.name << " set errno";
        EXPECT_TRUE(rounded.intact()) << "tavo_frexp(" << ref::hex(x) << ") " << d.name;
    }
}

TEST_P(SideEffects, ASignallingNanComesBackQuiet) {
    const Direction& d = GetParam();
    const Rounded rounded(d);
    int e = unwritten;
    ASSERT_FALSE(probe::is_quiet_nan(signalling_nan))
        << "this platform's signalling NaN " << ref::hex(signalling_nan) << " counts as quiet";
    const double f = tavo_frexp(signalling_nan, &e);
    EXPECT_TRUE(probe::is_quiet_nan(f)) << "tavo_frexp(sNaN) " << d.name << " = " << ref::hex(f);
    EXPECT_EQ(e, 0);
    const double l = tavo_ldexp(signalling_nan, 3);
    EXPECT_TRUE(probe::is_quiet_nan(l)) << "tavo_ldexp(sNaN, 3) " << d.name << " = " << ref::hex(l);
}

// tavo_ldexp leaves errno as pow(2, e) alone leaves it, pow being called to
// nearest (as tavo_ldexp calls it, whatever the caller's direction) through
// a volatile base, so that it stays a call.
TEST_P(SideEffects, LdexpLeavesErrnoAsPowOfTwoAloneDoes) {
    const Direction& d = GetParam();
    constexpr int sentinel = 12345;
    const std::vector<int> powers = inputs::every_power();
    std::vector<int> pow_leaves;
    volatile double two = 2.0;
    for (const int n : powers) {
        // The power is made before errno is set: a compiler has lost the
        // store to errno when the conversion came between the two
        // (docs/platforms.md, "Compiler faults the tests work around").
        volatile double power = static_cast<double>(n);
        errno = sentinel;
        volatile double factor = std::pow(two, power);
        (void)factor;
        pow_leaves.push_back(errno);
    }
    const Rounded rounded(d);
    int failures = 0;
    for (std::size_t i = 0; i < powers.size(); ++i) {
        errno = sentinel;
        volatile double product = tavo_ldexp(1.0, powers[i]);
        (void)product;
        const int after = errno;
        if (after != pow_leaves[i]) {
            ADD_FAILURE() << "tavo_ldexp(1, " << powers[i] << ") " << d.name << " left errno "
                          << after << ", pow(2, " << powers[i] << ") leaves " << pow_leaves[i];
            if (++failures == 20) return;
        }
    }
}

// --- Exception flags ------------------------------------------------------------
// Where the platform keeps flags: neither routine clears one, and each
// raises only what its header allows.  tavo_ldexp: FE_INEXACT (the direction
// probe), FE_UNDERFLOW for e below -1022 and FE_OVERFLOW above 1023 (pow's
// factor), and whatever its product raises, found here by making the same
// product of the exact factor.  tavo_frexp: FE_INEXACT (the probe and log)
// and, for a signalling NaN only, FE_INVALID; so a quiet NaN raises no
// FE_INVALID.  (Without the FE_ macros, as on newlib, there is nothing to
// check.)

#ifdef FE_ALL_EXCEPT
using inputs::for_every_path;

TEST_P(SideEffects, EveryFlagRaisedBeforeACallIsStillRaisedAfterIt) {
    const Direction& d = GetParam();
    const int kept = probe::flags_kept();
    if (kept == 0) GTEST_SKIP() << "this platform keeps no exception flags";
    const Rounded rounded(d);
    for_every_path([&](const std::string& what, auto call, int) {
        std::feraiseexcept(kept);
        volatile double result = call();
        (void)result;
        const int after = std::fetestexcept(kept);
        EXPECT_EQ(after, kept) << what << " " << d.name << " cleared "
                               << probe::flag_names(kept & ~after);
    });
}

TEST_P(SideEffects, RaisesOnlyTheFlagsItsHeaderAllows) {
    const Direction& d = GetParam();
    const int kept = probe::flags_kept();
    if (kept == 0) GTEST_SKIP() << "this platform keeps no exception flags";
    const Rounded rounded(d);
    for_every_path([&](const std::string& what, auto call, int allowed) {
        std::feclearexcept(kept);
        volatile double result = call();
        (void)result;
        const int raised = std::fetestexcept(kept);
        EXPECT_EQ(raised & ~allowed, 0)
            << what << " " << d.name << " raised " << probe::flag_names(raised & ~allowed)
            << ", beyond " << probe::flag_names(allowed);
    });
}

// And each raises the flags its result calls for, in every direction: an
// infinite result from a finite x raises FE_OVERFLOW; a zero or subnormal
// result that is not x * 2^e exactly raises FE_UNDERFLOW; the products
// 0 * inf and inf * 0 and a signalling NaN raise FE_INVALID.  (Not
// FE_INEXACT: the header allows it on any call and asks it of none.)
// Whether x * 2^e is a double is found from the fields: rounded up and
// rounded down it is the same one.  (Compiled where the C library names all
// three flags.)
#if defined(FE_OVERFLOW) && defined(FE_UNDERFLOW) && defined(FE_INVALID)
bool exact_product(const double& x, int n) {
    const ref::Decoded d = ref::decode(x);
    const int k = d.k + std::clamp(n, -4000, 4000);  // beyond, the roundings are the same
    return ref::same(ref::round_to_double(d.negative, d.m, k, R::upward),
                     ref::round_to_double(d.negative, d.m, k, R::downward));
}

// The overflow and underflow that this math library's pow(2, n) raises, to
// nearest, as the routine forms its factor: for n outside -1074 ... 1023
// these are the factor's, and a pow may raise neither (SLEEF's raises only
// FE_INEXACT for 2^-2^31).
int pow_range_flags(int n) {
    const int direction = std::fegetround();
    probe::set_nearest();
    std::feclearexcept(FE_ALL_EXCEPT);
    volatile double two = 2.0, power = static_cast<double>(n);
    volatile double factor = std::pow(two, power);
    (void)factor;
    const int raised = std::fetestexcept(FE_OVERFLOW | FE_UNDERFLOW);
    std::feclearexcept(FE_ALL_EXCEPT);
    std::fesetround(direction);
    return raised;
}

// The flags that tavo_ldexp(x, n) must raise when rounding r, of those the
// arithmetic raises here.  Where the factor is infinite or zero, its
// overflow or underflow is what pow raised making it.
int flags_called_for(const double& x, int n, R r) {
    const int kept = probe::flags_raised_by_arithmetic();
    if (ref::is_nan(x)) return probe::is_quiet_nan(x) ? 0 : FE_INVALID & kept;
    const double want = ref::ldexp_factor_first(x, n, r);
    int need = 0;
    if (ref::is_nan(want)) need |= FE_INVALID;
    if (n < -1074 || n > 1023) {
        const bool zero = (ref::bits(x) & ~ref::sign_mask) == 0;
        if (!ref::is_nan(want) && !ref::is_inf(x) && !zero) need |= pow_range_flags(n);
        return need & kept;
    }
    if (ref::is_inf(want) && !ref::is_inf(x)) need |= FE_OVERFLOW;
    if (ref::biased_exponent(want) == 0 && !ref::is_inf(x) && !exact_product(x, n))
        need |= FE_UNDERFLOW;
    return need & kept;
}

const Scaling raising[] = {
    {1.0, 2000},         {0.5, 1024},     {DBL_MAX, 1},     {-DBL_MAX, 1},
    {0x1p1023, 1},       {1.0, -1075},    {3.0, -1075},     {-1.0, INT_MIN},
    {0x1.8p-1073, -1},   {0x1p-1074, -1}, {-0x1p-1074, -1}, {0x1.0000000000001p0, -1074},
    {0.0, 1024},         {-0.0, INT_MAX}, {inf, -1075},     {-inf, INT_MIN},
    {signalling_nan, 3},
};

TEST_P(SideEffects, RaisesTheFlagsItsResultCallsFor) {
    const Direction& d = GetParam();
    const int kept = probe::flags_raised_by_arithmetic();
    if (kept == 0) GTEST_SKIP() << "this platform's arithmetic raises no exception flags";
    // A signalling NaN raises FE_INVALID only where the flag tells the NaNs apart.
    const bool snan_raises = probe::invalid_flag_works();
    // And only where this build's calls hand one to a function as it is: on
    // the x87 a compiler may copy the argument through a register, which
    // quiets it (docs/platforms.md, "Compiler faults the tests work
    // around"), and the library never sees one.
    // Each NaN row is first handed, the same way, to a function that reads
    // what it got.
    bool snan_delivered = true;
    const Rounded rounded(d);
    for (const Scaling& s : raising) {
        const int need = flags_called_for(s.x, s.n, d.rounding);
        if (ref::is_nan(s.x) && probe::bits_received(s.x, s.n) != probe::stored_bits(s.x)) {
            snan_delivered = false;
            std::printf("%s left out: this build's calls quiet the argument\n",
                        ("tavo_ldexp(" + ref::hex(s.x) + ", " + std::to_string(s.n) + ")").c_str());
            continue;
        }
        if (need == 0 || (!snan_raises && ref::is_nan(s.x))) continue;
        std::feclearexcept(kept);
        volatile double result = tavo_ldexp(s.x, s.n);
        (void)result;
        const int raised = std::fetestexcept(kept);
        EXPECT_EQ(raised & need, need)
            << "tavo_ldexp(" << ref::hex(s.x) << ", " << s.n << ") " << d.name << " raised "
            << probe::flag_names(raised) << ", without " << probe::flag_names(need & ~raised);
    }
    if ((kept & FE_INVALID) == 0 || !snan_raises || !snan_delivered) return;
    std::feclearexcept(kept);
    int e = unwritten;
    volatile double result = tavo_frexp(signalling_nan, &e);
    (void)result;
    EXPECT_NE(std::fetestexcept(FE_INVALID), 0)
        << "tavo_frexp(" << ref::hex(signalling_nan) << ") " << d.name << " raised no FE_INVALID";
}
#endif
#endif

INSTANTIATE_TEST_SUITE_P(Rounding, SideEffects, ::testing::ValuesIn(directions()), direction_name);

// --- Threads ------------------------------------------------------------------
// Left out of builds for platforms without threads (or whose emulator cannot
// run them).

#ifndef TAVO_TESTS_WITHOUT_THREADS
// Threads call both routines at once, each in a direction of its own (the
// direction is a thread's own state), and check every answer against the
// reference and that their own direction stays as they set it.
TEST(Threads, ConcurrentCallsInDifferentDirectionsGiveTheirOwnAnswers) {
    const std::vector<double> xs = every_binade();
    const auto power = [](std::size_t i) { return static_cast<int>(i % 2200) - 1100; };
    std::vector<ref::Split> split(xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) split[i] = ref::frexp_fields(xs[i]);
    std::vector<std::vector<double>> scaled_in(directions().size());
    for (std::size_t k = 0; k < directions().size(); ++k)
        for (std::size_t i = 0; i < xs.size(); ++i)
            scaled_in[k].push_back(
                ref::ldexp_factor_first(xs[i], power(i), directions()[k].rounding));

    constexpr int n_threads = 8;
    std::vector<int> wrong(n_threads, 0), direction_lost(n_threads, 0);
    std::vector<std::thread> pool;
    for (int t = 0; t < n_threads; ++t) {
        pool.emplace_back([&, t] {
            const std::size_t k = static_cast<std::size_t>(t) % directions().size();
            const Direction& d = directions()[k];
            if (!d.set()) {
                ++direction_lost[t];
                return;
            }
            for (int round = 0; round < 2; ++round) {
                for (std::size_t i = 0; i < xs.size(); ++i) {
                    int e = unwritten;
                    const double f = tavo_frexp(xs[i], &e);
                    if (std::fegetround() != d.read_back) ++direction_lost[t];
                    const double l = tavo_ldexp(xs[i], power(i));
                    if (std::fegetround() != d.read_back) ++direction_lost[t];
                    if (!ref::same(f, split[i].f) || e != split[i].e ||
                        !ref::same(l, scaled_in[k][i]))
                        ++wrong[t];
                }
            }
        });
    }
    for (auto& th : pool) th.join();
    for (int t = 0; t < n_threads; ++t) {
        const char* name = directions()[static_cast<std::size_t>(t) % directions().size()].name;
        EXPECT_EQ(wrong[t], 0) << "thread " << t << " (" << name << "): wrong answers";
        EXPECT_EQ(direction_lost[t], 0) << "thread " << t << " (" << name << "): direction changed";
    }
}
#endif

}  // namespace
