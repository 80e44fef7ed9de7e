// SPDX-License-Identifier: MIT
// The floating-point control registers, read and written by hand: x86's
// MXCSR and x87 control word, aarch64's FPCR and 32-bit Arm's FPSCR (with
// hardware floating point and the hard-float calling convention), and
// MIPS's FCSR (hardware floating point).  A caller
// may set them to states that fesetround cannot make: flush-to-zero, a
// reduced x87 precision, the x87 and SSE units in different directions.
// Which of them this platform has, and what their flush controls then do to
// double arithmetic, is found here, in one place.
//
// Written in the common subset of C99 and C++, like the reference's core, so
// that C test programs include it as it is.  Every access is an inline asm
// statement marked volatile with a memory clobber; callers keep the values
// they compute across a change in volatile objects, since the compiler may
// still move arithmetic done in registers across it.
#ifndef TAVO_TESTS_FP_REGISTERS_H
#define TAVO_TESTS_FP_REGISTERS_H

#ifdef __cplusplus
#include <cfloat>
#include <cstdint>
#include <cstring>
#define TAVO_FPREG_INLINE inline
#else
#include <float.h>
#include <stdint.h>
#include <string.h>
#define TAVO_FPREG_INLINE static inline
#endif

#if defined(__GNUC__) || defined(__clang__)
#if defined(__x86_64__) || defined(__i386__)
#define TAVO_FPREG_X86 1
#if defined(__i386__)
#include <cpuid.h>
#endif
#elif defined(__aarch64__)
#define TAVO_FPREG_AARCH64 1
#elif defined(__arm__) && defined(__ARM_FP) && defined(__ARM_PCS_VFP)
#define TAVO_FPREG_ARM_VFP 1
#elif defined(__mips__) && defined(__mips_hard_float)
#define TAVO_FPREG_MIPS 1
#endif
#endif

// Whether the compiler evaluates double arithmetic on the x87, whose
// control word's precision field then governs it.
#if defined(TAVO_FPREG_X86) && ((defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD == 2) || \
                                (defined(__i386__) && !defined(__SSE2_MATH__)))
#define TAVO_FPREG_X87_DOUBLES 1
#else
#define TAVO_FPREG_X87_DOUBLES 0
#endif

// The flush controls, as a set.
#define TAVO_FPREG_FTZ 1u  // x86 MXCSR bit 15: subnormal results become zero
#define TAVO_FPREG_DAZ 2u  // x86 MXCSR bit 6: subnormal operands count as zero
#define TAVO_FPREG_FZ 4u   // Arm FPCR or FPSCR bit 24, MIPS FCSR's FS (bit 24): both

// The two-bit direction field of MXCSR (bits 13-14) and of the x87 control
// word (bits 10-11), which share one encoding.
#define TAVO_FPREG_X86_NEAREST 0u
#define TAVO_FPREG_X86_DOWNWARD 1u
#define TAVO_FPREG_X86_UPWARD 2u
#define TAVO_FPREG_X86_TOWARD_ZERO 3u
#define TAVO_FPREG_MXCSR_ROUNDING_SHIFT 13
#define TAVO_FPREG_MXCSR_FLAGS 0x3Fu  // the six exception flags, bits 0-5
#define TAVO_FPREG_MXCSR_FTZ 0x8000u
#define TAVO_FPREG_MXCSR_DAZ 0x0040u
#define TAVO_FPREG_X87_ROUNDING_SHIFT 10
// The x87 precision field, bits 8-9.
#define TAVO_FPREG_X87_PRECISION_MASK 0x300u
#define TAVO_FPREG_X87_PRECISION_24 0x000u
#define TAVO_FPREG_X87_PRECISION_53 0x200u
#define TAVO_FPREG_X87_PRECISION_64 0x300u
#define TAVO_FPREG_ARM_FZ 0x1000000u
// FPSCR's bits that arithmetic and comparisons change: the cumulative
// exception flags (bits 0-4 and 7) and the condition flags NZCV (28-31).
#define TAVO_FPREG_FPSCR_STATUS 0xF000009Fu
// FCSR's bits that arithmetic and comparisons change: the flags (2-6), the
// cause field (12-17) and the condition codes (23, 25-31).
#define TAVO_FPREG_FCSR_STATUS 0xFE83F07Cu

// --- Reading and writing them ------------------------------------------------------
// tavo_fpreg_x87_control and tavo_fpreg_set_x87_control: the x87 control
// word, where there is one.  tavo_fpreg_control and tavo_fpreg_set_control:
// the control register, which holds the flush controls (and, on x86, SSE's
// direction): MXCSR, FPCR or FPSCR.  Each reads 0 and writes nothing where
// the platform has no such register.

