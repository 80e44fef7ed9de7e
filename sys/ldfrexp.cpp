// SPDX-License-Identifier: MIT
// tavo ldfrexp: power-of-two scaling and splitting, computed from pow, log
// and ceil alone.  No routine here reads the bits of a double.

#include "ldfrexp.h"

#include <cfenv>
#include <cfloat>
#include <cmath>

// Everything below relies on IEEE double semantics: signed zeros, infinities,
// NaN, a division that is not turned into a multiplication, and arithmetic
// that is neither folded at compile time nor moved across a change of the
// rounding direction.  The build adds the options that give them (among them
// -frounding-math); a fast-math build without them gets an error rather than
// wrong answers.  Compiled bare, with none of those options, the code still
// holds: the direction probe reads a volatile, which no compiler may fold,
// and every constant that a float would not hold exactly is written as a
// long double literal that is exactly a double, so that
// -fsingle-precision-constant cannot shorten it.
// Alpha is the exception: gcc there may fix every instruction's rounding to
// nearest (-mfp-rounding-mode=n, Debian's default) while pow follows the
// direction set in the FPCR, and no macro tells the two apart, so this file
// needs -mfp-rounding-mode=d there, which the build gives.
// A build with one of fast-math's licences gets an error that names the
// option, where the compiler tells of it: every compiler defines
// __FAST_MATH__ and __FINITE_MATH_ONLY__, and g++ from version 12 on also
// __ASSOCIATIVE_MATH__, __RECIPROCAL_MATH__ and __NO_SIGNED_ZEROS__ (g++ 11
// and older tell of none of those three).
#if defined(__FAST_MATH__)
#error "sys/ldfrexp.cpp needs IEEE floating point: compile it without -ffast-math, -Ofast or -ffp-model=fast"
#elif defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__
#error "sys/ldfrexp.cpp needs IEEE floating point: compile it without -ffinite-math-only"
#elif defined(__ASSOCIATIVE_MATH__) && defined(__RECIPROCAL_MATH__) && defined(__NO_SIGNED_ZEROS__)
#error "sys/ldfrexp.cpp needs IEEE floating point: compile it without -funsafe-math-optimizations"
#elif defined(__ASSOCIATIVE_MATH__)
#error "sys/ldfrexp.cpp needs IEEE floating point: compile it without -fassociative-math"
#elif defined(__RECIPROCAL_MATH__)
#error "sys/ldfrexp.cpp needs IEEE floating point: compile it without -freciprocal-math"
#elif defined(__NO_SIGNED_ZEROS__)
#error "sys/ldfrexp.cpp needs IEEE floating point: compile it without -fno-signed-zeros"
#endif
// clang++ defines none of the three; it is told instead to compile this
// file precisely whatever its options say: no reassociation, reciprocals,
// approximate functions or unsigned zeros, and NaNs and infinities
// honoured.  Contraction stays off, as the build has it (clang 16 turns it
// on with precise semantics).  clang takes the precise and FENV_ACCESS
// pragmas only where it supports strict floating point on the target (x86,
// PowerPC, s390x, and aarch64 from clang 16 on) and warns elsewhere; on
// WebAssembly, which has no rounding directions, it supports neither them
// nor -frounding-math.
#if defined(__clang__) && !defined(__wasm__)
#pragma float_control(precise, on)
#pragma clang fp contract(off)
#pragma STDC FENV_ACCESS ON
#elif defined(_MSC_VER)
#pragma fenv_access(on)
#endif

