// SPDX-License-Identifier: MIT
// The floating-point control registers, read and written by hand: x86's
// MXCSR and x87 control word, aarch64's FPCR and 32-bit Arm's FPSCR (with
// hardware floating point and the hard-float calling convention), MIPS's
// FCSR, PowerPC's FPSCR, s390x's FPC, RISC-V's fcsr, SPARC's FSR, m68k's
// FPCR, PA-RISC's status register and Alpha's FPCR (each with hardware
// floating point).  A caller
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
#elif (defined(__powerpc__) || defined(__powerpc64__)) && !defined(_SOFT_FLOAT) && \
    !defined(__NO_FPRS__)
#define TAVO_FPREG_POWERPC 1
#elif defined(__s390x__)
#define TAVO_FPREG_S390X 1
#elif defined(__riscv) && defined(__riscv_flen)
#define TAVO_FPREG_RISCV 1
#elif defined(__sparc__) && !defined(__sparc_soft_float__) && !defined(_SOFT_FLOAT)
#define TAVO_FPREG_SPARC 1
#elif defined(__m68k__) && defined(__HAVE_68881__)
#define TAVO_FPREG_M68K 1
#elif defined(__hppa__) && !defined(_SOFT_FLOAT)
#define TAVO_FPREG_HPPA 1
#elif defined(__alpha__)
#define TAVO_FPREG_ALPHA 1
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
// Arm FPCR or FPSCR bit 24, MIPS FCSR's FS (bit 24), SPARC FSR's NS (bit
// 22), PowerPC FPSCR's NI (bit 2): both, where the hardware flushes at all.
#define TAVO_FPREG_FZ 4u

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
// PowerPC FPSCR: its controls are bits 0-7 (the rounding field RN in 0-1,
// NI in 2, the exception enables in 3-7); the rest is flags and the class
// of the last result.  (mffs gives the low 32 bits here.)
#define TAVO_FPREG_PPC_STATUS 0xFFFFFF00u
#define TAVO_FPREG_PPC_NI 0x4u
// s390x FPC: the flags (bits 16-23) and the data-exception code (8-15);
// its controls are the exception masks (24-31), the decimal rounding field
// (4-6) and the binary one (0-2), which may hold 7 (round to prepare for
// shorter precision) beside the four directions 0 to 3.
#define TAVO_FPREG_FPC_STATUS 0x00FFFF00u
#define TAVO_FPREG_FPC_ROUNDING 0x7u
#define TAVO_FPREG_FPC_PREPARE_SHORTER 0x7u
// RISC-V fcsr: the flags (bits 0-4); its control is frm (5-7), which may
// hold 4 (to nearest, ties away from zero) beside the four directions.
#define TAVO_FPREG_FCSR_RISCV_STATUS 0x1Fu
#define TAVO_FPREG_RISCV_FRM_SHIFT 5
#define TAVO_FPREG_RISCV_TIES_AWAY 4u
// SPARC FSR: the current and accrued flags (bits 0-9), fcc0 (10-11), qne
// (13), ftt (14-16), the version (17-19) and fcc1-3 (32-37, on 64-bit
// SPARC); its controls are RD (30-31), TEM (23-27) and NS (22).
#define TAVO_FPREG_FSR_STATUS 0x3F000FEFFFull
#define TAVO_FPREG_FSR_NS 0x400000u
// m68k FPCR: controls alone (the exception enables in bits 8-15, the
// rounding precision in 6-7, the rounding mode in 4-5); its flags are in
// the FPSR.
// PA-RISC status register: its controls are the rounding field (bits 9-10),
// D (5, denormals as zero, where the processor has it) and the exception
// enables (0-4); the rest is flags, compare bits and the model.
#define TAVO_FPREG_HPPA_CONTROLS 0x63Fu
// Alpha FPCR: the flags (bits 52-57) and their summary (63); the rest is
// controls: the dynamic rounding field (58-59), the trap disables (49-51,
// 61-62), DNZ (48) and UNDZ (60).
#define TAVO_FPREG_ALPHA_STATUS 0x83F0000000000000ull

