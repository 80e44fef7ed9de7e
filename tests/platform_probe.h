// SPDX-License-Identifier: MIT
// What this platform's floating point really does, found by probing it once:
// which rounding directions fesetround accepts and which way the arithmetic
// then rounds, how the platform tells a quiet NaN from a signalling one, and
// which exception flags it keeps.
// Everything the suite assumes of the platform is decided here.
#ifndef TAVO_TESTS_PLATFORM_PROBE_H
#define TAVO_TESTS_PLATFORM_PROBE_H

#include <cfenv>
#include <limits>
#include <string>
#include <vector>

#include "ieee_reference.h"

namespace probe {

// --- Rounding directions ---------------------------------------------------
// A direction counts as the arithmetic rounds, not as fesetround says: on
// software floating point (armel's libgcc, Emscripten, a Cortex-M4F's
// doubles) fesetround may accept a direction that no operation follows.

struct Direction {
    const char* name;        // the FE_ macro's direction
    int mode;                // the FE_ macro
    ref::Rounding declared;  // the direction the macro names
    ref::Rounding rounding;  // what the arithmetic does once it is set
    int read_back;           // what fegetround then says
    bool in_effect() const { return rounding == declared; }
};

// Which way one addition rounds in the current direction.  The sums are
// stored, so that where arithmetic runs in wider registers (the x87) they are
// rounded to double, in that direction, before they are compared.
inline ref::Rounding arithmetic_rounding() {
    volatile double one = 1.0, minus_one = -1.0, tiny = 0x1p-60;
    volatile double up = one + tiny;
    volatile double down = one - tiny;
    volatile double negative_down = minus_one - tiny;
    if (up > 1.0) return ref::Rounding::upward;
    if (down < 1.0) return negative_down < -1.0 ? ref::Rounding::downward
                                                : ref::Rounding::toward_zero;
    return ref::Rounding::nearest;
}

inline const char* rounding_name(ref::Rounding r) {
    switch (r) {
        case ref::Rounding::nearest: return "to_nearest";
        case ref::Rounding::upward: return "upward";
        case ref::Rounding::downward: return "downward";
        case ref::Rounding::toward_zero: return "toward_zero";
    }
    return "?";
}

struct Directions {
    std::vector<Direction> accepted;  // every direction fesetround accepts
    std::vector<std::string> refused;
};

inline const Directions& directions_probed() {
    static const Directions probed = [] {
        struct Macro {
            const char* name;
            int mode;
            ref::Rounding declared;
        };
        const std::vector<Macro> macros = {
#ifdef FE_TONEAREST
            {"to_nearest", FE_TONEAREST, ref::Rounding::nearest},
#endif
#ifdef FE_UPWARD
            {"upward", FE_UPWARD, ref::Rounding::upward},
#endif
#ifdef FE_DOWNWARD
            {"downward", FE_DOWNWARD, ref::Rounding::downward},
#endif
#ifdef FE_TOWARDZERO
            {"toward_zero", FE_TOWARDZERO, ref::Rounding::toward_zero},
#endif
        };
        Directions d;
        for (const Macro& m : macros) {
            if (std::fesetround(m.mode) != 0) {
                d.refused.push_back(m.name);
                continue;
            }
            const ref::Rounding rounds = arithmetic_rounding();
            d.accepted.push_back({m.name, m.mode, m.declared, rounds, std::fegetround()});
        }
#ifdef FE_TONEAREST
        std::fesetround(FE_TONEAREST);
#endif
        return d;
    }();
    return probed;
}

// One line for a log: "rounding directions in effect: ...; accepted but
// ignored: ...; refused: ...".
inline std::string directions_summary() {
    std::string in_effect, ignored, refused;
    for (const Direction& d : directions_probed().accepted) {
        std::string& list = d.in_effect() ? in_effect : ignored;
        list += list.empty() ? "" : " ";
        list += d.name;
        if (!d.in_effect()) list += std::string(" (rounds ") + rounding_name(d.rounding) + ")";
    }
    for (const std::string& r : directions_probed().refused) refused += (refused.empty() ? "" : " ") + r;
    const auto or_none = [](const std::string& s) { return s.empty() ? std::string("none") : s; };
    return "rounding directions in effect: " + or_none(in_effect) +
           "; accepted but ignored: " + or_none(ignored) + "; refused: " + or_none(refused);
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

#endif