namespace {

// Rounds v to double.  Where the compiler evaluates double arithmetic in
// wider registers (the x87 keeps 64 significant bits and a far larger
// exponent range), a store through a volatile double is what narrows the
// value, so that every intermediate, and every value handed back, is a true
// double.  Elsewhere it is the identity and costs nothing.
#if (defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD != 0) || \
    (defined(__i386__) && !defined(__SSE2_MATH__))
#define TAVO_WIDE_EVALUATION 1
inline double to_double(const double v) {
    volatile double narrowed = v;
    return narrowed;
}
#else
inline double to_double(const double v) { return v; }
#endif

// The double nearest to ln 2, 0.6931471805599453.
constexpr double ln2 = static_cast<double>(0x1.62e42fefa39efp-1L);
constexpr double two = static_cast<double>(2.0L);
constexpr double one = static_cast<double>(1.0L);
constexpr double half = static_cast<double>(0.5L);
constexpr double two_to_1023 = static_cast<double>(0x1p1023L);
// The largest finite double and the smallest normal one.
constexpr double largest = static_cast<double>(0x1.fffffffffffffp1023L);
constexpr double smallest_normal = static_cast<double>(0x1p-1022L);

// Comparisons that a NaN may reach are the quiet ones, which raise no
// FE_INVALID for a quiet NaN (the plain <= and >= signal on any NaN).  GCC
// and clang have them as builtins; std::islessequal is a function of the C++
// library, with its default visibility, which a shared library built without
// inlining (clang at -O0) would export.
#if defined(__GNUC__) || defined(__clang__)
inline bool quiet_less_equal(const double a, const double b) { return __builtin_islessequal(a, b); }
inline bool quiet_greater_equal(const double a, const double b) {
    return __builtin_isgreaterequal(a, b);
}
#else
inline bool quiet_less_equal(const double a, const double b) { return std::islessequal(a, b); }
inline bool quiet_greater_equal(const double a, const double b) {
    return std::isgreaterequal(a, b);
}
#endif
inline bool finite_magnitude(const double ax) { return quiet_less_equal(ax, largest); }

// The rare cases are kept out of line, so that the common case (a normal x,
// to nearest, whose estimate needs at most the final check) runs straight
// through.
#if defined(__GNUC__) || defined(__clang__)
#define TAVO_COLD __attribute__((noinline, cold))
#define TAVO_NOINLINE __attribute__((noinline))
#define TAVO_UNLIKELY(c) __builtin_expect(!!(c), 0)
#else
#define TAVO_COLD
#define TAVO_NOINLINE
#define TAVO_UNLIKELY(c) (c)
#endif

// --- The caller's floating-point environment -------------------------------
// pow(2, n) is exact only in the environment a program starts in: a math
// library's pow may be inexact in another rounding direction, the x87 set
// to 24-bit precision rounds every result to a float's significand, and
// flush-to-zero or denormals-are-zero turns a subnormal factor (n below
// -1022) into zero.  So the factor is formed in that default environment
// and the product in the caller's direction, both with subnormals kept.
// The common case (to nearest, full precision, n from -1022 up) is told by
// an arithmetic probe, two additions and a comparison or two; only the rest
// pays for reading and switching the environment.  Whatever is switched is
// put back as the caller left it, and exception flags raised meanwhile stay
// raised.
// How the environment is switched: x86's and Arm's control registers
// directly (with GCC or clang), elsewhere the direction alone through
// fesetround, and nothing where there is no direction but to nearest.
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__i386__) || defined(__x86_64__))
#define TAVO_SWITCH_X86 1
#elif (defined(__GNUC__) || defined(__clang__)) && \
    (defined(__aarch64__) || (defined(__arm__) && defined(__ARM_FP) && (__ARM_FP & 8)))
#define TAVO_SWITCH_ARM 1
#elif defined(FE_UPWARD) || defined(FE_DOWNWARD) || defined(FE_TOWARDZERO)
#define TAVO_SWITCH_DIRECTION 1
#endif
#if defined(TAVO_SWITCH_X86) || defined(TAVO_SWITCH_ARM) || defined(TAVO_SWITCH_DIRECTION)
#define TAVO_MANAGED_ENVIRONMENT 1
#endif

#if defined(TAVO_MANAGED_ENVIRONMENT) && defined(TAVO_WIDE_EVALUATION)
// Where doubles are evaluated on the x87 (or m68k) unit, whose precision
// control may round every result to 24 bits: the probe's base, 1 + 2^-26,
// is a double no float can hold, and a step of 2^-54 is a quarter of its
// ulp.  To nearest, with 53 or 64 significant bits, both sums round back to
// the base; upward the sum, downward and toward zero the difference, move
// by an ulp; at 24 bits both round to 1.
constexpr double probe_base = static_cast<double>(0x1.0000004p0L);
constexpr double probe_step = static_cast<double>(0x1p-54L);
inline bool in_default_environment() {
    volatile double step = probe_step;
    const double above = to_double(probe_base + step);
    const double below = to_double(probe_base - step);
    return above == probe_base && below == probe_base;
}
#elif defined(TAVO_MANAGED_ENVIRONMENT)
// 2 + 2^-53 and 2 - 2^-53 both round to 2 only to nearest, where they are
// a quarter of an ulp above 2 and a tie just below it (broken to 2, the even
// neighbour).  Upward the sum becomes 2 + 2^-51; downward and toward zero
// the difference becomes 2 - 2^-52.
constexpr double probe_step = static_cast<double>(0x1p-53L);
inline bool in_default_environment() {
    volatile double step = probe_step;
    return !(to_double(two + step) > to_double(two - step));
}
#else
// Nothing to switch here: no rounding direction but to nearest, and no
// flush mode that this code manages.
inline bool in_default_environment() { return true; }
#endif
// The step is read through a volatile, so that a compiler that assumes the
// default direction (g++ without -frounding-math) cannot fold the
// comparison to a constant.  The sums are inexact in every direction, so
// the probe raises FE_INEXACT; no probe that tells upward from to nearest
// can avoid it, since only an inexact operation depends on the direction.