// Each platform's two instructions for the control register, and the type
// they move.
#if defined(TAVO_FPREG_X86)
typedef unsigned tavo_fpreg_word;
#define TAVO_FPREG_READ(v) __asm__ __volatile__("stmxcsr %0" : "=m"(v) : : "memory")
#define TAVO_FPREG_WRITE(v) __asm__ __volatile__("ldmxcsr %0" : : "m"(v) : "memory")
#define TAVO_FPREG_CONTROL_NAME "MXCSR"
#elif defined(TAVO_FPREG_AARCH64)
typedef uint64_t tavo_fpreg_word;
#define TAVO_FPREG_READ(v) __asm__ __volatile__("mrs %0, fpcr" : "=r"(v) : : "memory")
#define TAVO_FPREG_WRITE(v) __asm__ __volatile__("msr fpcr, %0" : : "r"(v) : "memory")
#define TAVO_FPREG_CONTROL_NAME "FPCR"
#elif defined(TAVO_FPREG_ARM_VFP)
typedef unsigned tavo_fpreg_word;
#define TAVO_FPREG_READ(v) __asm__ __volatile__("vmrs %0, fpscr" : "=r"(v) : : "memory")
#define TAVO_FPREG_WRITE(v) __asm__ __volatile__("vmsr fpscr, %0" : : "r"(v) : "memory")
#define TAVO_FPREG_CONTROL_NAME "FPSCR"
#elif defined(TAVO_FPREG_MIPS)
typedef unsigned tavo_fpreg_word;
#define TAVO_FPREG_READ(v) __asm__ __volatile__("cfc1 %0, $31" : "=r"(v) : : "memory")
#define TAVO_FPREG_WRITE(v) __asm__ __volatile__("ctc1 %0, $31" : : "r"(v) : "memory")
#define TAVO_FPREG_CONTROL_NAME "FCSR"
#else
#define TAVO_FPREG_CONTROL_NAME "none"
#endif

TAVO_FPREG_INLINE uint64_t tavo_fpreg_control(void) {
#if defined(TAVO_FPREG_READ)
    tavo_fpreg_word v;
    TAVO_FPREG_READ(v);
    return v;
#else
    return 0;
#endif
}

TAVO_FPREG_INLINE void tavo_fpreg_set_control(uint64_t v) {
#if defined(TAVO_FPREG_WRITE)
    const tavo_fpreg_word w = (tavo_fpreg_word)v;
    TAVO_FPREG_WRITE(w);
#else
    (void)v;
#endif
}

TAVO_FPREG_INLINE unsigned tavo_fpreg_x87_control(void) {
#if defined(TAVO_FPREG_X86)
    unsigned short cw;
    __asm__ __volatile__("fnstcw %0" : "=m"(cw) : : "memory");
    return cw;
#else
    return 0;
#endif
}

TAVO_FPREG_INLINE void tavo_fpreg_set_x87_control(unsigned v) {
#if defined(TAVO_FPREG_X86)
    const unsigned short cw = (unsigned short)v;
    __asm__ __volatile__("fldcw %0" : : "m"(cw) : "memory");
#else
    (void)v;
#endif
}

TAVO_FPREG_INLINE int tavo_fpreg_has_x87(void) {
#if defined(TAVO_FPREG_X86)
    return 1;
#else
    return 0;
#endif
}

// Whether there is a control register: on i686 only where the processor
// has SSE.
TAVO_FPREG_INLINE int tavo_fpreg_has_control(void) {
#if defined(TAVO_FPREG_X86) && defined(__i386__)
    unsigned a, b, c, d;
    return __get_cpuid(1, &a, &b, &c, &d) && ((d >> 25) & 1) != 0;
#elif defined(TAVO_FPREG_X86) || defined(TAVO_FPREG_AARCH64) || defined(TAVO_FPREG_ARM_VFP) || \
    defined(TAVO_FPREG_MIPS)
    return 1;
#else
    return 0;
#endif
}

TAVO_FPREG_INLINE const char *tavo_fpreg_control_name(void) { return TAVO_FPREG_CONTROL_NAME; }

