// SPDX-License-Identifier: MIT
// Differential fuzz target: both routines against the field-decoding
// reference, in an environment that the input picks, and against what they
// must leave behind.
//
// An input is up to 16 bytes, missing ones read as zero, later ones ignored:
//   bytes 0-7    x, its bits, most significant byte first (as %016llx shows
//                them: sign and exponent come first)
//   bytes 8-11   e for tavo_ldexp, a two's complement int, most significant
//                byte first
//   byte 12      the rounding direction: an index, modulo their number, into
//                the directions this platform's arithmetic really follows
//                (to nearest first)
//   byte 13      flags to raise before each call, one bit each, in the order
//                inexact, underflow, overflow, divide-by-zero, invalid (those
//                the platform has)
//   byte 14      the control register's other controls, one bit each, those
//                the platform has: bit 0 x86 MXCSR's FTZ, bit 1 its DAZ,
//                bit 2 Arm's FZ (FPCR or FPSCR), MIPS FCSR's FS, SPARC
//                FSR's NS or PowerPC FPSCR's NI, bit 3
//                FPCR's FIZ, bit 4 FPCR's AH, bit 5 Arm's DN (default NaN);
//                bits 6-7 m68k FPCR's rounding precision (as it is, single,
//                double or extended), or, any of them set, the rounding
//                mode beyond the four that s390x's FPC (mode 7, round to
//                prepare for shorter precision) and RISC-V's fcsr (frm 4,
//                ties away) may hold, in place of byte 12's direction
//   byte 15      the x87 control word, where there is one: bit 0 sets its
//                direction apart from MXCSR's, to the one in bits 1-2 (to
//                nearest, downward, upward, toward zero); bits 3-4 its
//                precision (as it is, 24, 53 or 64 bits)
// A bit the processor does not keep (FIZ and AH without FEAT_AFP) reads
// back clear, and the state checked is the one read back.  Bits 6-7 of
// byte 14 meant nothing before they meant these, so an older input that
// left them clear reads as it did.
//
// For each input it checks
//   - tavo_frexp(x) and tavo_ldexp(x, e) bit for bit against the answers
//     the man pages' rule allows in that state: the reference's; the
//     product flushed to a zero of x's sign where the state flushes
//     results and the product is made with the caller's flush, which it
//     then must be for a subnormal answer (and may be for one rounded up
//     to 2^-1022); a subnormal x taken for zero where the state flushes
//     operands (tavo_frexp then gives +0 and 0); but the product made
//     without flush for a subnormal factor where any operand flush control
//     is set (MXCSR's DAZ; FPCR's FZ, FIZ or AH; FPSCR's FZ; FCSR's FS) and
//     where the x87, on which doubles are evaluated, is at 24 bits; with the
//     units apart, rounded in either unit's direction; in a mode beyond
//     the four, rounded in that mode; at any m68k rounding precision, as
//     at extended.  A NaN result must be quiet;
//   - every control register afterwards: the x87 control word bit for bit
//     and the control register as fp_registers.h compares it (its flags
//     may only gain), and the caller's direction where fegetround reads it
//     (in a mode beyond the four, what it read before the call);
//   - errno: tavo_frexp never changes it, and tavo_ldexp leaves it as
//     pow(2, e) alone does;
//   - flags: neither call clears a flag raised before it, and neither
//     raises one beyond those its man page allows (for tavo_ldexp, those
//     of pow(2, e), and of the product itself made in the state and
//     without flush, in each direction; FE_UNDERFLOW and FE_INEXACT where a flush may act; x86's
//     denormal flag for a subnormal x or factor, and for a subnormal
//     result where doubles are evaluated on the x87), and tavo_frexp of a
//     quiet NaN raises no FE_INVALID, where that flag tells NaNs apart.
// On a failure it prints the input and what was wrong, and aborts.
//
// Built as a libFuzzer target with -DTAVO_FUZZ=ON (clang); the same entry
// point replays the stored corpus on every platform through
// fuzz/replay_main.cpp.  Compiled with the library's IEEE options, so that
// no arithmetic moves across a register change.