// enter_default saves the caller's environment into a Saved and, unless
// it is the default one already, puts that in place (to nearest, full
// precision, no flush) and returns true; leave then puts back every control
// setting as the caller left it, and keeps the flags raised meanwhile.
// use_callers_direction sets the caller's rounding direction, with full
// precision and still without flush, for a product that the caller's own
// settings would spoil (product_needs_default).
// (Plain calls rather than an object with a destructor: the library must
// link into C programs, with no C++ runtime.)
#if defined(TAVO_SWITCH_X86)
// On x86 the two units' control registers are read and written directly:
// the C library's fenv routines may set both units from one (mingw-w64's
// copy the x87's direction into MXCSR) or leave flush-to-zero on.  Each
// unit is switched only where this code or the math library computes on
// it, and each gets back its own settings, so a caller that set the two
// apart finds them apart still.  The asm statements clobber memory, so
// that no call and no volatile access moves across them.
//   MXCSR: flags in bits 0 to 5, denormals-are-zero in bit 6, the rounding
// field in bits 13 and 14, flush-to-zero in bit 15.
//   x87 control word: precision in bits 8 and 9 (24, 53 or 64 bits), the
// rounding field in bits 10 and 11; its flags are in the status word,
// which is not touched.
// With glibc on x86-64, double arithmetic and the math library run on SSE
// alone; elsewhere the math library may use the x87 too (mingw-w64's log
// does), and on i386 the x87 is the unit the arithmetic runs on.
#if defined(__x86_64__) && defined(__GLIBC__) && defined(__SSE2_MATH__)
#define TAVO_SWITCH_SSE 1
#else
#define TAVO_SWITCH_X87 1
#if defined(__SSE__)
#define TAVO_SWITCH_SSE 1
#endif
#endif
struct Saved {
    unsigned csr;
    unsigned cw;
};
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
inline void write_mxcsr(unsigned csr) { __asm__ __volatile__("ldmxcsr %0" : : "m"(csr) : "memory"); }
#endif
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
#endif
inline bool enter_default(Saved& s) {
    bool switched = false;
    s.csr = 0;
    s.cw = 0;
#if defined(TAVO_SWITCH_SSE)
    s.csr = read_mxcsr();
    if ((s.csr & (mxcsr_rounding | mxcsr_flush)) != 0) {
        write_mxcsr(s.csr & ~(mxcsr_rounding | mxcsr_flush));
        switched = true;
    }
#endif
#if defined(TAVO_SWITCH_X87)
    // 53 bits, the default on Windows, serves as well as 64.
    s.cw = read_x87();
    if ((s.cw & x87_rounding) != 0 || (s.cw & x87_53_bits) == 0) {
        write_x87((s.cw & ~(x87_rounding | x87_precision)) | x87_precision);
        switched = true;
    }
#endif
    return switched;
}
// A subnormal factor is lost to denormals-are-zero (flush-to-zero acts on
// results alone), and any product to the x87's 24-bit precision.
inline bool product_needs_default(const Saved& s, const bool subnormal_factor) {
    bool needs = false;
#if defined(TAVO_SWITCH_SSE)
    needs = needs || (subnormal_factor && (s.csr & mxcsr_daz) != 0);
#endif
#if defined(TAVO_SWITCH_X87)
    needs = needs || (s.cw & x87_53_bits) == 0;
#endif
    (void)s;
    (void)subnormal_factor;
    return needs;
}
inline void use_callers_direction(const Saved& s) {
#if defined(TAVO_SWITCH_SSE)
    write_mxcsr((read_mxcsr() & ~mxcsr_rounding) | (s.csr & mxcsr_rounding));
#endif
#if defined(TAVO_SWITCH_X87)
    write_x87((read_x87() & ~x87_rounding) | (s.cw & x87_rounding));
#endif
    (void)s;
}
inline void leave(const Saved& s) {
#if defined(TAVO_SWITCH_SSE)
    write_mxcsr((read_mxcsr() & mxcsr_flags) | (s.csr & ~mxcsr_flags));
#endif
#if defined(TAVO_SWITCH_X87)
    write_x87(s.cw);
#endif
    (void)s;
}
#elif defined(TAVO_SWITCH_ARM)
// On Arm with double-precision hardware, one register holds the controls:
// AArch64's FPCR (its flags are in FPSR), 32-bit Arm's FPSCR (flags and
// comparison results included).  Its rounding field is bits 22 and 23 and
// its flush-to-zero, which flushes subnormal operands and results alike,
// bit 24; AArch64's FPCR also has FIZ and AH (bits 0 and 1), which flush
// operands too.  It is read and written directly, as on x86, and only the
// controls are put back.
#if defined(__aarch64__)
using arm_control = unsigned long;
constexpr arm_control arm_status = 0;
constexpr arm_control arm_flush = (1ul << 24) | 0x3ul;
inline arm_control read_arm() {
    arm_control v;
    __asm__ __volatile__("mrs %0, fpcr" : "=r"(v) : : "memory");
    return v;
}
inline void write_arm(const arm_control v) { __asm__ __volatile__("msr fpcr, %0" : : "r"(v) : "memory"); }
#else
using arm_control = unsigned;
// NZCV and QC (bits 27 to 31) and the cumulative flags (0 to 4, and 7).
constexpr arm_control arm_status = 0xf800009fu;
constexpr arm_control arm_flush = 1u << 24;
inline arm_control read_arm() {
    arm_control v;
    __asm__ __volatile__("vmrs %0, fpscr" : "=r"(v) : : "memory");
    return v;
}
inline void write_arm(const arm_control v) { __asm__ __volatile__("vmsr fpscr, %0" : : "r"(v) : "memory"); }
#endif
constexpr arm_control arm_rounding = 3ul << 22;
struct Saved {
    arm_control controls;
};
inline bool enter_default(Saved& s) {
    const arm_control now = read_arm();
    s.controls = now & ~arm_status;
    if ((now & (arm_rounding | arm_flush)) == 0) return false;
    write_arm(now & ~(arm_rounding | arm_flush));
    return true;
}
// Flush-to-zero would lose a subnormal factor.
inline bool product_needs_default(const Saved& s, const bool subnormal_factor) {
    return subnormal_factor && (s.controls & arm_flush) != 0;
}
inline void use_callers_direction(const Saved& s) {
    write_arm((read_arm() & ~arm_rounding) | (s.controls & arm_rounding));
}
inline void leave(const Saved& s) { write_arm((read_arm() & arm_status) | s.controls); }
#elif defined(TAVO_SWITCH_DIRECTION)
// Elsewhere, through the C library: the direction alone is switched, put
// back whatever its value (the FE_ macros may be negative: SPARC's
// FE_UPWARD and FE_DOWNWARD are).  The flush modes of other units are not
// managed.
struct Saved {
    int direction;
};
inline bool enter_default(Saved& s) {
    s.direction = std::fegetround();
    if (s.direction == FE_TONEAREST) return false;
    std::fesetround(FE_TONEAREST);
    return true;
}
inline bool product_needs_default(const Saved&, bool) { return false; }
inline void use_callers_direction(const Saved& s) { std::fesetround(s.direction); }
inline void leave(const Saved& s) { std::fesetround(s.direction); }
#endif

