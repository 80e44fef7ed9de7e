// SPDX-License-Identifier: MIT
// tavo ldfrexp, private: the environment on Arm with double-precision
// hardware, through its one control register (see ldfrexp_env.h for the
// interface).
//
// AArch64's FPCR (its flags are in FPSR), 32-bit Arm's FPSCR (flags and
// comparison results included).  Its rounding field is bits 22 and 23 and
// its flush-to-zero, which flushes subnormal operands and results alike,
// bit 24; AArch64's FPCR also has FIZ and AH (bits 0 and 1), which flush
// operands too.  It is read and written directly, as on x86, and only the
// controls are put back.

#ifndef TAVO_SYS_LDFREXP_ENV_ARM_H
#define TAVO_SYS_LDFREXP_ENV_ARM_H

namespace {

inline bool in_default_environment() { return rounds_to_nearest_in_full(); }

#if defined(__aarch64__)
using arm_control = unsigned long;
constexpr arm_control arm_status = 0;
constexpr arm_control arm_flush = (1ul << 24) | 0x3ul;
inline arm_control read_arm() {
    arm_control v;
    __asm__ __volatile__("mrs %0, fpcr" : "=r"(v) : : "memory");
    return v;
}
inline void write_arm(const arm_control v) {
    __asm__ __volatile__("msr fpcr, %0" : : "r"(v) : "memory");
}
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
inline void write_arm(const arm_control v) {
    __asm__ __volatile__("vmsr fpscr, %0" : : "r"(v) : "memory");
}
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

}  // namespace

#endif  // TAVO_SYS_LDFREXP_ENV_ARM_H
