// SPDX-License-Identifier: MIT
// Both routines linked against a log and a pow that are off, through the
// linker's --wrap (this program is built with -Wl,--wrap=log,--wrap=pow and
// sys/ldfrexp.cpp compiled in, on Linux).  Each row of the tables below
// puts one fault in the math library for the life of a test body:
//
// - logs as good as tavo_frexp(3) asks (within 0.6931 of ln x), moved so
//   that the estimate is one off in either direction, next to every power
//   of two: tavo_frexp must stay exact over every binade, and the platform
//   check (math_library_check.h) must accept them;
// - a pow(2, n) one ulp off and a log 2 ln 2 high, which the platform check
//   must report;
// - a log or pow that returns anything at all (NaN, infinities, zero,
//   values far out of range): both routines must return, tavo_frexp with a
//   fraction in [0.5, 1) or with x itself and 0, as tavo_frexp(3) says.
//   The program is built with UBSan's float-cast-overflow and
//   signed-integer-overflow checks, which abort, where the compiler has
//   them; a row that traps or hangs (stopped by an alarm) fails, and its
//   name is printed.
#include <tavo/sys/ldfrexp.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <vector>

#include <unistd.h>

#include "ieee_reference.h"
#include "math_library_check.h"

extern "C" double __real_log(double x);
extern "C" double __real_pow(double x, double y);

namespace {

// The faults in effect: what log returns, given x and the real log of x;
// what pow returns, given its arguments and the real pow.  None: the real
// ones.
using LogFault = double (*)(double x, double lg);
using PowFault = double (*)(double x, double y, double p);
LogFault log_fault = nullptr;
PowFault pow_fault = nullptr;

}  // namespace

extern "C" double __wrap_log(double x) {
    const double lg = __real_log(x);
    return log_fault ? log_fault(x, lg) : lg;
}

extern "C" double __wrap_pow(double x, double y) {
    const double p = __real_pow(x, y);
    return pow_fault ? pow_fault(x, y, p) : p;
}