#include <tavo/sys/ldfrexp.h>

#include <cerrno>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fp_registers.h"
#include "ieee_reference.h"
#include "platform_probe.h"

namespace {

using R = ref::Rounding;

constexpr std::size_t input_size = 16;

struct Input {
    double x;
    int e;
    unsigned direction_byte;
    unsigned flags_byte;
    unsigned controls_byte;
    unsigned x87_byte;
    std::uint8_t bytes[input_size];
};

Input decode(const std::uint8_t* data, std::size_t size) {
    Input in{};
    for (std::size_t i = 0; i < sizeof in.bytes; ++i) in.bytes[i] = i < size ? data[i] : 0;
    std::uint64_t xb = 0;
    for (int i = 0; i < 8; ++i) xb = (xb << 8) | in.bytes[i];
    std::uint32_t eb = 0;
    for (int i = 8; i < 12; ++i) eb = (eb << 8) | in.bytes[i];
    in.x = ref::from_bits(xb);
    // Two's complement without an implementation-defined conversion.
    in.e = eb < 0x80000000u ? static_cast<int>(eb) : -static_cast<int>(~eb) - 1;
    in.direction_byte = in.bytes[12];
    in.flags_byte = in.bytes[13];
    in.controls_byte = in.bytes[14];
    in.x87_byte = in.bytes[15];
    return in;
}

int raised_flags() {
#if defined(FE_ALL_EXCEPT)
    return std::fetestexcept(FE_ALL_EXCEPT);
#else
    return 0;
#endif
}
void clear_flags() {
#if defined(FE_ALL_EXCEPT)
    std::feclearexcept(FE_ALL_EXCEPT);
#endif
}

// The flags, by name where the C library names them (0 where not).
using probe::denormal_flag;
using probe::inexact_flag;
using probe::invalid_flag;
using probe::overflow_flag;
using probe::underflow_flag;

// Clears the flags, raises those byte 13 asks for (its bits in the order of
// the flags the platform names), and returns those that are then really
// raised (on some platforms none stick).
int raise_flags(unsigned byte) {
    clear_flags();
    int mask = 0;
    const std::vector<probe::Flag>& flags = probe::flags_defined();
    for (std::size_t i = 0; i < flags.size(); ++i)
        if (byte & (1u << i)) mask |= flags[i].bit;
    if (mask != 0) std::feraiseexcept(mask);
    return raised_flags();
}

// pow, called through a pointer, so that no compiler replaces it or folds it.
double (*volatile pow_routine)(double, double) = [](double b, double n) { return std::pow(b, n); };

constexpr int errno_sentinel = 12345;

bool is_subnormal(const double& x) {
    return ref::biased_exponent(x) == 0 && (ref::bits(x) & ref::frac_mask) != 0;
}
double zero_of_sign(const double& x) { return ref::from_bits(ref::bits(x) & ref::sign_mask); }

// --- The environment ----------------------------------------------------------

const bool have_control = tavo_fpreg_has_control() != 0;
const bool have_x87 = tavo_fpreg_has_x87() != 0;

// The control register's bits that byte 14 sets, by its bit: FTZ, DAZ and
// FZ (or FS, NS, NI) where fp_registers.h says the register has them, and
// FPCR's FIZ and AH and Arm's DN.
#if defined(TAVO_FPREG_AARCH64)
constexpr std::uint64_t arm_fiz = 1u, arm_ah = 2u;
#else
constexpr std::uint64_t arm_fiz = 0, arm_ah = 0;
#endif
#if defined(TAVO_FPREG_AARCH64) || defined(TAVO_FPREG_ARM_VFP)
constexpr std::uint64_t arm_dn = 1u << 25;
#else
constexpr std::uint64_t arm_dn = 0;
#endif

std::uint64_t control_bits(const unsigned byte) {
    if (!have_control) return 0;
    const unsigned flush = byte & 7u & tavo_fpreg_flush_controls();
    std::uint64_t bits = tavo_fpreg_flush_bits(flush);
    if (byte & 8u) bits |= arm_fiz;
    if (byte & 16u) bits |= arm_ah;
    if (byte & 32u) bits |= arm_dn;
    return bits;
}
const std::uint64_t every_control_bit = control_bits(0xffu);

// The rounding control that bits 6-7 of byte 14 set beyond the direction:
// the field, its value, and the mode it rounds in where it replaces the
// direction.  An empty field leaves the register as the direction set it.
struct RoundingControl {
    std::uint64_t field = 0;
    std::uint64_t value = 0;
    bool other_mode = false;
    R rounding = R::nearest;
    const char* name = "";
};

RoundingControl rounding_control(const unsigned byte) {
    RoundingControl c;
    const unsigned choice = (byte >> 6) & 3u;
    if (!have_control || choice == 0) return c;
#if defined(TAVO_FPREG_M68K)
    static const unsigned precisions[] = {TAVO_FPREG_FPCR_PRECISION_SINGLE,
                                          TAVO_FPREG_FPCR_PRECISION_DOUBLE,
                                          TAVO_FPREG_FPCR_PRECISION_EXTENDED};
    static const char* const names[] = {"single precision", "double precision",
                                        "extended precision"};
    c.field = TAVO_FPREG_FPCR_PRECISION_MASK;
    c.value = precisions[choice - 1];
    c.name = names[choice - 1];
#elif defined(TAVO_FPREG_S390X)
    c.field = TAVO_FPREG_FPC_ROUNDING;
    c.value = TAVO_FPREG_FPC_PREPARE_SHORTER;
    c.other_mode = true;
    c.rounding = R::to_odd;
    c.name = "mode 7, round to prepare for shorter precision";
#elif defined(TAVO_FPREG_RISCV)
    c.field = std::uint64_t{7} << TAVO_FPREG_RISCV_FRM_SHIFT;
    c.value = std::uint64_t{TAVO_FPREG_RISCV_TIES_AWAY} << TAVO_FPREG_RISCV_FRM_SHIFT;
    c.other_mode = true;
    c.rounding = R::ties_away;
    c.name = "frm 4, to nearest with ties away";
#endif
    return c;
}

// The operand flush controls, as the man pages name them: a product of a
// subnormal factor is made without flush where any of these is set.
bool operand_flush_set(const std::uint64_t control) {
#if defined(TAVO_FPREG_X86)
    return (control & TAVO_FPREG_MXCSR_DAZ) != 0;
#elif defined(TAVO_FPREG_AARCH64)
    return (control & (TAVO_FPREG_ARM_FZ | arm_fiz | arm_ah)) != 0;
#elif defined(TAVO_FPREG_ARM_VFP) || defined(TAVO_FPREG_MIPS)
    return (control & TAVO_FPREG_ARM_FZ) != 0;  // FS is bit 24 too
#elif defined(TAVO_FPREG_SPARC)
    return (control & TAVO_FPREG_FSR_NS) != 0;
#elif defined(TAVO_FPREG_POWERPC)
    return (control & TAVO_FPREG_PPC_NI) != 0;
#else
    (void)control;
    return false;
#endif
}

// Whether a plain copy of a double through the x87 keeps it at 24 bits, as
// the hardware does; qemu-i386 rounds the copy too, so there the precision
// is left as it is.
bool x87_copies_exactly_at_24_bits() {
    static const bool exact = [] {
        if (!have_x87) return false;
        volatile double from = DBL_MAX, to = 0.0;
        const unsigned saved = tavo_fpreg_x87_control();
        tavo_fpreg_set_x87_control((saved & ~TAVO_FPREG_X87_PRECISION_MASK) |
                                   TAVO_FPREG_X87_PRECISION_24);
        to = from;
        tavo_fpreg_set_x87_control(saved);
        const double copied = to;
        return ref::bits(copied) == ref::bits(DBL_MAX);
    }();
    return exact;
}

// Whether the compiler may evaluate doubles on the x87: i386 without SSE2
// math, and x86-64 built with -mfpmath=387 or sse+387 (FLT_EVAL_METHOD 2
// or -1; not clang's -1, which has no x87 evaluation on x86-64), as the
// library tells it.
#if defined(TAVO_FPREG_X86) &&                                                      \
    (TAVO_FPREG_X87_DOUBLES || (defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD != 0 && \
                                !(defined(__clang__) && defined(__x86_64__))))
constexpr bool x87_doubles = true;
#else
constexpr bool x87_doubles = false;
#endif

// The registers as the program started, put back after each call.
struct Registers {
    std::uint64_t control;
    unsigned x87;
};
Registers registers_now() {
    return {have_control ? tavo_fpreg_control() : 0, have_x87 ? tavo_fpreg_x87_control() : 0};
}
const Registers at_start = registers_now();

void restore_start() {
    probe::set_nearest();
    if (have_control) tavo_fpreg_set_control(at_start.control);
    if (have_x87) tavo_fpreg_set_x87_control(at_start.x87);
}

// The environment an input asks for, and what it does to double arithmetic.
struct State {
    const probe::Direction* direction;
    Registers set;  // as read back once in place
    bool x87_apart = false;
    R x87_rounding = R::nearest;
    bool x87_24_bits = false;
    bool flushes_results = false;
    bool flushes_operands = false;
    RoundingControl control;   // bits 6-7 of byte 14
    int read_back = 0;         // what fegetround says in the state
    std::vector<R> roundings;  // the directions a product may be rounded in
};

// Puts the state in place, over the flags already raised.
void enter(const Input& in, const probe::Direction& d) {
    d.set();
    if (have_control) {
        const std::uint64_t now = tavo_fpreg_control();
        const RoundingControl c = rounding_control(in.controls_byte);
        tavo_fpreg_set_control((now & ~every_control_bit & ~c.field) |
                               control_bits(in.controls_byte) | c.value);
    }
    if (have_x87) {
        unsigned cw = tavo_fpreg_x87_control();
        if (in.x87_byte & 1u)
            cw = (cw & ~(3u << TAVO_FPREG_X87_ROUNDING_SHIFT)) |
                 (((in.x87_byte >> 1) & 3u) << TAVO_FPREG_X87_ROUNDING_SHIFT);
        static const unsigned precisions[] = {
            TAVO_FPREG_X87_PRECISION_24, TAVO_FPREG_X87_PRECISION_53, TAVO_FPREG_X87_PRECISION_64};
        const unsigned p = (in.x87_byte >> 3) & 3u;
        if (p != 0 && x87_copies_exactly_at_24_bits())
            cw = (cw & ~TAVO_FPREG_X87_PRECISION_MASK) | precisions[p - 1];
        tavo_fpreg_set_x87_control(cw);
    }
}

State state_of(const Input& in, const probe::Direction& d) {
    State st;
    st.direction = &d;
    clear_flags();
    enter(in, d);
    st.set = registers_now();
    st.read_back = std::fegetround();
    st.flushes_results = tavo_fpreg_flushes_results() != 0;
    st.flushes_operands = tavo_fpreg_flushes_operands() != 0;
    restore_start();
    clear_flags();
    st.control = rounding_control(in.controls_byte);
    st.roundings.push_back(st.control.other_mode ? st.control.rounding : d.rounding);
    if (have_x87 && (in.x87_byte & 1u)) {
        st.x87_apart = true;
        st.x87_rounding = ref::x86_rounding(st.set.x87 >> TAVO_FPREG_X87_ROUNDING_SHIFT);
        if (st.x87_rounding != d.rounding) st.roundings.push_back(st.x87_rounding);
    }
    st.x87_24_bits = have_x87 && x87_doubles &&
                     (st.set.x87 & TAVO_FPREG_X87_PRECISION_MASK) == TAVO_FPREG_X87_PRECISION_24;
    return st;
}

std::string hex_word(std::uint64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "0x%llx", static_cast<unsigned long long>(v));
    return buf;
}
std::string hex_flags(int v) { return hex_word(static_cast<unsigned>(v)); }