// --- Scaling ---------------------------------------------------------------

// The factor 2^n, in the default environment: exact for -1074 <= n <= 1023,
// +infinity above and zero below.
inline double factor(const double n) { return to_double(std::pow(two, n)); }

// x times 2^n: a power of two times a double is exact before its final
// rounding, so the one rounding of the product is the only one.  The factor
// is exact only in the default environment, and a subnormal one survives
// only without flush, so callers use this only there; scale_rare is the way
// for the rest.
inline double scale_by(const double x, const double n) { return to_double(factor(n) * x); }
inline double scale(const double x, const int e) { return scale_by(x, static_cast<double>(e)); }

// The smallest power whose factor is normal.
constexpr int lowest_normal_power = -1022;

// tavo_ldexp outside the common case: a caller in another direction or
// precision, or a subnormal or zero factor, which flush-to-zero would lose.
// The factor is formed in the default environment and the product in the
// caller's, flush and all, unless that would spoil it: a subnormal factor
// that the caller's denormals-are-zero would take for zero, or the x87's
// 24-bit precision.  That product is made in the caller's direction with
// full precision and without flush.  The power, the factor and the
// product cross the switches through volatiles, so that none can be
// computed on the wrong side of one: a compiler that takes pow for a pure
// function (g++ with -fno-math-errno) may move a call of it across any
// other, and across asm, but not before the read of its argument.
TAVO_COLD double scale_rare(const double x, const int e) {
#if defined(TAVO_MANAGED_ENVIRONMENT)
    Saved saved;
    if (!enter_default(saved)) return scale(x, e);
    volatile double power = static_cast<double>(e);
    volatile double f = factor(power);
    if (product_needs_default(saved, e < lowest_normal_power)) {
        use_callers_direction(saved);
        volatile double product = f * x;
        leave(saved);
        return product;
    }
    leave(saved);
    return to_double(f * x);
#else
    return scale(x, e);
#endif
}

