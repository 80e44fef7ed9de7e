// SPDX-License-Identifier: MIT
// tavo ldfrexp, private: the environment on x86, through its two units'
// control registers (see ldfrexp_env.h for the interface).
//
// The registers are read and written directly: the C library's fenv
// routines may set both units from one (mingw-w64's copy the x87's
// direction into MXCSR) or leave flush-to-zero on.  Each unit is switched
// only where this code or the math library computes on it, and each gets
// back its own settings, so a caller that set the two apart finds them
// apart still.  A unit that is not switched has a form that does nothing.
//   MXCSR: flags in bits 0 to 5, denormals-are-zero in bit 6, the rounding
// field in bits 13 and 14, flush-to-zero in bit 15.
//   x87 control word: precision in bits 8 and 9 (24, 53 or 64 bits), the
// rounding field in bits 10 and 11; its flags are in the status word,
// which is not touched.
// With glibc on x86-64, double arithmetic and the math library run on SSE
// alone; elsewhere the math library may use the x87 too (mingw-w64's log
// does), and on i386 the x87 is the unit the arithmetic runs on.

#ifndef TAVO_SYS_LDFREXP_ENV_X86_H
#define TAVO_SYS_LDFREXP_ENV_X86_H

// clang-format off
#if !(defined(__GNUC__) || defined(__clang__)) || !(defined(__i386__) || defined(__x86_64__))
#error "ldfrexp_env_x86.h is for x86 with GCC or clang: sys/ldfrexp_env.h picks the header of each platform"
#endif
// clang-format on

#include "ldfrexp_probe.h"

// x86-64 whose doubles are evaluated on SSE alone (not GCC's -mfpmath=387
// or sse+387, which may put any of them on the x87).  clang has neither
// option on x86-64, but clang 15 gives FLT_EVAL_METHOD as -1 under
// -freciprocal-math and its kin, which is not a wide evaluation.
#if defined(__x86_64__) && defined(__SSE2_MATH__) && \
    (!defined(TAVO_WIDE_EVALUATION) || defined(__clang__))
#define TAVO_X86_SSE_ONLY 1
#endif
#if defined(TAVO_X86_SSE_ONLY) && defined(__GLIBC__)
#define TAVO_SWITCH_SSE 1
#else
#define TAVO_SWITCH_X87 1
#if defined(__SSE__)
#define TAVO_SWITCH_SSE 1
#endif
#endif