std::string describe(const State& st) {
    std::string s = st.control.other_mode ? st.control.name : st.direction->name;
    if (st.control.field != 0 && !st.control.other_mode) s += std::string(", ") + st.control.name;
    if (have_control)
        s += std::string(", ") + tavo_fpreg_control_name() + " " + hex_word(st.set.control);
    if (have_x87) s += ", x87 control word " + hex_word(st.set.x87);
    if (st.flushes_results) s += ", subnormal results flushed";
    if (st.flushes_operands) s += ", subnormal operands flushed";
    return s;
}

// --- The answers and flags the man pages allow ------------------------------

std::vector<double> ldexp_answers(const Input& in, const State& st) {
    std::vector<double> out;
    const bool without_flush =
        (in.e < -1022 && operand_flush_set(st.set.control)) || st.x87_24_bits;
    for (const R r : st.roundings) {
        if (without_flush || !(st.flushes_results || st.flushes_operands)) {
            out.push_back(ref::ldexp_factor_first(in.x, in.e, r));
            continue;
        }
        const double x = st.flushes_operands && is_subnormal(in.x) ? zero_of_sign(in.x) : in.x;
        const double v = ref::ldexp_factor_first(x, in.e, r);
        if (st.flushes_results && ref::below_the_normals(x, in.e)) {
            // Flushed; a product rounded up to 2^-1022 may be kept.
            out.push_back(zero_of_sign(in.x));
            if (!is_subnormal(v)) out.push_back(v);
        } else {
            out.push_back(v);
        }
    }
    return out;
}

