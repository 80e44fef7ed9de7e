// SPDX-License-Identifier: MIT
// What this platform's floating point really does, found by probing it once:
// which rounding directions fesetround accepts and which way the arithmetic
// then rounds, how the platform tells a quiet NaN from a signalling one, and
// which exception flags it keeps.
// Everything the suite assumes of the platform is decided here.
#ifndef TAVO_TESTS_PLATFORM_PROBE_H
#define TAVO_TESTS_PLATFORM_PROBE_H

#ifdef __cplusplus
#include <cfenv>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string>
#include <vector>
#else
#include <fenv.h>
#include <stddef.h>
#include <string.h>
#endif

#include "ieee_reference.h"

// --- Rounding directions: the C99 core ----------------------------------------
// The rounding directions are probed by C tests too, so this part is written
// in the common subset of C99 and C++, like the reference's core.
// A direction counts as the arithmetic rounds, not as fesetround says: on
// software floating point (armel's libgcc, Emscripten, a Cortex-M4F's
// doubles) fesetround may accept a direction that no operation follows.
// A C library that defines no FE_ macro at all (newlib) has one direction,
// the one the program starts in, to nearest: it is probed like the others
// but never set, and every table and sweep still runs in it.

struct tavo_probe_direction {
    const char* name;                 // the FE_ macro's direction
    int mode;                         // the FE_ macro
    int settable;                     // 0 for the one direction that is never set
    enum tavo_ref_rounding declared;  // the direction the macro names
    int accepted;                     // whether fesetround accepted it
    enum tavo_ref_rounding rounding;  // what the arithmetic does once it is set
    int read_back;                    // what fegetround then says
};

// Which way one addition rounds in the current direction.  The sums are
// stored, so that where arithmetic runs in wider registers (the x87) they are
// rounded to double, in that direction, before they are compared.
TAVO_REF_INLINE enum tavo_ref_rounding tavo_probe_arithmetic_rounding(void) {
    volatile double one = 1.0, minus_one = -1.0, tiny = 0x1p-60;
    volatile double up = one + tiny;
    volatile double down = one - tiny;
    volatile double negative_down = minus_one - tiny;
    if (up > 1.0) return TAVO_REF_UPWARD;
    if (down < 1.0) return negative_down < -1.0 ? TAVO_REF_DOWNWARD : TAVO_REF_TOWARD_ZERO;
    return TAVO_REF_NEAREST;
}

TAVO_REF_INLINE const char* tavo_probe_rounding_name(enum tavo_ref_rounding r) {
    switch (r) {
        case TAVO_REF_NEAREST:
            return "to_nearest";
        case TAVO_REF_UPWARD:
            return "upward";
        case TAVO_REF_DOWNWARD:
            return "downward";
        case TAVO_REF_TOWARD_ZERO:
            return "toward_zero";
        case TAVO_REF_TIES_AWAY:
            return "ties_away";
        case TAVO_REF_TO_ODD:
            return "to_odd";
    }
    return "?";
}

// Puts a direction in place; whether fesetround took it.
TAVO_REF_INLINE int tavo_probe_set(const struct tavo_probe_direction* d) {
    return !d->settable || fesetround(d->mode) == 0;
}

// Back to nearest, where there is a macro for it.
TAVO_REF_INLINE void tavo_probe_set_nearest(void) {
#ifdef FE_TONEAREST
    fesetround(FE_TONEAREST);
#endif
}

