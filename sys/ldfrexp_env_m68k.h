// SPDX-License-Identifier: MIT
// tavo ldfrexp, private: the environment on m68k with a 68881 or 68882
// FPU, through its control register, the FPCR (see ldfrexp_env.h for the
// interface).
//
// The FPCR holds controls alone: the rounding mode in bits 4 and 5 (to
// nearest is 0), the rounding precision in bits 6 and 7 (extended 0,
// single 1, double 2) and the exception enables in bits 8 to 15.  Its
// flags are in the FPSR, which is not touched.  Doubles are evaluated in
// the FPU's extended registers, and the precision rounds every result's
// significand, as the x87's precision field does: at single precision
// any product of a double is spoilt.  So the precision is switched with
// the direction, and the product is made at extended precision wherever
// the caller's is another.  (The one-register template does not fit: its
// product is spoilt only by a flush, and only for a subnormal factor.)
// The register is moved whole with fmove.l, and put back bit for bit.
//   Unlike the x87's loads, FMOVE rounds a double to the precision as it
// brings it into a register, so at single precision x would be spoilt on
// its way in, before the probe or the switch could act.  So the routines
// carry x as its two words, a copy that no arithmetic reads, and load it
// only in an environment that keeps it whole (see ldfrexp_env.h).

#ifndef TAVO_SYS_LDFREXP_ENV_M68K_H
#define TAVO_SYS_LDFREXP_ENV_M68K_H

// clang-format off
#if !(defined(__GNUC__) || defined(__clang__)) || !defined(__m68k__) || !defined(__HAVE_68881__)
#error "ldfrexp_env_m68k.h is for m68k with a 68881 or 68882 FPU, with GCC or clang: sys/ldfrexp_env.h picks the header of each platform"
#endif
// clang-format on

#include "ldfrexp_probe.h"

namespace {

constexpr unsigned fpcr_rounding = 0x30u;
constexpr unsigned fpcr_precision = 0xc0u;
inline unsigned read_fpcr() {
    unsigned v;
    __asm__ __volatile__("fmove.l %%fpcr, %0" : "=dm"(v) : : "memory");
    return v;
}
inline void write_fpcr(const unsigned v) {
    __asm__ __volatile__("fmove.l %0, %%fpcr" : : "dm"(v) : "memory");
}

// The probe's sums round to 1 at single precision, so it sees that
// precision as it sees a direction.
inline bool in_default_environment() { return rounds_to_nearest_in_full(); }

struct Saved {
    unsigned fpcr;
};
inline bool enter_default(Saved& s) {
    s.fpcr = read_fpcr();
    if ((s.fpcr & (fpcr_rounding | fpcr_precision)) == 0) return false;
    write_fpcr(s.fpcr & ~(fpcr_rounding | fpcr_precision));
    return true;
}
// At extended precision the product of an exact factor is exact before it
// is narrowed to double, and rounds once there; so it is made so wherever
// the caller's precision is another.
inline bool product_needs_default(const Saved& s, bool) { return (s.fpcr & fpcr_precision) != 0; }
inline void use_callers_direction(const Saved& s) {
    write_fpcr((read_fpcr() & ~fpcr_rounding) | (s.fpcr & fpcr_rounding));
}
inline void leave(const Saved& s) { write_fpcr(s.fpcr); }

// x's words pass through an empty asm statement, so that the compiler
// cannot load x into the FPU early and take the words from there.  The
// volatiles of load_after_switch are read only after the switch (an asm
// statement that clobbers memory), and x is made from what they give.
#define TAVO_ENV_CARRIES_OPERANDS 1
struct Carried {
    unsigned words[2];
};
inline Carried carry(const double x) {
    Carried c;
    __builtin_memcpy(c.words, &x, sizeof x);
    __asm__("" : "+d"(c.words[0]), "+d"(c.words[1]));
    return c;
}
inline double load(const Carried c) {
    double x;
    __builtin_memcpy(&x, c.words, sizeof x);
    return x;
}
inline double load_after_switch(const Carried c) {
    volatile unsigned high = c.words[0], low = c.words[1];
    const Carried now = {{high, low}};
    return load(now);
}
// FMOVE rounds an int too, beyond 2^24 at single precision.
inline int load_after_switch(const int e) {
    volatile int held = e;
    return held;
}

}  // namespace

#endif  // TAVO_SYS_LDFREXP_ENV_M68K_H
