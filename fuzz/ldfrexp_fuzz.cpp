// SPDX-License-Identifier: MIT
// Differential fuzz target: both routines against the field-decoding
// reference, and against what they must leave behind.
//
// An input is up to 14 bytes, missing ones read as zero, later ones ignored:
//   bytes 0-7    x, its bits, most significant byte first (as %016llx shows
//                them: sign and exponent come first)
//   bytes 8-11   e for tavo_ldexp, a two's complement int, most significant
//                byte first
//   byte 12      the rounding direction: an index, modulo their number, into
//                the directions this platform's arithmetic really follows
//                (to nearest first)
//   byte 13      flags to raise before each call, one bit each, in the order
//                inexact, underflow, overflow, divide-by-zero, invalid (those
//                the platform has)
//
// For each input it checks
//   - tavo_frexp(x) and tavo_ldexp(x, e) bit for bit against the reference,
//     and that a NaN result is quiet;
//   - that the caller's direction is the one in effect after each call;
//   - errno: tavo_frexp never changes it, and tavo_ldexp leaves it as
//     pow(2, e) alone does;
//   - flags: neither call clears a flag raised before it, and tavo_frexp of
//     a quiet NaN raises no FE_INVALID, where that flag tells NaNs apart.
// On a failure it prints the input and what was wrong, and aborts.
//
// Built as a libFuzzer target with -DTAVO_FUZZ=ON (clang); the same entry
// point replays the stored corpus on every platform through
// fuzz/replay_main.cpp.

#include <tavo/sys/ldfrexp.h>

#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "ieee_reference.h"
#include "platform_probe.h"