// --- Reading and writing them ------------------------------------------------------
// tavo_fpreg_x87_control and tavo_fpreg_set_x87_control: the x87 control
// word, where there is one.  tavo_fpreg_control and tavo_fpreg_set_control:
// the control register, which holds the rounding field (on x86, SSE's) and
// the flush controls, if any: MXCSR, FPCR, FPSCR, FCSR, FPC, fcsr, FSR or
// the status register.  Each reads 0 and writes nothing where the platform
// has no such register.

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
#elif defined(TAVO_FPREG_POWERPC)
// mffs and mtfsf move the FPSCR through a floating-point register, whose
// low 32 bits it is.
typedef uint64_t tavo_fpreg_word;
#define TAVO_FPREG_READ(v)                                       \
    do {                                                         \
        double d_;                                               \
        uint64_t b_;                                             \
        __asm__ __volatile__("mffs %0" : "=f"(d_) : : "memory"); \
        memcpy(&b_, &d_, sizeof b_);                             \
        (v) = b_ & 0xFFFFFFFFu;                                  \
    } while (0)
#define TAVO_FPREG_WRITE(v)                                            \
    do {                                                               \
        const uint64_t b_ = (v);                                       \
        double d_;                                                     \
        memcpy(&d_, &b_, sizeof d_);                                   \
        __asm__ __volatile__("mtfsf 0xff, %0" : : "f"(d_) : "memory"); \
    } while (0)
#define TAVO_FPREG_CONTROL_NAME "FPSCR"
#elif defined(TAVO_FPREG_S390X)
typedef unsigned tavo_fpreg_word;
#define TAVO_FPREG_READ(v) __asm__ __volatile__("efpc %0" : "=d"(v) : : "memory")
#define TAVO_FPREG_WRITE(v) __asm__ __volatile__("sfpc %0" : : "d"(v) : "memory")
#define TAVO_FPREG_CONTROL_NAME "FPC"
#elif defined(TAVO_FPREG_RISCV)
typedef unsigned long tavo_fpreg_word;
#define TAVO_FPREG_READ(v) __asm__ __volatile__("frcsr %0" : "=r"(v) : : "memory")
#define TAVO_FPREG_WRITE(v) __asm__ __volatile__("fscsr %0" : : "r"(v) : "memory")
#define TAVO_FPREG_CONTROL_NAME "fcsr"
#elif defined(TAVO_FPREG_SPARC) && defined(__arch64__)
typedef uint64_t tavo_fpreg_word;
#define TAVO_FPREG_READ(v) __asm__ __volatile__("stx %%fsr, %0" : "=m"(v) : : "memory")
#define TAVO_FPREG_WRITE(v) __asm__ __volatile__("ldx %0, %%fsr" : : "m"(v) : "memory")
#define TAVO_FPREG_CONTROL_NAME "FSR"
#elif defined(TAVO_FPREG_SPARC)
typedef unsigned tavo_fpreg_word;
#define TAVO_FPREG_READ(v) __asm__ __volatile__("st %%fsr, %0" : "=m"(v) : : "memory")
#define TAVO_FPREG_WRITE(v) __asm__ __volatile__("ld %0, %%fsr" : : "m"(v) : "memory")
#define TAVO_FPREG_CONTROL_NAME "FSR"
#elif defined(TAVO_FPREG_M68K)
typedef unsigned tavo_fpreg_word;
#define TAVO_FPREG_READ(v) __asm__ __volatile__("fmove.l %%fpcr, %0" : "=dm"(v) : : "memory")
#define TAVO_FPREG_WRITE(v) __asm__ __volatile__("fmove.l %0, %%fpcr" : : "dm"(v) : "memory")
#define TAVO_FPREG_CONTROL_NAME "FPCR"
#elif defined(TAVO_FPREG_HPPA)
// The status register is the high word of fr0, whose low word is an
// exception register: both are stored, and written back together.
typedef unsigned tavo_fpreg_word;
#define TAVO_FPREG_READ(v)                                                          \
    do {                                                                            \
        uint64_t w_;                                                                \
        uint64_t *p_ = &w_;                                                         \
        __asm__ __volatile__("fstd %%fr0, 0(%1)" : "=m"(*p_) : "r"(p_) : "memory"); \
        (v) = (unsigned)(w_ >> 32);                                                 \
    } while (0)