namespace {

// --- SSE: MXCSR --------------------------------------------------------------
#if defined(TAVO_SWITCH_SSE)
constexpr unsigned mxcsr_flags = 0x3fu;
constexpr unsigned mxcsr_daz = 0x40u;
constexpr unsigned mxcsr_rounding = 0x6000u;
constexpr unsigned mxcsr_flush = 0x8000u | mxcsr_daz;
inline unsigned read_mxcsr() {
    unsigned csr;
    __asm__ __volatile__("stmxcsr %0" : "=m"(csr) : : "memory");
    return csr;
}
inline void write_mxcsr(unsigned csr) {
    __asm__ __volatile__("ldmxcsr %0" : : "m"(csr) : "memory");
}
inline bool mxcsr_default(const unsigned csr) {
    return (csr & (mxcsr_rounding | mxcsr_flush)) == 0;
}
inline bool sse_enter(unsigned& csr) {
    csr = read_mxcsr();
    if (mxcsr_default(csr)) return false;
    write_mxcsr(csr & ~(mxcsr_rounding | mxcsr_flush));
    return true;
}
// Denormals-are-zero would take a subnormal factor for zero; flush-to-zero
// acts on results alone.
inline bool sse_spoils(const unsigned csr, const bool subnormal_factor) {
    return subnormal_factor && (csr & mxcsr_daz) != 0;
}
inline void sse_use_direction(const unsigned csr) {
    write_mxcsr((read_mxcsr() & ~mxcsr_rounding) | (csr & mxcsr_rounding));
}
inline void sse_leave(const unsigned csr) {
    write_mxcsr((read_mxcsr() & mxcsr_flags) | (csr & ~mxcsr_flags));
}
#else
inline bool sse_enter(unsigned& csr) {
    csr = 0;
    return false;
}
inline bool sse_spoils(unsigned, bool) { return false; }
inline void sse_use_direction(unsigned) {}
inline void sse_leave(unsigned) {}
#endif

// --- The x87: its control word ------------------------------------------------
#if defined(TAVO_SWITCH_X87)
constexpr unsigned x87_precision = 0x300u;  // also the field's value for 64 bits
constexpr unsigned x87_53_bits = 0x200u;
constexpr unsigned x87_rounding = 0xc00u;
inline unsigned read_x87() {
    unsigned short cw;
    __asm__ __volatile__("fnstcw %0" : "=m"(cw) : : "memory");
    return cw;
}
inline void write_x87(const unsigned cw) {
    const unsigned short v = static_cast<unsigned short>(cw);
    __asm__ __volatile__("fldcw %0" : : "m"(v) : "memory");
}
// 53 bits, the default on Windows, serves as well as 64.
inline bool x87_default(const unsigned cw) {
    return (cw & x87_rounding) == 0 && (cw & x87_53_bits) != 0;
}
inline bool x87_enter(unsigned& cw) {
    cw = read_x87();
    if (x87_default(cw)) return false;
    write_x87((cw & ~(x87_rounding | x87_precision)) | x87_precision);
    return true;
}
// Where doubles are evaluated on the x87, any product is spoilt at 24
// bits.  On x86-64 whose doubles run on SSE the x87 is switched for the
// math library alone: the product is made on SSE, which the x87's
// precision does not reach, so it is made as the caller's own would be.
#if defined(TAVO_X86_SSE_ONLY)
inline bool x87_spoils(unsigned) { return false; }
#else
inline bool x87_spoils(const unsigned cw) { return (cw & x87_53_bits) == 0; }
#endif
inline void x87_use_direction(const unsigned cw) {
    write_x87((read_x87() & ~x87_rounding) | (cw & x87_rounding));
}
inline void x87_leave(const unsigned cw) { write_x87(cw); }
#else
inline bool x87_enter(unsigned& cw) {
    cw = 0;
    return false;
}
inline bool x87_spoils(unsigned) { return false; }
inline void x87_use_direction(unsigned) {}
inline void x87_leave(unsigned) {}
#endif

// --- The probe -----------------------------------------------------------------
#if defined(__x86_64__) && !defined(TAVO_X86_SSE_ONLY)
// x86-64 built for the x87 (-mfpmath=387 or sse+387): the probe's
// arithmetic runs on the x87, while the math library runs on SSE, whose
// state the probe cannot see, so MXCSR is read too.
inline bool in_default_environment() {
    return rounds_to_nearest_in_full() && mxcsr_default(read_mxcsr());
}
#else
inline bool in_default_environment() { return rounds_to_nearest_in_full(); }
#endif

// --- Both ------------------------------------------------------------------------
struct Saved {
    unsigned csr;
    unsigned cw;
};
inline bool enter_default(Saved& s) {
    const bool sse = sse_enter(s.csr);
    const bool x87 = x87_enter(s.cw);
    return sse || x87;
}
inline bool product_needs_default(const Saved& s, const bool subnormal_factor) {
    return sse_spoils(s.csr, subnormal_factor) || x87_spoils(s.cw);
}
inline void use_callers_direction(const Saved& s) {
    sse_use_direction(s.csr);
    x87_use_direction(s.cw);
}
inline void leave(const Saved& s) {
    sse_leave(s.csr);
    x87_leave(s.cw);
}

}  // namespace

#endif  // TAVO_SYS_LDFREXP_ENV_X86_H