// --- Splitting ---------------------------------------------------------------

// The estimate: ceil(log2 |x|), with the logarithm and the quotient each
// rounded to double.  For finite nonzero x it lies in [-1074, 1024], and is
// off by at most one next to a power of two.
inline double estimate(const double ax) {
    return std::ceil(to_double(to_double(std::log(ax)) / ln2));
}

// The estimate held at 1022, so that the factor 2^-estimate stays a normal
// double.  For the top binades the scaled value then lies in [1, 4), and
// normalise halves it at most twice.
constexpr double highest_estimate = 1022.0;
inline double held(const double c) { return c < highest_estimate ? c : highest_estimate; }

// Brings f, within a factor of four of [0.5, 1), into it (at most two
// halvings or one doubling, all exact), stores the exponent and returns it.
// An infinite f comes only from an infinite x, which is returned as it is.
TAVO_COLD double normalise(const double x, double f, int ei, int *const e) {
    if (!finite_magnitude(std::fabs(f))) {
        *e = 0;
        return x;
    }
    while (std::fabs(f) >= one) {
        ei = ei + 1;
        f = f * half;
    }
    while (std::fabs(f) < half) {
        ei = ei - 1;
        f = f + f;
    }
    *e = ei;
    return f;
}

// tavo_frexp of a finite nonzero x, in the default environment.
TAVO_NOINLINE double split_finite(const double x, int *const e) {
    // Every factor is kept normal, so that pow neither overflows nor
    // underflows (nor sets errno).  A subnormal x whose estimate is below
    // -1022 (its 2^-ei would be 2^1023 or more, and infinite from an
    // estimate of -1024 down) is first made normal by the constant 2^1023,
    // exactly; near the top the estimate is held at 1022 and the halving
    // finishes the job.
    const int ei = static_cast<int>(held(estimate(std::fabs(x))));
    const double f = ei < -1022 ? scale(to_double(x * two_to_1023), -ei - 1023) : scale(x, -ei);
    return normalise(x, f, ei, e);
}

// Everything but a normal or infinite x in the default environment.
TAVO_COLD double split_rare(const double x, int *const e) {
    // Both zeros give +0.0; so does a subnormal x where the caller has
    // denormals-are-zero on (x86's DAZ, Arm's FZ), since it then compares
    // equal to zero, as in all the caller's own arithmetic.  A NaN comes back
    // quiet (x + x quiets a signalling one, as any arithmetic would) and an
    // infinity unchanged (x + x is x itself).  None of these depends on the
    // environment.
    if (x == 0.0) {
        *e = 0;
        return 0.0;
    }
    if (!finite_magnitude(std::fabs(x))) {
        *e = 0;
        return to_double(x + x);
    }
#if defined(TAVO_MANAGED_ENVIRONMENT)
    Saved saved;
    if (!in_default_environment() && enter_default(saved)) {
        const double f = split_finite(x, e);
        leave(saved);
        return f;
    }
#endif
    return split_finite(x, e);
}

}  // namespace

extern "C" double tavo_ldexp(const double x, const int e) {
    if (TAVO_UNLIKELY(!in_default_environment() || e < lowest_normal_power)) return scale_rare(x, e);
    return scale(x, e);
}

extern "C" double tavo_frexp(const double x, int *const e) {
    // The common case: a normal x in the default environment.  Zero, NaN,
    // subnormals and the other environments go out of line at once; an
    // infinity takes the estimate (log(inf) is inf, held at 1022) and
    // leaves through the final check, its scaled value being infinite.
    const double ax = std::fabs(x);
    if (TAVO_UNLIKELY(!quiet_greater_equal(ax, smallest_normal) || !in_default_environment()))
        return split_rare(x, e);

    const double c = held(estimate(ax));
    const int ei = static_cast<int>(c);
    const double f = scale_by(x, -c);  // the integral double -ei
    const double af = std::fabs(f);
    if (TAVO_UNLIKELY(!(af < one) || !(af >= half))) return normalise(x, f, ei, e);
    *e = ei;
    return f;
}
