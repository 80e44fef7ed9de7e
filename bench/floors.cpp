// SPDX-License-Identifier: MIT
#include "floors.h"

#include <cfenv>
#include <cfloat>
#include <cmath>

// Compiled with the library's own floating-point options, so that pow, log
// and ceil are the calls (or the inline code) they are in the library.

namespace {

// Where doubles are evaluated wider (the x87), a store through a volatile
// rounds to double, as a correct tavo_ldexp must.
#if (defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD != 0) || \
    (defined(__i386__) && !defined(__SSE2_MATH__))
inline double narrowed(const double v) {
    volatile double n = v;
    return n;
}
#else
inline double narrowed(const double v) { return v; }
#endif

constexpr double ln2 = 0.6931471805599453;

// The integral estimate as an int: on the x87 without SSE3 through the
// rounding store, as in the library, since a truncating conversion writes
// the control word twice.
#if defined(__i386__) && !defined(__SSE2_MATH__)
inline int integral_to_int(const double c) {
    int i;
    __asm__("fistpl %0" : "=m"(i) : "t"(c) : "st");
    return i;
}
#else
inline int integral_to_int(const double c) { return static_cast<int>(c); }
#endif

// The estimate and the step of tavo_frexp: the logarithm and the quotient
// rounded to double, as the estimate is defined; 2^-c is a normal double
// and the product of a normal x by it lies in [0.25, 4), exact in any
// width, so it is not rounded.
inline double frexp_step(const double x, int* e) {
    const double c = std::ceil(narrowed(narrowed(std::log(std::fabs(x))) / ln2));
    *e = integral_to_int(c);
    return std::pow(2.0, -c) * x;
}

inline double ldexp_step(const double x, const int e) { return narrowed(std::pow(2.0, e) * x); }

// The controls as the routines switch them: on x86-64 with glibc MXCSR
// alone; on other x86 targets the x87 control word, and MXCSR too where
// the target has SSE; elsewhere the direction, through fesetround.  Each
// is read once, set to nearest (no flush, 64-bit x87 precision) and put
// back keeping the flags raised meanwhile (which live in MXCSR, but not in
// the x87 control word).
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__i386__) || defined(__x86_64__))
#if defined(__x86_64__) && defined(__SSE2_MATH__) && defined(__GLIBC__) && \
    !(defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD != 0)
#define TAVO_FLOOR_X87 0
#else
#define TAVO_FLOOR_X87 1
#endif
#if defined(__SSE__)
#define TAVO_FLOOR_SSE 1
#else
#define TAVO_FLOOR_SSE 0
#endif
struct Controls {
    unsigned csr;
    unsigned short cw;
};
inline Controls enter() {
    Controls c{};
    if (TAVO_FLOOR_SSE) {
        __asm__ __volatile__("stmxcsr %0" : "=m"(c.csr) : : "memory");
        const unsigned nearest = c.csr & ~0xe040u;
        __asm__ __volatile__("ldmxcsr %0" : : "m"(nearest) : "memory");
    }
    if (TAVO_FLOOR_X87) {
        __asm__ __volatile__("fnstcw %0" : "=m"(c.cw) : : "memory");
        const unsigned short nearest = static_cast<unsigned short>((c.cw & ~0xc00u) | 0x300u);
        __asm__ __volatile__("fldcw %0" : : "m"(nearest) : "memory");
    }
    return c;
}
inline void leave(const Controls& c) {
    if (TAVO_FLOOR_SSE) {
        unsigned now;
        __asm__ __volatile__("stmxcsr %0" : "=m"(now) : : "memory");
        const unsigned back = c.csr | (now & 0x3fu);
        __asm__ __volatile__("ldmxcsr %0" : : "m"(back) : "memory");
    }
    if (TAVO_FLOOR_X87) __asm__ __volatile__("fldcw %0" : : "m"(c.cw) : "memory");
}
const char* const switch_name = TAVO_FLOOR_SSE && TAVO_FLOOR_X87 ? "MXCSR and x87 control word"
                                : TAVO_FLOOR_SSE                 ? "MXCSR"
                                                                 : "x87 control word";
#elif defined(FE_TONEAREST)
struct Controls {
    int direction;
};
inline Controls enter() {
    Controls c{std::fegetround()};
    std::fesetround(FE_TONEAREST);
    return c;
}
inline void leave(const Controls& c) { std::fesetround(c.direction); }
const char* const switch_name = "fegetround and fesetround";
#else
// A C library with no rounding direction to set (newlib on bare metal).
struct Controls {};
inline Controls enter() { return {}; }
inline void leave(const Controls&) {}
const char* const switch_name = "nothing (no rounding direction)";
#endif

}  // namespace

__attribute__((noinline)) double floor_frexp(double x, int* e) { return frexp_step(x, e); }

__attribute__((noinline)) double floor_ldexp(double x, int e) { return ldexp_step(x, e); }

// The result of the step crosses the restore through a volatile, so that
// it is computed before it.
__attribute__((noinline)) double floor_frexp_switched(double x, int* e) {
    const Controls c = enter();
    volatile double f = frexp_step(x, e);
    leave(c);
    return f;
}

__attribute__((noinline)) double floor_ldexp_switched(double x, int e) {
    const Controls c = enter();
    volatile double p = std::pow(2.0, e);
    leave(c);
    return narrowed(p * x);
}

const char* floor_switch_name() { return switch_name; }