ref::Split frexp_answer(const Input& in, const State& st) {
    if (st.flushes_operands && is_subnormal(in.x)) return {0.0, 0};
    return ref::frexp_result(in.x);
}

// The flags of x times the exact factor 2^e, made in the state.
int product_flags(const Input& in, const probe::Direction& d) {
    const double exact = in.e > 1023 ? HUGE_VAL : in.e < -1074 ? 0.0 : ref::pow2(in.e);
    clear_flags();
    enter(in, d);
    volatile double factor = exact, x = in.x;
    volatile double product = factor * x;
    const double narrowed = product;
    const int raised = raised_flags();
    restore_start();
    clear_flags();
    (void)narrowed;
    return raised;
}

// The flags of the factor: those pow(2, e) raises, to nearest.
int factor_flags(const Input& in) {
    clear_flags();
    volatile double factor = pow_routine(2.0, static_cast<double>(in.e));
    (void)factor;
    const int raised = raised_flags();
    clear_flags();
    return raised;
}

int ldexp_flags_allowed(const Input& in, const State& st) {
    int allowed = inexact_flag | factor_flags(in) | product_flags(in, *st.direction);
    // The product made without flush, at full precision, in each direction.
    Input plain = in;
    plain.controls_byte = 0;
    plain.x87_byte = 0;
    for (const probe::Direction& d : probe::directions_in_effect())
        for (const R r : st.roundings)
            if (d.rounding == r) allowed |= product_flags(plain, d);
    if (in.e < -1022) allowed |= underflow_flag;
    if (in.e > 1023) allowed |= overflow_flag;
    if ((st.flushes_results || st.flushes_operands) &&
        (is_subnormal(in.x) || ref::below_the_normals(in.x, in.e)))
        allowed |= underflow_flag | inexact_flag;
    const bool subnormal_factor = in.e >= -1074 && in.e < -1022;
    if (is_subnormal(in.x) || subnormal_factor) allowed |= denormal_flag;
    if (x87_doubles && ref::below_the_normals(in.x, in.e)) allowed |= denormal_flag;
    return allowed;
}