// Probes each direction the C library names, into out, which has room for
// TAVO_PROBE_DIRECTIONS; returns how many there are.  Leaves the direction
// to nearest.
#define TAVO_PROBE_DIRECTIONS 4
TAVO_REF_INLINE int tavo_probe_directions(struct tavo_probe_direction* out) {
    static const struct tavo_probe_direction named[] = {
#ifdef FE_TONEAREST
        {"to_nearest", FE_TONEAREST, 1, TAVO_REF_NEAREST, 0, TAVO_REF_NEAREST, 0},
#else
        {"to_nearest", 0, 0, TAVO_REF_NEAREST, 0, TAVO_REF_NEAREST, 0},
#endif
#ifdef FE_UPWARD
        {"upward", FE_UPWARD, 1, TAVO_REF_UPWARD, 0, TAVO_REF_NEAREST, 0},
#endif
#ifdef FE_DOWNWARD
        {"downward", FE_DOWNWARD, 1, TAVO_REF_DOWNWARD, 0, TAVO_REF_NEAREST, 0},
#endif
#ifdef FE_TOWARDZERO
        {"toward_zero", FE_TOWARDZERO, 1, TAVO_REF_TOWARD_ZERO, 0, TAVO_REF_NEAREST, 0},
#endif
    };
    const int n = (int)(sizeof named / sizeof named[0]);
    int i;
    for (i = 0; i < n; ++i) {
        out[i] = named[i];
        out[i].accepted = tavo_probe_set(&out[i]);
        if (!out[i].accepted) continue;
        out[i].rounding = tavo_probe_arithmetic_rounding();
        out[i].read_back = fegetround();
    }
    tavo_probe_set_nearest();
    return n;
}

TAVO_REF_INLINE void tavo_probe_append(char* buf, size_t size, const char* s) {
    const size_t used = strlen(buf);
    if (used + 1 < size) snprintf(buf + used, size - used, "%s", s);
}

// One line for a log, into buf: "rounding directions in effect: ...;
// accepted but ignored: ...; refused: ...".
#define TAVO_PROBE_SUMMARY_SIZE 400
TAVO_REF_INLINE const char* tavo_probe_summary(char* buf, size_t size,
                                               const struct tavo_probe_direction* d, int n) {
    static const char* const heads[3] = {
        "rounding directions in effect:", "; accepted but ignored:", "; refused:"};
    int list, i;
    buf[0] = '\0';
    for (list = 0; list < 3; ++list) {
        int none = 1;
        tavo_probe_append(buf, size, heads[list]);
        for (i = 0; i < n; ++i) {
            const int in = !d[i].accepted ? 2 : d[i].rounding == d[i].declared ? 0 : 1;
            if (in != list) continue;
            none = 0;
            tavo_probe_append(buf, size, " ");
            tavo_probe_append(buf, size, d[i].name);
            if (in == 1) {
                tavo_probe_append(buf, size, " (rounds ");
                tavo_probe_append(buf, size, tavo_probe_rounding_name(d[i].rounding));
                tavo_probe_append(buf, size, ")");
            }
            if (!d[i].settable)
                tavo_probe_append(buf, size, " (never set: this C library defines no FE_ macro)");
        }
        if (none) tavo_probe_append(buf, size, " none");
    }
    return buf;
}