#define TAVO_FPREG_WRITE(v)                                                         \
    do {                                                                            \
        uint64_t w_;                                                                \
        uint64_t *p_ = &w_;                                                         \
        __asm__ __volatile__("fstd %%fr0, 0(%1)" : "=m"(*p_) : "r"(p_) : "memory"); \
        w_ = ((uint64_t)(v) << 32) | (w_ & 0xFFFFFFFFu);                            \
        __asm__ __volatile__("fldd 0(%0), %%fr0" : : "r"(p_), "m"(*p_) : "memory"); \
    } while (0)
#define TAVO_FPREG_CONTROL_NAME "the status register"
#elif defined(TAVO_FPREG_ALPHA)
typedef unsigned long tavo_fpreg_word;
#define TAVO_FPREG_READ(v) __asm__ __volatile__("excb\n\tmf_fpcr %0\n\texcb" : "=f"(v) : : "memory")
#define TAVO_FPREG_WRITE(v) __asm__ __volatile__("excb\n\tmt_fpcr %0\n\texcb" : : "f"(v) : "memory")
#define TAVO_FPREG_CONTROL_NAME "FPCR"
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
#elif defined(TAVO_FPREG_READ)
    return 1;
#else
    return 0;
#endif
}

TAVO_FPREG_INLINE const char *tavo_fpreg_control_name(void) { return TAVO_FPREG_CONTROL_NAME; }

// Whether a call left the register as the caller had it: MXCSR bit for bit
// but its flags, which may only gain; aarch64's FPCR bit for bit; every
// other register bit for bit but its status bits (flags, condition codes,
// the class of the last result), which the arithmetic changes.
TAVO_FPREG_INLINE int tavo_fpreg_control_kept(uint64_t before, uint64_t after) {
#if defined(TAVO_FPREG_X86)
    const uint64_t flags = TAVO_FPREG_MXCSR_FLAGS;
    return (before & ~flags) == (after & ~flags) && (before & flags & ~after) == 0;
#else
    uint64_t status = 0;
#if defined(TAVO_FPREG_ARM_VFP)
    status = TAVO_FPREG_FPSCR_STATUS;
#elif defined(TAVO_FPREG_MIPS)
    status = TAVO_FPREG_FCSR_STATUS;
#elif defined(TAVO_FPREG_POWERPC)
    status = TAVO_FPREG_PPC_STATUS;
#elif defined(TAVO_FPREG_S390X)
    status = TAVO_FPREG_FPC_STATUS;
#elif defined(TAVO_FPREG_RISCV)
    status = TAVO_FPREG_FCSR_RISCV_STATUS;
#elif defined(TAVO_FPREG_SPARC)
    status = TAVO_FPREG_FSR_STATUS;
#elif defined(TAVO_FPREG_HPPA)
    status = ~(uint64_t)TAVO_FPREG_HPPA_CONTROLS;
#elif defined(TAVO_FPREG_ALPHA)
    status = TAVO_FPREG_ALPHA_STATUS;
#endif
    return (before & ~status) == (after & ~status);
#endif
}

// The flush controls the register has (TAVO_FPREG_ bits), 0 where there is
// none (s390x, RISC-V and m68k have none; PA-RISC's D and Alpha's DNZ and
// UNDZ are left out, as controls the routines do not manage).  DAZ is
// missing on the first SSE processors: its bit is then clear in the mask
// that FXSAVE stores (zero there meaning the default mask, without DAZ).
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
#elif defined(TAVO_FPREG_AARCH64) || defined(TAVO_FPREG_ARM_VFP) || defined(TAVO_FPREG_MIPS) || \
    defined(TAVO_FPREG_SPARC) || defined(TAVO_FPREG_POWERPC)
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
#elif defined(TAVO_FPREG_SPARC)
    if (controls & TAVO_FPREG_FZ) bits |= TAVO_FPREG_FSR_NS;
#elif defined(TAVO_FPREG_POWERPC)
    if (controls & TAVO_FPREG_FZ) bits |= TAVO_FPREG_PPC_NI;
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