int frexp_flags_allowed(const Input& in) {
    int allowed = inexact_flag;
    if (ref::is_nan(in.x) && !probe::is_quiet_nan(in.x)) allowed |= invalid_flag;
    if (is_subnormal(in.x)) allowed |= denormal_flag;
    return allowed;
}

// --- The check ---------------------------------------------------------------------

// The failure report: what was wrong, then the input that showed it.
[[noreturn]] void fail(const Input& in, const State& st, int raised, const char* what,
                       const std::string& detail) {
    restore_start();
    std::printf("ldfrexp_fuzz: FAILED: %s\n  %s\n", what, detail.c_str());
    std::printf("  input: x = %s, e = %d, %s, flags raised first 0x%x\n  bytes:",
                ref::hex(in.x).c_str(), in.e, describe(st).c_str(), static_cast<unsigned>(raised));
    for (const std::uint8_t b : in.bytes) std::printf(" %02x", b);
    std::printf("\n");
    std::fflush(stdout);
    std::abort();
}

// What one call left.
struct After {
    Registers registers;
    int direction;
    int flags;
    int errno_value;
};

// The state a call left, read at once after it: errno first, before any
// other call can change it.
After after_call() {
    After a;
    a.errno_value = errno;
    a.registers = registers_now();
    a.direction = std::fegetround();
    a.flags = raised_flags();
    return a;
}