// Whether a call left the register as the caller had it: MXCSR bit for bit
// but its flags, which may only gain; FPCR bit for bit; FPSCR bit for bit
// but its status bits; FCSR bit for bit but its status bits.
TAVO_FPREG_INLINE int tavo_fpreg_control_kept(uint64_t before, uint64_t after) {
#if defined(TAVO_FPREG_X86)
    const uint64_t flags = TAVO_FPREG_MXCSR_FLAGS;
    return (before & ~flags) == (after & ~flags) && (before & flags & ~after) == 0;
#elif defined(TAVO_FPREG_ARM_VFP)
    const uint64_t status = TAVO_FPREG_FPSCR_STATUS;
    return (before & ~status) == (after & ~status);
#elif defined(TAVO_FPREG_MIPS)
    const uint64_t status = TAVO_FPREG_FCSR_STATUS;
    return (before & ~status) == (after & ~status);
#else
    return before == after;
#endif
}

// The flush controls the register has (TAVO_FPREG_ bits), 0 where there is
// no register.  DAZ is missing on the first SSE processors: its bit is
// then clear in the mask that FXSAVE stores (zero there meaning the
// default mask, without DAZ).
TAVO_FPREG_INLINE unsigned tavo_fpreg_flush_controls(void) {
    if (!tavo_fpreg_has_control()) return 0;
#if defined(TAVO_FPREG_X86)
    {
        struct fxsave_area {
            unsigned char bytes[512];
        } __attribute__((aligned(16))) area;
        uint32_t mask;
        __asm__ __volatile__("fxsave %0" : "=m"(area) : : "memory");
        memcpy(&mask, area.bytes + 28, sizeof mask);
        return TAVO_FPREG_FTZ | ((mask & TAVO_FPREG_MXCSR_DAZ) != 0 ? TAVO_FPREG_DAZ : 0u);
    }
#elif defined(TAVO_FPREG_AARCH64) || defined(TAVO_FPREG_ARM_VFP) || defined(TAVO_FPREG_MIPS)
    return TAVO_FPREG_FZ;
#else
    return 0;
#endif
}

// The register's bits for those of a set of flush controls that this
// platform's register has (another's bit may be reserved here: setting
// one in MXCSR faults).
TAVO_FPREG_INLINE uint64_t tavo_fpreg_flush_bits(unsigned controls) {
    uint64_t bits = 0;
#if defined(TAVO_FPREG_X86)
    if (controls & TAVO_FPREG_FTZ) bits |= TAVO_FPREG_MXCSR_FTZ;
    if (controls & TAVO_FPREG_DAZ) bits |= TAVO_FPREG_MXCSR_DAZ;
#elif defined(TAVO_FPREG_AARCH64) || defined(TAVO_FPREG_ARM_VFP) || defined(TAVO_FPREG_MIPS)
    if (controls & TAVO_FPREG_FZ) bits |= TAVO_FPREG_ARM_FZ;  // FS is bit 24 too
#else
    (void)controls;
#endif
    return bits;
}

// Turns on exactly the given flush controls, leaving the register's other
// bits as they are.
TAVO_FPREG_INLINE void tavo_fpreg_set_flush(unsigned controls) {
    const uint64_t all = tavo_fpreg_flush_bits(TAVO_FPREG_FTZ | TAVO_FPREG_DAZ | TAVO_FPREG_FZ);
    if (!tavo_fpreg_has_control()) return;
    tavo_fpreg_set_control((tavo_fpreg_control() & ~all) | tavo_fpreg_flush_bits(controls));
}

// --- What the flush controls do to double arithmetic ---------------------------
// Probed in the state in force, as the direction probe does it: a control
// may be set and still not reach double arithmetic (MXCSR's, where doubles
// are evaluated on the x87).  Both products are stored, so that on the x87
// they are rounded to double before they are looked at, and compared bit
// for bit, since a flushing comparison would take a subnormal for zero.

TAVO_FPREG_INLINE int tavo_fpreg_is_plus_zero(const volatile double *v) {
    const double copy = *v;
    uint64_t b;
    memcpy(&b, &copy, sizeof b);
    return b == 0;
}

// Whether a subnormal result comes out as zero: 2^-1022 * 0.5.
TAVO_FPREG_INLINE int tavo_fpreg_flushes_results(void) {
    volatile double smallest_normal = 0x1p-1022, half = 0.5;
    volatile double product = smallest_normal * half;
    return tavo_fpreg_is_plus_zero(&product);
}

// Whether a subnormal operand counts as zero: 2^-1074 * 2^60.
TAVO_FPREG_INLINE int tavo_fpreg_flushes_operands(void) {
    volatile double smallest = 0x1p-1074, big = 0x1p60;
    volatile double product = smallest * big;
    return tavo_fpreg_is_plus_zero(&product);
}

#endif