namespace {

struct Input {
    double x;
    int e;
    unsigned direction_byte;
    unsigned flags_byte;
    std::uint8_t bytes[14];
};

Input decode(const std::uint8_t* data, std::size_t size) {
    Input in{};
    for (std::size_t i = 0; i < sizeof in.bytes; ++i) in.bytes[i] = i < size ? data[i] : 0;
    std::uint64_t xb = 0;
    for (int i = 0; i < 8; ++i) xb = (xb << 8) | in.bytes[i];
    std::uint32_t eb = 0;
    for (int i = 8; i < 12; ++i) eb = (eb << 8) | in.bytes[i];
    in.x = ref::from_bits(xb);
    // Two's complement without an implementation-defined conversion.
    in.e = eb < 0x80000000u ? static_cast<int>(eb) : -static_cast<int>(~eb) - 1;
    in.direction_byte = in.bytes[12];
    in.flags_byte = in.bytes[13];
    return in;
}

int raised_flags() {
#if defined(FE_ALL_EXCEPT)
    return std::fetestexcept(FE_ALL_EXCEPT);
#else
    return 0;
#endif
}
void clear_flags() {
#if defined(FE_ALL_EXCEPT)
    std::feclearexcept(FE_ALL_EXCEPT);
#endif
}

// Clears the flags, raises those byte 13 asks for (its bits in the order of
// the flags the platform names), and returns those that are then really
// raised (on some platforms none stick).
int raise_flags(unsigned byte) {
    clear_flags();
    int mask = 0;
    const std::vector<probe::Flag>& flags = probe::flags_defined();
    for (std::size_t i = 0; i < flags.size(); ++i)
        if (byte & (1u << i)) mask |= flags[i].bit;
    if (mask != 0) std::feraiseexcept(mask);
    return raised_flags();
}

// pow, called through a pointer, so that no compiler replaces it or folds it.
double (*volatile pow_routine)(double, double) = [](double b, double n) { return std::pow(b, n); };

constexpr int errno_sentinel = 12345;

// The failure report: what was wrong, then the input that showed it.
[[noreturn]] void fail(const Input& in, const probe::Direction& d, int raised, const char* what,
                       const char* detail) {
    probe::set_nearest();
    std::printf("ldfrexp_fuzz: FAILED: %s\n  %s\n", what, detail);
    std::printf("  input: x = %s, e = %d, direction %s, flags raised first 0x%x\n  bytes:",
                ref::hex(in.x).c_str(), in.e, d.name, static_cast<unsigned>(raised));
    for (const std::uint8_t b : in.bytes) std::printf(" %02x", b);
    std::printf("\n");
    std::fflush(stdout);
    std::abort();
}

void check(const Input& in) {
    const std::vector<probe::Direction>& dirs = probe::directions_in_effect();
    const probe::Direction& d = dirs[in.direction_byte % dirs.size()];
    const double x = in.x;
    char detail[256];

    // Everything expected is found first, to nearest.
    probe::set_nearest();
    const bool quiet_x = ref::is_nan(x) && probe::is_quiet_nan(x);
    const ref::Split want_split = ref::frexp_result(x);
    const double want_scaled = ref::ldexp_factor_first(x, in.e, d.rounding);
    errno = errno_sentinel;
    volatile double factor = pow_routine(2.0, static_cast<double>(in.e));
    (void)factor;
    const int want_ldexp_errno = errno;

    // tavo_frexp, in the direction and with the flags asked for.
    const int raised = raise_flags(in.flags_byte);
    d.set();
    errno = errno_sentinel;
    int e = 0x5A5A5A5A;
    const double f = tavo_frexp(x, &e);
    const int frexp_errno = errno;
    const int frexp_direction = std::fegetround();
    const int frexp_flags = raised_flags();
    probe::set_nearest();

    // tavo_ldexp, the same way.
    raise_flags(in.flags_byte);
    d.set();
    errno = errno_sentinel;
    const double l = tavo_ldexp(x, in.e);
    const int ldexp_errno = errno;
    const int ldexp_direction = std::fegetround();
    const int ldexp_flags = raised_flags();
    probe::set_nearest();
    clear_flags();

    if (!ref::same(f, want_split.f) || e != want_split.e) {
        std::snprintf(detail, sizeof detail, "tavo_frexp gave %s exp %d, want %s exp %d",
                      ref::hex(f).c_str(), e, ref::hex(want_split.f).c_str(), want_split.e);
        fail(in, d, raised, "tavo_frexp's result", detail);
    }
    if (!ref::same(l, want_scaled)) {
        std::snprintf(detail, sizeof detail, "tavo_ldexp gave %s, want %s", ref::hex(l).c_str(),
                      ref::hex(want_scaled).c_str());
        fail(in, d, raised, "tavo_ldexp's result", detail);
    }
    if (frexp_direction != d.read_back || ldexp_direction != d.read_back) {
        std::snprintf(detail, sizeof detail,
                      "fegetround() after tavo_frexp %d, after tavo_ldexp %d, want %d",
                      frexp_direction, ldexp_direction, d.read_back);
        fail(in, d, raised, "the caller's rounding direction", detail);
    }
    if (frexp_errno != errno_sentinel) {
        std::snprintf(detail, sizeof detail, "tavo_frexp changed errno from %d to %d",
                      errno_sentinel, frexp_errno);
        fail(in, d, raised, "errno", detail);
    }
    if (ldexp_errno != want_ldexp_errno) {
        std::snprintf(detail, sizeof detail,
                      "tavo_ldexp left errno %d; pow(2, e) alone leaves %d (set to %d before)",
                      ldexp_errno, want_ldexp_errno, errno_sentinel);
        fail(in, d, raised, "errno", detail);
    }
    if ((frexp_flags & raised) != raised || (ldexp_flags & raised) != raised) {
        std::snprintf(detail, sizeof detail,
                      "flags 0x%x raised before; after tavo_frexp 0x%x, after tavo_ldexp 0x%x",
                      static_cast<unsigned>(raised), static_cast<unsigned>(frexp_flags),
                      static_cast<unsigned>(ldexp_flags));
        fail(in, d, raised, "a raised flag was cleared", detail);
    }
#ifdef FE_INVALID
    if (quiet_x && probe::invalid_flag_works() && !(raised & FE_INVALID) &&
        (frexp_flags & FE_INVALID)) {
        std::snprintf(detail, sizeof detail, "tavo_frexp of a quiet NaN raised FE_INVALID");
        fail(in, d, raised, "FE_INVALID", detail);
    }
#else
    (void)quiet_x;
#endif
    // Last, since the probe's own arithmetic raises and clears flags.
    if ((ref::is_nan(f) && !probe::is_quiet_nan(f)) ||
        (ref::is_nan(l) && !probe::is_quiet_nan(l))) {
        std::snprintf(detail, sizeof detail, "tavo_frexp gave %s, tavo_ldexp %s",
                      ref::hex(f).c_str(), ref::hex(l).c_str());
        fail(in, d, raised, "a NaN result is signalling", detail);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    check(decode(data, size));
    return 0;
}