bool kept(const Registers& set, const Registers& after) {
    return (!have_x87 || set.x87 == after.x87) &&
           (!have_control || tavo_fpreg_control_kept(set.control, after.control));
}

std::string changes(const Registers& set, const Registers& after) {
    std::string s;
    if (have_control && !tavo_fpreg_control_kept(set.control, after.control))
        s += std::string(tavo_fpreg_control_name()) + " " + hex_word(set.control) + " became " +
             hex_word(after.control);
    if (have_x87 && set.x87 != after.x87)
        s += (s.empty() ? "" : ", ") + std::string("the x87 control word ") + hex_word(set.x87) +
             " became " + hex_word(after.x87);
    return s;
}

std::string flags_text(const char* routine, int raised, int got, int allowed) {
    return std::string(routine) + " raised " + probe::flag_names(got & ~raised) + " (" +
           hex_flags(got) + ") over " + hex_flags(raised) + " raised before; allowed " +
           probe::flag_names(allowed) + " (" + hex_flags(allowed) + ")";
}

void check(const Input& in) {
    const std::vector<probe::Direction>& dirs = probe::directions_in_effect();
    const probe::Direction& d = dirs[in.direction_byte % dirs.size()];
    const double x = in.x;

    // Everything expected is found first, in the state the program started
    // in; the state's own effects are probed in it.
    restore_start();
    const State st = state_of(in, d);
    const bool quiet_x = ref::is_nan(x) && probe::is_quiet_nan(x);
    const ref::Split want_split = frexp_answer(in, st);
    const std::vector<double> want_scaled = ldexp_answers(in, st);
    const int frexp_allowed = frexp_flags_allowed(in);
    const int ldexp_allowed = ldexp_flags_allowed(in, st);
    errno = errno_sentinel;
    volatile double factor = pow_routine(2.0, static_cast<double>(in.e));
    (void)factor;
    const int want_ldexp_errno = errno;

    // tavo_frexp, in the state and with the flags asked for.
    const int raised = raise_flags(in.flags_byte);
    enter(in, d);
    errno = errno_sentinel;
    int e = 0x5A5A5A5A;
    volatile double f_result = tavo_frexp(x, &e);
    const After fa = after_call();
    restore_start();
    const double f = f_result;

    // tavo_ldexp, the same way.
    raise_flags(in.flags_byte);
    enter(in, d);
    errno = errno_sentinel;
    volatile double l_result = tavo_ldexp(x, in.e);
    const After la = after_call();
    restore_start();
    clear_flags();
    const double l = l_result;

    if (!ref::same(f, want_split.f) || e != want_split.e)
        fail(in, st, raised, "tavo_frexp's result",
             "tavo_frexp gave " + ref::hex(f) + " exp " + std::to_string(e) + ", want " +
                 ref::hex(want_split.f) + " exp " + std::to_string(want_split.e));
    bool allowed_answer = false;
    std::string wants;
    for (const double w : want_scaled) {
        allowed_answer = allowed_answer || ref::same(l, w);
        wants += (wants.empty() ? "" : " or ") + ref::hex(w);
    }
    if (!allowed_answer)
        fail(in, st, raised, "tavo_ldexp's result",
             "tavo_ldexp gave " + ref::hex(l) + ", want " + wants);
    if (!kept(st.set, fa.registers))
        fail(in, st, raised, "the registers after tavo_frexp", changes(st.set, fa.registers));
    if (!kept(st.set, la.registers))
        fail(in, st, raised, "the registers after tavo_ldexp", changes(st.set, la.registers));
    // fegetround reads one unit; with the units apart the registers tell.
    // In a mode beyond the four it says what it said before the call.
    const int read_back = st.control.other_mode ? st.read_back : d.read_back;
    if (!st.x87_apart && (fa.direction != read_back || la.direction != read_back))
        fail(in, st, raised, "the caller's rounding direction",
             "fegetround() after tavo_frexp " + std::to_string(fa.direction) +
                 ", after tavo_ldexp " + std::to_string(la.direction) + ", want " +
                 std::to_string(read_back));
    if (fa.errno_value != errno_sentinel)
        fail(in, st, raised, "errno",
             "tavo_frexp changed errno from " + std::to_string(errno_sentinel) + " to " +
                 std::to_string(fa.errno_value));
    if (la.errno_value != want_ldexp_errno)
        fail(in, st, raised, "errno",
             "tavo_ldexp left errno " + std::to_string(la.errno_value) +
                 "; pow(2, e) alone leaves " + std::to_string(want_ldexp_errno) + " (set to " +
                 std::to_string(errno_sentinel) + " before)");
    if ((fa.flags & raised) != raised || (la.flags & raised) != raised)
        fail(in, st, raised, "a raised flag was cleared",
             "flags " + hex_flags(raised) + " raised before; after tavo_frexp " +
                 hex_flags(fa.flags) + ", after tavo_ldexp " + hex_flags(la.flags));
    // Flags beyond the allowed, where the arithmetic raises its own.
    const int by_arithmetic = probe::flags_raised_by_arithmetic();
    const int kept_flags = by_arithmetic | (by_arithmetic != 0 ? denormal_flag : 0);
    if ((fa.flags & ~raised & ~frexp_allowed & kept_flags) != 0)
        fail(in, st, raised, "a flag tavo_frexp may not raise",
             flags_text("tavo_frexp", raised, fa.flags, frexp_allowed));
    if ((la.flags & ~raised & ~ldexp_allowed & kept_flags) != 0)
        fail(in, st, raised, "a flag tavo_ldexp may not raise",
             flags_text("tavo_ldexp", raised, la.flags, ldexp_allowed));
#ifdef FE_INVALID
    if (quiet_x && probe::invalid_flag_works() && !(raised & FE_INVALID) && (fa.flags & FE_INVALID))
        fail(in, st, raised, "FE_INVALID", "tavo_frexp of a quiet NaN raised FE_INVALID");
#else
    (void)quiet_x;
#endif
    // Last, since the probe's own arithmetic raises and clears flags.
    if ((ref::is_nan(f) && !probe::is_quiet_nan(f)) || (ref::is_nan(l) && !probe::is_quiet_nan(l)))
        fail(in, st, raised, "a NaN result is signalling",
             "tavo_frexp gave " + ref::hex(f) + ", tavo_ldexp " + ref::hex(l));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    check(decode(data, size));
    return 0;
}