#ifdef __cplusplus
namespace probe {

// --- Flags ---------------------------------------------------------------------
// Each flag by its FE_ macro where the C library has one, and 0 where not;
// x86's denormal flag (bit 0x02: mingw-w64's FE_DENORMAL, musl's unnamed
// bit) where FE_ALL_EXCEPT counts it.
#if defined(FE_INEXACT)
inline constexpr int inexact_flag = FE_INEXACT;
#else
inline constexpr int inexact_flag = 0;
#endif
#if defined(FE_UNDERFLOW)
inline constexpr int underflow_flag = FE_UNDERFLOW;
#else
inline constexpr int underflow_flag = 0;
#endif
#if defined(FE_OVERFLOW)
inline constexpr int overflow_flag = FE_OVERFLOW;
#else
inline constexpr int overflow_flag = 0;
#endif
#if defined(FE_INVALID)
inline constexpr int invalid_flag = FE_INVALID;
#else
inline constexpr int invalid_flag = 0;
#endif
#if (defined(__i386__) || defined(__x86_64__)) && defined(FE_ALL_EXCEPT) && (FE_ALL_EXCEPT & 0x02)
inline constexpr int denormal_flag = 0x02;
#else
inline constexpr int denormal_flag = 0;
#endif

// --- Rounding directions -------------------------------------------------------

struct Direction {
    const char* name;        // the FE_ macro's direction
    int mode;                // the FE_ macro
    ref::Rounding declared;  // the direction the macro names
    ref::Rounding rounding;  // what the arithmetic does once it is set
    int read_back;           // what fegetround then says
    bool settable = true;    // false for the one direction that is never set
    bool in_effect() const { return rounding == declared; }
    // Puts the direction in place; whether fesetround took it.
    bool set() const { return !settable || std::fesetround(mode) == 0; }
};

// Back to nearest, where there is a macro for it.
inline void set_nearest() { tavo_probe_set_nearest(); }

inline ref::Rounding arithmetic_rounding() {
    return static_cast<ref::Rounding>(tavo_probe_arithmetic_rounding());
}

inline const char* rounding_name(ref::Rounding r) {
    return tavo_probe_rounding_name(static_cast<tavo_ref_rounding>(r));
}

// Every direction the C library names, probed once.
inline const std::vector<tavo_probe_direction>& named_directions() {
    static const std::vector<tavo_probe_direction> named = [] {
        tavo_probe_direction d[TAVO_PROBE_DIRECTIONS];
        const int n = tavo_probe_directions(d);
        return std::vector<tavo_probe_direction>(d, d + n);
    }();
    return named;
}

struct Directions {
    std::vector<Direction> accepted;  // every direction fesetround accepts
    std::vector<std::string> refused;
};

inline const Directions& directions_probed() {
    static const Directions probed = [] {
        Directions d;
        for (const tavo_probe_direction& p : named_directions()) {
            if (!p.accepted) {
                d.refused.push_back(p.name);
                continue;
            }
            d.accepted.push_back({p.name, p.mode, static_cast<ref::Rounding>(p.declared),
                                  static_cast<ref::Rounding>(p.rounding), p.read_back,
                                  p.settable != 0});
        }
        return d;
    }();
    return probed;
}

// The directions the arithmetic really follows here, to nearest first.
inline const std::vector<Direction>& directions_in_effect() {
    static const std::vector<Direction> in_effect = [] {
        std::vector<Direction> out;
        for (const Direction& d : directions_probed().accepted)
            if (d.in_effect()) out.push_back(d);
        return out;
    }();
    return in_effect;
}

// One line for a log: "rounding directions in effect: ...; accepted but
// ignored: ...; refused: ...".
inline std::string directions_summary() {
    char buf[TAVO_PROBE_SUMMARY_SIZE];
    const std::vector<tavo_probe_direction>& named = named_directions();
    return tavo_probe_summary(buf, sizeof buf, named.data(), static_cast<int>(named.size()));
}

// --- NaN -------------------------------------------------------------------
// Which NaNs are quiet is the platform's own convention: IEEE 754-2008 marks
// a quiet NaN with a set bit 51, legacy MIPS with a clear one.

// The platform's own NaNs, fixed at compile time.  They, and the NaNs that
// are checked, are handled by reference: on the x87, loading a double into a
// register quiets a signalling NaN.
inline constexpr double quiet_nan = std::numeric_limits<double>::quiet_NaN();
inline constexpr double signalling_nan = std::numeric_limits<double>::signaling_NaN();

inline bool quiet_bit(const double& v) { return ((ref::bits(v) >> 51) & 1) != 0; }

// The bits of v as stored, read byte by byte through a volatile.  A
// compiler may fold the bits of a constant signalling NaN as if it had
// been loaded into an x87 register, which quiets it (g++ for i686 did, in
// one build of the flag tests); memory read at run time holds the NaN as
// written.
inline std::uint64_t stored_bits(const double& v) {
    const volatile unsigned char* const p = reinterpret_cast<const volatile unsigned char*>(&v);
    unsigned char bytes[sizeof(double)];
    for (std::size_t i = 0; i < sizeof bytes; ++i) bytes[i] = p[i];
    std::uint64_t u;
    std::memcpy(&u, bytes, sizeof u);
    return u;
}

// Whether arithmetic on v raises FE_INVALID, where the platform has the flag.
inline bool raises_invalid(const double& v) {
#ifdef FE_INVALID
    std::feclearexcept(FE_INVALID);
    volatile double x = v, one = 1.0;
    volatile double sum = x + one;
    (void)sum;
    const bool raised = std::fetestexcept(FE_INVALID) != 0;
    std::feclearexcept(FE_INVALID);
    return raised;
#else
    (void)v;
    return false;
#endif
}

// What an out-of-line function taking (double, int), as tavo_ldexp does,
// receives as the double's bits: where doubles live on the x87, a compiler
// may copy the argument through a register, which quiets a signalling NaN.
#if defined(__GNUC__) || defined(__clang__)
__attribute__((noinline))
#endif
inline std::uint64_t
bits_received(const double v, int) {
    return stored_bits(v);
}

// Whether the flag tells the NaNs apart here: a signalling NaN raises it.
inline bool invalid_flag_works() {
    static const bool works = raises_invalid(signalling_nan);
    return works;
}

// A NaN is quiet if it is quiet as the platform's own quiet NaN is, or if
// arithmetic on it raises no FE_INVALID where that flag tells.
inline bool is_quiet_nan(const double& v) {
    if (!ref::is_nan(v)) return false;
    if (quiet_bit(v) == quiet_bit(quiet_nan)) return true;
    return invalid_flag_works() && !raises_invalid(v);
}

// --- Exception flags ---------------------------------------------------------
// The flags this platform keeps once raised: those of FE_ALL_EXCEPT that
// feraiseexcept sets and fetestexcept then reads back.  None where there are
// no FE_ macros (newlib) or the floating point keeps no flags (software
// floating point whose fenv routines do nothing).

struct Flag {
    const char* name;
    int bit;
};

inline const std::vector<Flag>& flags_defined() {
    static const std::vector<Flag> defined = {
#ifdef FE_INEXACT
        {"FE_INEXACT", FE_INEXACT},
#endif
#ifdef FE_UNDERFLOW
        {"FE_UNDERFLOW", FE_UNDERFLOW},
#endif
#ifdef FE_OVERFLOW
        {"FE_OVERFLOW", FE_OVERFLOW},
#endif
#ifdef FE_DIVBYZERO
        {"FE_DIVBYZERO", FE_DIVBYZERO},
#endif
#ifdef FE_INVALID
        {"FE_INVALID", FE_INVALID},
#endif
    };
    return defined;
}

inline int flags_kept() {
    static const int kept = [] {
        int set = 0;
#ifdef FE_ALL_EXCEPT
        for (const Flag& f : flags_defined()) {
            std::feclearexcept(f.bit);
            std::feraiseexcept(f.bit);
            if (std::fetestexcept(f.bit) == f.bit) set |= f.bit;
            std::feclearexcept(f.bit);
        }
#endif
        return set;
    }();
    return kept;
}

// The kept flags that the arithmetic itself raises: software floating point
// (armel's libgcc, a Cortex-M4F's doubles) may keep what feraiseexcept
// raises and raise nothing of its own.  Found from an overflow, an
// underflow, 0 * inf and 1 / 0, each stored, so that on the x87 it is
// rounded to double.
inline int flags_raised_by_arithmetic() {
    static const int raised = [] {
        int set = 0;
#ifdef FE_ALL_EXCEPT
        volatile double huge = 0x1p1000, tiny = 0x1p-1000, zero = 0.0, one = 1.0;
        std::feclearexcept(flags_kept());
        volatile double overflowed = huge * huge;
        volatile double underflowed = tiny * tiny;
        volatile double invalid = overflowed * zero;
        volatile double divided = one / zero;
        (void)underflowed;
        (void)invalid;
        (void)divided;
        set = std::fetestexcept(flags_kept());
        std::feclearexcept(flags_kept());
#endif
        return set;
    }();
    return raised;
}

// "FE_INEXACT FE_UNDERFLOW", or "none".
inline std::string flag_names(const int set) {
    std::string names;
    for (const Flag& f : flags_defined()) {
        if ((set & f.bit) == 0) continue;
        if (!names.empty()) names += ' ';
        names += f.name;
    }
    return names.empty() ? "none" : names;
}

}  // namespace probe
#endif  // __cplusplus

#endif