namespace {

constexpr double ln2 = 0x1.62e42fefa39efp-1;
// The most that log may be off by, a little under ln 2 (tavo_frexp(3)).
constexpr double margin = 0.6931;

// A fault for one test body, and an alarm that ends a body that hangs.
// A row that traps or hangs ends the program, after its name is printed.
const char* row_name = "";
void stop(const char* why) {
    (void)!write(2, why, std::strlen(why));
    (void)!write(2, row_name, std::strlen(row_name));
    (void)!write(2, "\n", 1);
    _exit(1);
}
void hung(int) { stop("FAIL: the calls did not return within 20 s under the fault: "); }
void trapped(int) { stop("FAIL: undefined behaviour trapped under the fault: "); }
class Faulty {
public:
    Faulty(const char* name, LogFault l, PowFault p) {
        row_name = name;
        log_fault = l;
        pow_fault = p;
        std::signal(SIGALRM, hung);
        std::signal(SIGILL, trapped);
        std::signal(SIGTRAP, trapped);
        alarm(20);
    }
    ~Faulty() {
        alarm(0);
        log_fault = nullptr;
        pow_fault = nullptr;
    }
    Faulty(const Faulty&) = delete;
    Faulty& operator=(const Faulty&) = delete;
};

// Every binade's first value, the one above it and its last (the
// neighbours of each power of two), and four inside, both signs.
const std::vector<double>& binade_edges() {
    static const std::vector<double> xs = [] {
        std::vector<double> out;
        std::uint64_t state = 20270104;
        double values[TAVO_MATHLIB_PER_BINADE];
        for (int k = -1074; k <= 1023; ++k) {
            const int count = tavo_mathlib_binade(k, &state, values);
            for (int i = 0; i < count; ++i) {
                out.push_back(values[i]);
                out.push_back(-values[i]);
            }
        }
        return out;
    }();
    return xs;
}

// log/ln 2's nearest integer, and the side of it on which it lies.
double quotient(double lg) { return lg / ln2; }
bool at_or_below_nearest(double lg) { return quotient(lg) <= std::nearbyint(quotient(lg)); }

struct LogRow {
    const char* name;
    LogFault fault;
};
// Each moves log by at most the margin.  The two constant moves make the
// estimate one high or one low almost everywhere; the other two move the
// quotient by log's error toward its nearest integer, or just past that
// integer, so that ceil flips next to every power of two.
const LogRow good_logs[] = {
    {"log as it is", [](double, double lg) { return lg; }},
    {"log 0.6931 high", [](double, double lg) { return lg + margin; }},
    {"log 0.6931 low", [](double, double lg) { return lg - margin; }},
    {"log 0.6931 toward the nearest integer of log/ln 2",
     [](double, double lg) { return at_or_below_nearest(lg) ? lg + margin : lg - margin; }},
    {"log just past the nearest integer of log/ln 2",
     [](double, double lg) {
         const double b = std::nearbyint(quotient(lg));
         return (at_or_below_nearest(lg) ? b + 0x1p-20 : b - 0x1p-20) * ln2;
     }},
};

TEST(GoodLog, FrexpExactOverEveryBinadeAndAcceptedByThePlatformCheck) {
    for (const LogRow& row : good_logs) {
        Faulty faulty(row.name, row.fault, nullptr);
        int failures = 0;
        for (const double x : binade_edges()) {
            const ref::Split want = ref::frexp_fields(x);
            int e = 0x5A5A5A5A;
            const double f = tavo_frexp(x, &e);
            if ((!ref::same(f, want.f) || e != want.e) && ++failures <= 10) {
                ADD_FAILURE() << row.name << ": tavo_frexp(" << ref::hex(x) << ") = " << ref::hex(f)
                              << " exp " << e << ", want " << ref::hex(want.f) << " exp " << want.e;
            }
        }
        EXPECT_EQ(failures, 0) << row.name;
        EXPECT_EQ(tavo_mathlib_check_estimate(), 0) << row.name;
    }
}

// pow(2, n) one ulp off at one n: the platform check must report it.
struct PowOff {
    int n;
    int ulps;  // +1 or -1
};
const PowOff pows_off[] = {{-1074, 1}, {-1022, -1}, {-1, 1}, {0, 1}, {0, -1}, {1023, -1}};
const PowOff* pow_off = nullptr;
double pow_one_ulp_off(double x, double y, double p) {
    if (x != 2.0 || y != pow_off->n) return p;
    return ref::from_bits(ref::bits(p) + static_cast<std::uint64_t>(pow_off->ulps));
}

TEST(BadMathLibrary, ReportedByThePlatformCheck) {
    for (const PowOff& off : pows_off) {
        pow_off = &off;
        Faulty faulty("pow(2, n) one ulp off", nullptr, pow_one_ulp_off);
        EXPECT_GT(tavo_mathlib_check_pow(), 0)
            << "pow(2, " << off.n << ") " << off.ulps << " ulp off is not reported";
    }
    Faulty faulty(
        "log 2 ln 2 high", [](double, double lg) { return lg + 2 * ln2; }, nullptr);
    EXPECT_GT(tavo_mathlib_check_estimate(), 0) << "a log 2 ln 2 high is not reported";
}

// Math libraries that return anything: the calls must return, and
// tavo_frexp give a fraction in [0.5, 1) or x itself and 0, for every x.
struct BrokenRow {
    const char* name;
    LogFault log;
    PowFault pow;
};
template <int which>
double log_returns(double, double) {
    const double values[] = {NAN,   INFINITY, -INFINITY, 0.0,      1e300,  -1e300,
                             708.0, -1.49e9,  -1.5e9,    -DBL_MAX, DBL_MAX};
    return values[which];
}
template <int which>
double pow_returns(double, double, double) {
    const double values[] = {0.0, -0.0, NAN, INFINITY, 0x1p-1074, DBL_MAX};
    return values[which];
}
const BrokenRow broken[] = {
    {"log returns NaN", log_returns<0>, nullptr},
    {"log returns +inf", log_returns<1>, nullptr},
    {"log returns -inf", log_returns<2>, nullptr},
    {"log returns 0", log_returns<3>, nullptr},
    {"log returns 1e300", log_returns<4>, nullptr},
    {"log returns -1e300", log_returns<5>, nullptr},
    {"log returns 708", log_returns<6>, nullptr},
    {"log returns -1.49e9", log_returns<7>, nullptr},
    {"log returns -1.5e9", log_returns<8>, nullptr},
    {"log returns -DBL_MAX", log_returns<9>, nullptr},
    {"log returns DBL_MAX", log_returns<10>, nullptr},
    {"pow returns 0", nullptr, pow_returns<0>},
    {"pow returns -0", nullptr, pow_returns<1>},
    {"pow returns NaN", nullptr, pow_returns<2>},
    {"pow returns +inf", nullptr, pow_returns<3>},
    {"pow returns 2^-1074", nullptr, pow_returns<4>},
    {"pow returns DBL_MAX", nullptr, pow_returns<5>},
    {"log returns NaN, pow 0", log_returns<0>, pow_returns<0>},
};

TEST(BrokenMathLibrary, CallsReturnAndFrexpGivesASplitOrX) {
    for (const BrokenRow& row : broken) {
        Faulty faulty(row.name, row.log, row.pow);
        int failures = 0;
        for (const double x : binade_edges()) {
            int e = 0x5A5A5A5A;
            const double f = tavo_frexp(x, &e);
            const double af = std::fabs(f);
            const bool split = af >= 0.5 && af < 1.0;
            const bool itself = ref::same(f, x) && e == 0;
            if (!split && !itself && ++failures <= 10) {
                ADD_FAILURE() << row.name << ": tavo_frexp(" << ref::hex(x) << ") = " << ref::hex(f)
                              << " exp " << e << ", neither a fraction in [0.5, 1) nor x and 0";
            }
            for (const int n : {-1075, -1074, -1022, -1, 0, 1, 1023, 1024}) (void)tavo_ldexp(x, n);
        }
        EXPECT_EQ(failures, 0) << row.name;
    }
}

}  // namespace
