// SPDX-License-Identifier: MIT
// tavo ldfrexp, private: the environment on MIPS with hardware floating
// point, through its one control register, FCSR (see ldfrexp_env.h for the
// interface).
//
// FCSR's rounding field is bits 0 and 1 (to nearest is 0) and FS, which
// flushes subnormal results to zero (a program linked with -ffast-math
// starts with it on), bit 24.  Its flags (bits 2 to 6), the cause field
// (12 to 17) and the condition codes (23, 25 to 31) change with the
// arithmetic and are left as they are; only the controls are put back.

#ifndef TAVO_SYS_LDFREXP_ENV_MIPS_H
#define TAVO_SYS_LDFREXP_ENV_MIPS_H

namespace {

inline bool in_default_environment() { return rounds_to_nearest_in_full(); }

constexpr unsigned fcsr_status = 0xfe800000u | 0x3f000u | 0x7cu;
constexpr unsigned fcsr_rounding = 0x3u;
constexpr unsigned fcsr_flush = 1u << 24;
inline unsigned read_fcsr() {
    unsigned v;
    __asm__ __volatile__("cfc1 %0, $31" : "=r"(v) : : "memory");
    return v;
}
inline void write_fcsr(const unsigned v) {
    __asm__ __volatile__("ctc1 %0, $31" : : "r"(v) : "memory");
}

struct Saved {
    unsigned controls;
};
inline bool enter_default(Saved& s) {
    const unsigned now = read_fcsr();
    s.controls = now & ~fcsr_status;
    if ((now & (fcsr_rounding | fcsr_flush)) == 0) return false;
    write_fcsr(now & ~(fcsr_rounding | fcsr_flush));
    return true;
}
// Flush-to-zero would lose a subnormal factor, where the unit flushes
// operands too.
inline bool product_needs_default(const Saved& s, const bool subnormal_factor) {
    return subnormal_factor && (s.controls & fcsr_flush) != 0;
}
inline void use_callers_direction(const Saved& s) {
    write_fcsr((read_fcsr() & ~fcsr_rounding) | (s.controls & fcsr_rounding));
}
inline void leave(const Saved& s) { write_fcsr((read_fcsr() & fcsr_status) | s.controls); }

}  // namespace

#endif  // TAVO_SYS_LDFREXP_ENV_MIPS_H
