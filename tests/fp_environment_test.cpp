// SPDX-License-Identifier: MIT
// Both routines in the whole floating-point environment a caller may have,
// beyond the rounding direction: flush-to-zero and denormals-are-zero, a
// reduced x87 precision, and x87 and SSE units set to different directions.
// These states are made in the control registers by hand (fp_registers.h),
// and where a platform has no such register the tests skip.  Each state is
// set just around each call: the expected answer is computed first, from
// the reference's integer arithmetic, the result is read through a
// volatile, and the state is undone before anything is compared, so that
// none of the tests' own arithmetic runs in it.  (The flag test alone keeps
// the state over its paths, since the flags a product may raise are found
// by making it in that state.)  Compiled with the
// library's IEEE options, so that no arithmetic is folded or moved across a
// register change.
#include <tavo/sys/ldfrexp.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cfenv>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "fp_registers.h"
#include "ieee_reference.h"
#include "platform_probe.h"
#include "test_inputs.h"

namespace {

using inputs::inf;
using inputs::nan;
using inputs::unwritten;
using probe::Direction;
using R = ref::Rounding;

constexpr int errno_sentinel = 12345;
constexpr int reported_per_kind = 8;
constexpr int reported_per_x = 2;

std::string hex_word(std::uint64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%#llx", static_cast<unsigned long long>(v));
    return buf;
}

// --- The registers ------------------------------------------------------------

const bool have_control = tavo_fpreg_has_control() != 0;
const bool have_x87 = tavo_fpreg_has_x87() != 0;
const std::uint64_t every_flush_bit =
    tavo_fpreg_flush_bits(TAVO_FPREG_FTZ | TAVO_FPREG_DAZ | TAVO_FPREG_FZ);

// The control register (MXCSR, FPCR or FPSCR) and the x87 control word, each
// where the platform has it (0 where not).
struct Registers {
    std::uint64_t control;
    unsigned x87;
};

Registers registers_now() {
    return {have_control ? tavo_fpreg_control() : 0, have_x87 ? tavo_fpreg_x87_control() : 0};
}

void set_registers(const Registers& r) {
    if (have_control) tavo_fpreg_set_control(r.control);
    if (have_x87) tavo_fpreg_set_x87_control(r.x87);
}

// Whether a call left the registers as the caller set them: the x87 control
// word bit for bit, the control register as tavo_fpreg_control_kept says.
bool kept(const Registers& set, const Registers& after) {
    return set.x87 == after.x87 && tavo_fpreg_control_kept(set.control, after.control);
}

std::string changes(const Registers& set, const Registers& after) {
    std::string s;
    if (!tavo_fpreg_control_kept(set.control, after.control))
        s += std::string(tavo_fpreg_control_name()) + " " + hex_word(set.control) + " became " +
             hex_word(after.control);
    if (set.x87 != after.x87)
        s += (s.empty() ? "" : ", ") + std::string("the x87 control word ") + hex_word(set.x87) +
             " became " + hex_word(after.x87);
    return s;
}

// Puts a state in the registers for its life, and the state found back after.
class InState {
public:
    explicit InState(const Registers& state) : saved_(registers_now()) { set_registers(state); }
    ~InState() { set_registers(saved_); }
    InState(const InState&) = delete;
    InState& operator=(const InState&) = delete;

private:
    const Registers saved_;
};

// --- One call in a state --------------------------------------------------------

enum class Op { frexp, ldexp };
struct Call {
    Op op;
    double x;
    int n;  // the power given to tavo_ldexp
};

std::string show(const Call& c) {
    if (c.op == Op::ldexp) return "tavo_ldexp(" + ref::hex(c.x) + ", " + std::to_string(c.n) + ")";
    return "tavo_frexp(" + ref::hex(c.x) + ")";
}

// What a call gave, and what it left in errno and the registers, each read
// in the state it ran in.
struct Outcome {
    double value;
    int e;  // the exponent tavo_frexp stores; unwritten for tavo_ldexp
    int errno_after;
    Registers after;
};

Outcome call_in(const Registers& state, const Call& c) {
    Outcome o;
    int e = unwritten;
    volatile double result;
    {
        const InState in(state);
        errno = errno_sentinel;
        result = c.op == Op::ldexp ? tavo_ldexp(c.x, c.n) : tavo_frexp(c.x, &e);
        o.errno_after = errno;
        o.after = registers_now();
    }
    o.value = result;
    o.e = e;
    return o;
}

// --- The answers a state allows ------------------------------------------------

// What a state does to double arithmetic, as probed: subnormal results come
// out as zero, subnormal operands count as zero.
struct Flushing {
    bool results = false;
    bool operands = false;
    bool any() const { return results || operands; }
};

struct Want {
    double value;     // the reference's answer
    int e;            // and tavo_frexp's exponent
    double or_value;  // the answer for a subnormal x counted as zero (else value)
    int or_e;
    bool zero_allowed;  // a zero of x's sign, for a product flushed
    bool errno_kept;
};

double zero_of_sign(const double& x) { return ref::from_bits(ref::bits(x) & ref::sign_mask); }

// The answers allowed for a call rounding r: the reference's; where the
// state flushes, a zero of x's sign for a product whose exact value lies
// below 2^-1022 (hardware flushes it whatever its rounding gives); and where
// it counts subnormal operands as zero, the answer for such a zero in place
// of a subnormal x, which tavo_frexp must give (+0 and 0).  errno is kept by
// every tavo_frexp, and by tavo_ldexp for e from -1074 to 1023.
Want wanted(const Call& c, R r, Flushing f) {
    const bool as_zero = f.operands && inputs::is_subnormal(c.x);
    if (c.op == Op::frexp) {
        const ref::Split s = as_zero ? ref::Split{0.0, 0} : ref::frexp_result(c.x);
        return {s.f, s.e, s.f, s.e, false, true};
    }
    const double value = ref::ldexp_factor_first(c.x, c.n, r);
    return {value,
            unwritten,
            as_zero ? ref::ldexp_factor_first(zero_of_sign(c.x), c.n, r) : value,
            unwritten,
            f.any() && ref::below_the_normals(c.x, c.n),
            c.n >= -1074 && c.n <= 1023};
}

// What is wrong with an outcome: which kind of thing first (an answer, errno,
// the registers; none when nothing is), and all of it in words.
enum class Wrong { answer, errno_value, registers, none };
struct Verdict {
    Wrong first = Wrong::none;
    std::string text;
};

Verdict judge(const Call& c, const Want& w, const Outcome& o, const Registers& state) {
    Verdict v;
    const auto add = [&](Wrong kind, const std::string& what) {
        if (v.first == Wrong::none) v.first = kind;
        v.text += what;
    };
    const bool answer = (ref::same(o.value, w.value) && o.e == w.e) ||
                        (ref::same(o.value, w.or_value) && o.e == w.or_e) ||
                        (w.zero_allowed && ref::bits(o.value) == ref::bits(zero_of_sign(c.x)));
    if (!answer) {
        const auto with_e = [&](double value, int e) {
            return ref::hex(value) + (c.op == Op::frexp ? " exp " + std::to_string(e) : "");
        };
        std::string text = " = " + with_e(o.value, o.e) + ", want " + with_e(w.value, w.e);
        if (!ref::same(w.or_value, w.value)) text += " or " + with_e(w.or_value, w.or_e);
        if (w.zero_allowed) text += " or " + ref::hex(zero_of_sign(c.x));
        add(Wrong::answer, text);
    }
    if (w.errno_kept && o.errno_after != errno_sentinel)
        add(Wrong::errno_value, ", set errno to " + std::to_string(o.errno_after));
    if (!kept(state, o.after)) add(Wrong::registers, ", " + changes(state, o.after));
    if (v.first != Wrong::none) v.text = show(c) + v.text;
    return v;
}

// --- The sweeps -------------------------------------------------------------------

// The x that tavo_ldexp gets with every power: zeros, infinities, a NaN and
// normal x over the range, among them the ones whose products went wrong
// under flush-to-zero while the factor 2^e was made by pow alone (2^1000
// and 2^-1074 gave 0, DBL_MAX and 2^-1023 gave 0, -2^600 and 2^-1050 gave
// -0, inf and 2^-1074 gave NaN).
const double scaled_x[] = {
    0x1p1000,
    -0x1p600,
    DBL_MAX,
    inf,
    -inf,
    -DBL_MAX,
    0x1p1023,
    0.1,
    1.0,
    -1.0,
    0.75,
    -1.2345678901234567,
    0x1.fffffffffffffp-1,
    0x1p-1022,
    -0x1.0000000000001p-1022,
    0x1.8p-1000,
    0.0,
    -0.0,
    nan,
};

// Calls f(call) for each call of the sweeps: tavo_frexp on every path, of
// each scaled x and over every binade; tavo_ldexp of each scaled x with
// every power, and over every binade with two powers each, one from a cycle
// over -1100 ... 1100 and one from -1074 ... -1023, where pow's factor is
// subnormal.  Four interior values a binade are enough here: what these
// states break depends on the exponents, or (the x87's precision) on nearly
// every significand.
template <typename F>
void for_each_sweep_call(F f) {
    for (const double& x : inputs::every_path) f(Call{Op::frexp, x, 0});
    for (const double& x : scaled_x) f(Call{Op::frexp, x, 0});
    const std::vector<int> powers = inputs::every_power();
    for (const double& x : scaled_x)
        for (const int n : powers) f(Call{Op::ldexp, x, n});
    const std::vector<double> xs = inputs::every_binade(4);
    for (std::size_t i = 0; i < xs.size(); ++i) {
        f(Call{Op::frexp, xs[i], 0});
        f(Call{Op::ldexp, xs[i], static_cast<int>(i % 2201) - 1100});
        f(Call{Op::ldexp, xs[i], -1074 + static_cast<int>(i % 52)});
    }
}

// Every call of the sweeps in a state, rounding r, against the answers the
// state allows.  The first failures of each routine and kind are reported,
// at most two for one x (so that one x wrong with every power does not
// hide the others), then how many calls of each routine were wrong.
void expect_sweep_in(const Registers& state, R r, Flushing f, const std::string& where) {
    long failures[2] = {0, 0}, calls[2] = {0, 0};
    std::map<std::pair<Op, Wrong>, int> reported;
    std::map<std::pair<Op, std::uint64_t>, int> reported_of_x;
    for_each_sweep_call([&](const Call& c) {
        const int op = static_cast<int>(c.op);
        ++calls[op];
        const Verdict v = judge(c, wanted(c, r, f), call_in(state, c), state);
        if (v.first == Wrong::none) return;
        ++failures[op];
        int& of_kind = reported[{c.op, v.first}];
        int& of_x = reported_of_x[{c.op, ref::bits(c.x)}];
        if (of_kind == reported_per_kind || of_x == reported_per_x) return;
        ++of_kind;
        ++of_x;
        ADD_FAILURE() << v.text << " (" << where << ")";
    });
    EXPECT_TRUE(failures[0] == 0 && failures[1] == 0)
        << where << ": " << failures[0] << " of " << calls[0] << " tavo_frexp calls wrong, "
        << failures[1] << " of " << calls[1] << " tavo_ldexp calls";
}

// --- Flush-to-zero and denormals-are-zero ----------------------------------------
// Every combination of the flush controls the platform has: on x86 MXCSR's
// FTZ and DAZ, on Arm FPCR's or FPSCR's FZ, and none.  Each is probed for
// what it does to double arithmetic, as a direction is: where doubles are
// evaluated on the x87, MXCSR's controls do nothing to them, and the answers
// must then be exact.

struct FlushMode {
    std::string name;
    unsigned controls;  // TAVO_FPREG_ bits
    Flushing does;
};

void PrintTo(const FlushMode& m, std::ostream* os) { *os << m.name; }

const std::vector<FlushMode>& flush_modes() {
    static const std::vector<FlushMode> modes = [] {
        std::vector<FlushMode> out;
        const unsigned have = tavo_fpreg_flush_controls();
        for (unsigned c = 0; c <= (TAVO_FPREG_FTZ | TAVO_FPREG_DAZ | TAVO_FPREG_FZ); ++c) {
            if ((c & ~have) != 0) continue;
            std::string name;
            if (c & TAVO_FPREG_FTZ) name += "_ftz";
            if (c & TAVO_FPREG_DAZ) name += "_daz";
            if (c & TAVO_FPREG_FZ) name += "_fz";
            Flushing does;
            if (have_control) {
                const Registers saved = registers_now();
                tavo_fpreg_set_flush(c);
                does.results = tavo_fpreg_flushes_results() != 0;
                does.operands = tavo_fpreg_flushes_operands() != 0;
                set_registers(saved);
            }
            out.push_back({c == 0 ? "no_flush" : name.substr(1), c, does});
        }
        return out;
    }();
    return modes;
}

// The registers as they are, with the mode's flush controls turned on.
Registers with_flush(const FlushMode& m) {
    Registers r = registers_now();
    r.control = (r.control & ~every_flush_bit) | tavo_fpreg_flush_bits(m.controls);
    return r;
}

class FlushToZero : public ::testing::TestWithParam<std::tuple<FlushMode, Direction>> {};

// The flush controls found, and what each does here.
TEST(Registers, FlushControls) {
    if (!have_control) GTEST_SKIP() << "no floating-point control register here";
    for (const FlushMode& m : flush_modes())
        std::printf("%s %s: subnormal results %s, subnormal operands %s\n",
                    tavo_fpreg_control_name(), m.name.c_str(), m.does.results ? "flushed" : "kept",
                    m.does.operands ? "flushed" : "kept");
    const FlushMode& none = flush_modes().front();
    EXPECT_FALSE(none.does.any()) << "double arithmetic flushes with no flush control set";
}

// tavo_ldexp's answers are the reference's, but that a product below 2^-1022
// may be flushed to zero and a subnormal x may count as zero; tavo_frexp's
// are the reference's, but that a subnormal x counted as zero gives +0 and
// 0.  errno is kept, and the control register comes back as set.
TEST_P(FlushToZero, BothRoutinesGiveTheReferenceOrAFlushedAnswer) {
    const auto& [m, d] = GetParam();
    if (!have_control) GTEST_SKIP() << "no flush controls here";
    const inputs::Rounded rounded(d);
    expect_sweep_in(with_flush(m), d.rounding, m.does, m.name + " " + d.name);
}

#ifdef FE_ALL_EXCEPT
// No flag beyond the header's, but that a product that may be flushed may
// also raise FE_UNDERFLOW and FE_INEXACT.
TEST_P(FlushToZero, RaisesOnlyTheFlagsItsHeaderAllows) {
    const FlushMode& m = std::get<0>(GetParam());
    const Direction& d = std::get<1>(GetParam());
    if (!have_control) GTEST_SKIP() << "no flush controls here";
    const int kept_flags = probe::flags_kept();
    if (kept_flags == 0) GTEST_SKIP() << "this platform keeps no exception flags";
    int flushed_raise = 0;
#if defined(FE_UNDERFLOW) && defined(FE_INEXACT)
    if (m.does.any()) flushed_raise = FE_UNDERFLOW | FE_INEXACT;
#endif
    const inputs::Rounded rounded(d);
    const InState in(with_flush(m));
    inputs::for_every_path(
        [&](const std::string& what, auto call, int allowed) {
            std::feclearexcept(kept_flags);
            volatile double result = call();
            (void)result;
            const int raised = std::fetestexcept(kept_flags);
            EXPECT_EQ(raised & ~allowed, 0) << what << " " << m.name << " " << d.name << " raised "
                                            << probe::flag_names(raised & ~allowed) << ", beyond "
                                            << probe::flag_names(allowed);
        },
        flushed_raise);
}
#endif

// --- Which of the allowed answers a flush mode gives -------------------------------
// The sweeps above let a product below 2^-1022 come out either flushed or
// exact.  These rows pin which: tavo_ldexp makes its product as the
// caller's own multiplication of x by the exact factor 2^e would be, flush
// and all, but where the caller's operand flush (x86's DAZ, Arm's FZ) would
// take a subnormal factor for zero: that product is made in the caller's
// direction without flush.  MIPS's FS counts as such a flush, even where it
// flushes results alone (under qemu 10), so the FZ rows hold there too.  Each
// row runs where its flush controls exist and act on double arithmetic (on
// i686 MXCSR's do not reach the x87), in its direction where that is in
// effect.

struct PinnedRow {
    unsigned controls;  // TAVO_FPREG_ bits
    R rounding;
    double x;
    int n;
    double want;  // bit for bit
};

const PinnedRow pinned_rows[] = {
    // A normal factor, the product made in the caller's flush: off the
    // common path (upward) and on it (to nearest).
    {TAVO_FPREG_FTZ | TAVO_FPREG_DAZ, R::upward, 0x1p-1000, -30, 0.0},
    {TAVO_FPREG_FTZ | TAVO_FPREG_DAZ, R::nearest, 0x1p-1000, -30, 0.0},
    {TAVO_FPREG_FTZ, R::downward, -0x1p-1000, -30, -0.0},
    {TAVO_FPREG_FZ, R::upward, 0x1p-1000, -30, 0.0},
    {TAVO_FPREG_FZ, R::nearest, -0x1p-1000, -30, -0.0},
    // A subnormal factor: flushed with the product under FTZ alone; kept,
    // and the product made without flush, under DAZ or FZ.
    {TAVO_FPREG_FTZ, R::nearest, 0x1p10, -1050, 0.0},
    {TAVO_FPREG_FTZ, R::upward, 0x1p10, -1050, 0.0},
    {TAVO_FPREG_FTZ | TAVO_FPREG_DAZ, R::nearest, 0x1p10, -1050, 0x1p-1040},
    {TAVO_FPREG_FTZ | TAVO_FPREG_DAZ, R::upward, 0x1p-1, -1074, 0x1p-1074},
    {TAVO_FPREG_DAZ, R::nearest, 0x1p10, -1050, 0x1p-1040},
    {TAVO_FPREG_FZ, R::nearest, 0x1p10, -1050, 0x1p-1040},
    {TAVO_FPREG_FZ, R::upward, 0x1p-1, -1074, 0x1p-1074},
    // 2^-1022 is the smallest normal factor: a subnormal x then counts as
    // zero, as in the caller's own product.
    {TAVO_FPREG_FTZ | TAVO_FPREG_DAZ, R::upward, 0x1p-1074, -1022, 0.0},
    {TAVO_FPREG_FZ, R::upward, 0x1p-1074, -1022, 0.0},
    {TAVO_FPREG_DAZ, R::nearest, -0x1p-1074, 100, -0.0},
};

// The flush mode of a row's controls, where this platform has them and they
// act on double arithmetic; null elsewhere.
const FlushMode* acting_mode(const unsigned controls) {
    for (const FlushMode& m : flush_modes())
        if (m.controls == controls && m.does.any()) return &m;
    return nullptr;
}

const probe::Direction* direction_in_effect(const R r) {
    for (const probe::Direction& d : inputs::directions())
        if (d.rounding == r && d.in_effect()) return &d;
    return nullptr;
}

TEST(FlushPinned, LdexpGivesTheAnswerOfItsFlushRule) {
    int ran = 0;
    for (const PinnedRow& row : pinned_rows) {
        const probe::Direction* d = direction_in_effect(row.rounding);
        const FlushMode* m = acting_mode(row.controls);
        if (m == nullptr || d == nullptr) continue;
        ++ran;
        Outcome o;
        {
            const inputs::Rounded rounded(*d);
            o = call_in(with_flush(*m), Call{Op::ldexp, row.x, row.n});
        }
        EXPECT_EQ(ref::bits(o.value), ref::bits(row.want))
            << "tavo_ldexp(" << ref::hex(row.x) << ", " << row.n << ") " << m->name << " "
            << d->name << " = " << ref::hex(o.value) << ", want " << ref::hex(row.want);
    }
    if (ran == 0) GTEST_SKIP() << "no flush control here acts on double arithmetic";
}

// The x87 at 24 bits with MXCSR's flush-to-zero, to nearest.  Where
// doubles are evaluated on the x87 (i686, x86-64 built with -mfpmath=387 or
// sse+387), its reduced precision is seen and the product is made with full
// precision and no flush, whatever the factor.  Where they run on SSE
// (x86-64 otherwise: glibc, mingw-w64, musl), the product is made on SSE,
// which the x87's precision does not reach, and MXCSR's flush applies as in
// the caller's own product: to a subnormal factor's product as to a normal
// one's.
TEST(FlushPinned, X87PrecisionWithMxcsrFlush) {
    if (!have_x87 || !have_control) GTEST_SKIP() << "no x87 and SSE units here";
    const probe::Direction* d = direction_in_effect(R::nearest);
    ASSERT_NE(d, nullptr);
#if defined(__x86_64__) && defined(__SSE2_MATH__) && FLT_EVAL_METHOD == 0
    constexpr bool on_sse = true;
#else
    constexpr bool on_sse = false;
#endif
    const struct {
        double x;
        int n;
        double on_x87;  // bit for bit
    } rows[] = {{0x1p10, -1050, 0x1p-1040}, {0x1.0000000000002p-465, -610, 0x1p-1074}};
    Registers state = registers_now();
    state.x87 = (state.x87 & ~TAVO_FPREG_X87_PRECISION_MASK) | TAVO_FPREG_X87_PRECISION_24;
    state.control = (state.control & ~every_flush_bit) | tavo_fpreg_flush_bits(TAVO_FPREG_FTZ);
    for (const auto& row : rows) {
        const double want = on_sse ? 0.0 : row.on_x87;
        const Outcome o = call_in(state, Call{Op::ldexp, row.x, row.n});
        EXPECT_EQ(ref::bits(o.value), ref::bits(want))
            << "tavo_ldexp(" << ref::hex(row.x) << ", " << row.n
            << ") x87 24 bits, MXCSR ftz = " << ref::hex(o.value) << ", want " << ref::hex(want);
        EXPECT_TRUE(kept(state, o.after)) << changes(state, o.after);
    }
}

// x86-64 built with -mfpmath=387: the library's products are made on the
// x87, which has no flush, so MXCSR's FTZ and DAZ, which an SSE caller's
// own arithmetic would apply, do not reach them; a subnormal x is not taken
// for zero.  Built with sse+387 the products are made on SSE, and both
// apply as in the SSE build.  MXCSR comes back as set either way.
TEST(FlushPinned, MxcsrFlushWithDoublesOnTheX87) {
#if defined(__x86_64__) && defined(TAVO_FPREG_X86) && FLT_EVAL_METHOD != 0
#if defined(__SSE2_MATH__)
    constexpr bool applied = true;  // sse+387
#else
    constexpr bool applied = false;  // 387
#endif
    Registers ftz = registers_now();
    ftz.control = (ftz.control & ~every_flush_bit) | tavo_fpreg_flush_bits(TAVO_FPREG_FTZ);
    Registers daz = ftz;
    daz.control = (daz.control & ~every_flush_bit) | tavo_fpreg_flush_bits(TAVO_FPREG_DAZ);
    const Outcome l = call_in(ftz, Call{Op::ldexp, 0x1p10, -1050});
    const double want_l = applied ? 0.0 : 0x1p-1040;
    EXPECT_EQ(ref::bits(l.value), ref::bits(want_l))
        << "tavo_ldexp(0x1p10, -1050) MXCSR ftz = " << ref::hex(l.value) << ", want "
        << ref::hex(want_l);
    EXPECT_TRUE(kept(ftz, l.after)) << changes(ftz, l.after);
    const Outcome f = call_in(daz, Call{Op::frexp, 0x1p-1074, 0});
    const ref::Split want_f = applied ? ref::Split{0.0, 0} : ref::Split{0.5, -1073};
    EXPECT_TRUE(ref::bits(f.value) == ref::bits(want_f.f) && f.e == want_f.e)
        << "tavo_frexp(0x1p-1074) MXCSR daz = " << ref::hex(f.value) << " exp " << f.e << ", want "
        << ref::hex(want_f.f) << " exp " << want_f.e;
    EXPECT_TRUE(kept(daz, f.after)) << changes(daz, f.after);
#else
    GTEST_SKIP() << "not x86-64 with doubles evaluated on the x87";
#endif
}

// x86's denormal flag, where the C library counts it among FE_ALL_EXCEPT
// (mingw-w64's FE_DENORMAL, musl's bit 0x02).  Where doubles are evaluated
// on the x87, a product of a normal x and a normal factor that rounds to a
// subnormal double raises it too, beside FE_UNDERFLOW and FE_INEXACT: the
// x87 loads the narrowed subnormal double back.  On SSE it is raised for a
// subnormal x or factor alone.
TEST(FlushPinned, X87DenormalFlagForASubnormalResult) {
#if defined(TAVO_FPREG_X86) && defined(FE_ALL_EXCEPT) && (FE_ALL_EXCEPT & 0x02)
    constexpr int denormal = probe::denormal_flag;
    const double x = -0x1.e5c1e03b99d8ap-1022;
    std::feclearexcept(FE_ALL_EXCEPT);
    volatile double result = tavo_ldexp(x, -51);
    const int raised = std::fetestexcept(FE_ALL_EXCEPT);
    const double got = result;
    const double want = ref::ldexp_factor_first(x, -51, R::nearest);
    EXPECT_EQ(ref::bits(got), ref::bits(want))
        << "tavo_ldexp(" << ref::hex(x) << ", -51) = " << ref::hex(got) << ", want "
        << ref::hex(want);
    EXPECT_EQ((raised & denormal) != 0, TAVO_FPREG_X87_DOUBLES != 0)
        << "tavo_ldexp(" << ref::hex(x) << ", -51) raised " << probe::flag_names(raised)
        << (TAVO_FPREG_X87_DOUBLES ? ": the x87 raises the denormal flag"
                                   : ": SSE raises no denormal flag");
#else
    GTEST_SKIP() << "no denormal flag in FE_ALL_EXCEPT here";
#endif
}

// AArch64's alternate floating-point behaviour (FEAT_AFP): FPCR's FIZ (bit
// 0) flushes subnormal operands to zero, and AH (bit 1) changes how flushing
// and NaNs are handled: with AH set, FZ flushes results alone, as x86's FTZ
// does.  Where the processor has them (the bits read back set), a subnormal
// factor must survive any of them, the normal product of a normal x stay
// exact, and FPCR come back bit for bit.  Any of FZ, FIZ and AH sends a
// product of a subnormal factor to be made without flush, even where the
// bits set flush results alone (FZ with AH, FIZ clear) and the caller's own
// product would be flushed; a product of a normal factor is the caller's
// own, flushed where FZ flushes results.
TEST(FlushPinned, ArmAlternateHandlingBits) {
#if defined(TAVO_FPREG_AARCH64)
    constexpr std::uint64_t fiz = 1u, ah = 2u, fz = TAVO_FPREG_ARM_FZ;
    const Registers start = registers_now();
    tavo_fpreg_set_control(start.control | fiz | ah);
    const bool have_afp = (tavo_fpreg_control() & (fiz | ah)) == (fiz | ah);
    set_registers(start);
    if (!have_afp) GTEST_SKIP() << "FPCR's FIZ and AH read back clear: no FEAT_AFP here";
    const std::uint64_t sets[] = {fiz, ah, fiz | ah, fiz | ah | fz, fz | ah};
    struct Row {
        double x;
        int n;
        double want;  // bit for bit
        double want_if_results_flushed;
    };
    const Row rows[] = {
        {0x1p100, -1050, 0x1p-950, 0x1p-950},
        {-0x1p100, -1074, -0x1p-974, -0x1p-974},
        {0.75, -1, 0.375, 0.375},
        // A subnormal product of a subnormal factor: made without flush.
        {0x1p10, -1050, 0x1p-1040, 0x1p-1040},
        {-0x1p-1, -1073, -0x1p-1074, -0x1p-1074},
        // A subnormal product of a normal factor: the caller's own.
        {0x1p-1000, -30, 0x1p-1030, 0.0},
    };
    for (const std::uint64_t bits : sets) {
        Registers state = start;
        state.control = (start.control & ~every_flush_bit & ~(fiz | ah)) | bits;
        const bool results_flushed = (bits & fz) != 0;
        for (const Row& row : rows) {
            const double want = results_flushed ? row.want_if_results_flushed : row.want;
            const Outcome o = call_in(state, Call{Op::ldexp, row.x, row.n});
            EXPECT_EQ(ref::bits(o.value), ref::bits(want))
                << "tavo_ldexp(" << ref::hex(row.x) << ", " << row.n << ") FPCR "
                << hex_word(state.control) << " = " << ref::hex(o.value) << ", want "
                << ref::hex(want);
            EXPECT_TRUE(kept(state, o.after)) << changes(state, o.after);
        }
        const Outcome o = call_in(state, Call{Op::frexp, 0x1.8p-1000, 0});
        EXPECT_TRUE(ref::bits(o.value) == ref::bits(0.75) && o.e == -999)
            << "tavo_frexp(0x1.8p-1000) FPCR " << hex_word(state.control) << " = "
            << ref::hex(o.value) << " exp " << o.e << ", want 0x1.8p-1 exp -999";
        EXPECT_TRUE(kept(state, o.after)) << changes(state, o.after);
    }
#else
    GTEST_SKIP() << "not AArch64";
#endif
}

INSTANTIATE_TEST_SUITE_P(Modes, FlushToZero,
                         ::testing::Combine(::testing::ValuesIn(flush_modes()),
                                            ::testing::ValuesIn(inputs::directions())),
                         [](const auto& info) {
                             return std::get<0>(info.param).name + "_" +
                                    std::get<1>(info.param).name;
                         });

// --- Rounding modes beyond the four ----------------------------------------------------
// s390x's FPC may hold mode 7 (round to prepare for shorter precision,
// round to odd) and RISC-V's frm 4 (to nearest, ties away from zero), which
// fesetround can neither set nor put back.  tavo_frexp is exact in them;
// tavo_ldexp forms its factor to nearest and rounds its product in the
// caller's mode.  The register must come back bit for bit.

struct OtherMode {
    const char* name;
    std::uint64_t field;  // the rounding field's bits
    std::uint64_t mode;   // the mode's value in them
    R rounding;
};
const OtherMode other_modes[] = {
#if defined(TAVO_FPREG_S390X)
    {"FPC mode 7, round to prepare for shorter precision", TAVO_FPREG_FPC_ROUNDING,
     TAVO_FPREG_FPC_PREPARE_SHORTER, R::to_odd},
#elif defined(TAVO_FPREG_RISCV)
    {"frm 4, to nearest with ties away", std::uint64_t{7} << TAVO_FPREG_RISCV_FRM_SHIFT,
     std::uint64_t{TAVO_FPREG_RISCV_TIES_AWAY} << TAVO_FPREG_RISCV_FRM_SHIFT, R::ties_away},
#endif
    {nullptr, 0, 0, R::nearest},
};

TEST(Registers, RoundingModesBeyondTheFour) {
    int ran = 0;
    for (const OtherMode& m : other_modes) {
        if (m.name == nullptr) continue;
        Registers state = registers_now();
        state.control = (state.control & ~m.field) | m.mode;
        // The mode must be in force and round as the reference does: a sum
        // that only this mode rounds so.
        volatile double probe_sum = 0.0;
        {
            const InState in(state);
            volatile double two = 2.0, tie = 0x1p-52, quarter = 0x1p-53;
            probe_sum = m.rounding == R::to_odd ? two + quarter : two + tie;
        }
        const double got = probe_sum;
        ASSERT_EQ(ref::bits(got), ref::bits(0x1.0000000000001p1))
            << m.name << ": 2 + " << (m.rounding == R::to_odd ? "2^-53" : "2^-52") << " = "
            << ref::hex(got) << " in it";
        ++ran;
        expect_sweep_in(state, m.rounding, Flushing{}, m.name);
    }
    if (ran == 0) GTEST_SKIP() << "no rounding mode beyond the four here";
}

// --- The x87's precision control --------------------------------------------------
// Where doubles are evaluated on the x87, a caller may have set its
// precision field to 24, 53 or 64 bits; the answers must be exact in each,
// in every direction, and the control word must come back bit for bit.

struct Precision {
    const char* name;
    unsigned field;
};
const Precision precisions[] = {
    {"24_bits", TAVO_FPREG_X87_PRECISION_24},
    {"53_bits", TAVO_FPREG_X87_PRECISION_53},
    {"64_bits", TAVO_FPREG_X87_PRECISION_64},
};

void PrintTo(const Precision& p, std::ostream* os) { *os << p.name; }

class X87Precision : public ::testing::TestWithParam<Precision> {};

// Whether a plain copy of a double through the x87 keeps it at 24 bits, as
// the hardware does (precision control rounds arithmetic, not loads and
// stores); qemu-i386 rounds the copy too, and DBL_MAX becomes infinity.
bool x87_copies_exactly_at_24_bits() {
    volatile double from = DBL_MAX, to = 0.0;
    Registers state = registers_now();
    state.x87 = (state.x87 & ~TAVO_FPREG_X87_PRECISION_MASK) | TAVO_FPREG_X87_PRECISION_24;
    {
        const InState in(state);
        to = from;
    }
    const double copied = to;
    return ref::bits(copied) == ref::bits(DBL_MAX);
}

TEST_P(X87Precision, BothRoutinesAreExactAndTheControlWordComesBack) {
    const Precision& p = GetParam();
    if (!TAVO_FPREG_X87_DOUBLES) GTEST_SKIP() << "doubles are not evaluated on the x87 here";
    if (!x87_copies_exactly_at_24_bits())
        GTEST_SKIP()
            << "this x87 rounds a plain copy of a double at 24 bits (an emulator's, such as "
               "qemu-i386's): precision control is tested on hardware only";
    for (const Direction& d : inputs::directions()) {
        const inputs::Rounded rounded(d);
        Registers state = registers_now();
        state.x87 = (state.x87 & ~TAVO_FPREG_X87_PRECISION_MASK) | p.field;
        expect_sweep_in(state, d.rounding, Flushing{}, std::string(p.name) + " " + d.name);
    }
}

INSTANTIATE_TEST_SUITE_P(Precisions, X87Precision, ::testing::ValuesIn(precisions),
                         [](const auto& info) { return std::string(info.param.name); });

// --- m68k's rounding precision ------------------------------------------------------
// The 68881 evaluates doubles in its extended registers, and FPCR's
// precision field rounds every result's significand to 24, 53 or 64 bits,
// as the x87's does.  The same sweep in each, in every direction, with FPCR
// compared bit for bit afterwards.

struct FpcrPrecision {
    const char* name;
    unsigned field;
    int bits;  // the significand's bits, by which a sum is rounded in it
};
#if defined(TAVO_FPREG_M68K)
const FpcrPrecision fpcr_precisions[] = {
    {"single", TAVO_FPREG_FPCR_PRECISION_SINGLE, 24},
    {"double", TAVO_FPREG_FPCR_PRECISION_DOUBLE, 53},
    {"extended", TAVO_FPREG_FPCR_PRECISION_EXTENDED, 64},
};
#else
const FpcrPrecision fpcr_precisions[] = {{"none", 0, 0}};
#endif

void PrintTo(const FpcrPrecision& p, std::ostream* os) { *os << p.name; }

class M68kPrecision : public ::testing::TestWithParam<FpcrPrecision> {};

TEST_P(M68kPrecision, BothRoutinesAreExactAndFpcrComesBack) {
#if defined(TAVO_FPREG_M68K)
    const FpcrPrecision& p = GetParam();
    Registers state = registers_now();
    state.control = (state.control & ~std::uint64_t{TAVO_FPREG_FPCR_PRECISION_MASK}) | p.field;
    // The precision must be in force: to nearest, 1 + 2^(1 - bits) keeps its
    // last bit and 1 + 2^-bits (a tie) rounds to 1, before either is
    // narrowed to double by the difference.
    volatile double one = 1.0, kept_bit = ref::pow2(1 - p.bits), tie = ref::pow2(-p.bits);
    volatile double kept_sum = 0.0, tie_sum = 1.0;
    {
        const InState in(state);
        kept_sum = (one + kept_bit) - one;
        tie_sum = (one + tie) - one;
    }
    const double got_kept = kept_sum, got_tie = tie_sum;
    ASSERT_TRUE(ref::bits(got_kept) == ref::bits(ref::pow2(1 - p.bits)) && got_tie == 0.0)
        << "FPCR " << hex_word(state.control) << ": (1 + 2^" << 1 - p.bits
        << ") - 1 = " << ref::hex(got_kept) << ", (1 + 2^" << -p.bits
        << ") - 1 = " << ref::hex(got_tie) << ": the precision is not in force";
    for (const Direction& d : inputs::directions()) {
        const inputs::Rounded rounded(d);
        Registers in_direction = registers_now();
        in_direction.control =
            (in_direction.control & ~std::uint64_t{TAVO_FPREG_FPCR_PRECISION_MASK}) | p.field;
        expect_sweep_in(in_direction, d.rounding, Flushing{}, std::string(p.name) + " " + d.name);
    }
#else
    GTEST_SKIP() << "not m68k with the 68881";
#endif
}

INSTANTIATE_TEST_SUITE_P(Precisions, M68kPrecision, ::testing::ValuesIn(fpcr_precisions),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The x87 and SSE units set apart ------------------------------------------------
// On x86 with SSE, a caller may set the x87 control word and MXCSR to
// different directions, with MXCSR's flush controls and flags as it likes.
// Both registers must come back from every path of both routines (MXCSR's
// flags may only gain), and each answer must be the one of either unit's
// direction (with the allowances of MXCSR's flush where it acts on
// doubles), errno kept as in one direction.

struct Apart {
    const char* name;
    unsigned x87;    // the x87's direction, TAVO_FPREG_X86_ code
    unsigned sse;    // MXCSR's
    unsigned flush;  // MXCSR's flush controls, of those the processor has
    unsigned flags;  // MXCSR's flags raised beforehand
};
const Apart units_apart[] = {
    {"x87_downward_sse_to_nearest", TAVO_FPREG_X86_DOWNWARD, TAVO_FPREG_X86_NEAREST, 0, 0},
    {"x87_to_nearest_sse_downward", TAVO_FPREG_X86_NEAREST, TAVO_FPREG_X86_DOWNWARD, 0, 0},
    {"x87_upward_sse_toward_zero", TAVO_FPREG_X86_UPWARD, TAVO_FPREG_X86_TOWARD_ZERO, 0,
     TAVO_FPREG_MXCSR_FLAGS},
    {"x87_toward_zero_sse_upward", TAVO_FPREG_X86_TOWARD_ZERO, TAVO_FPREG_X86_UPWARD, 0, 0},
    {"x87_downward_sse_to_nearest_ftz_daz", TAVO_FPREG_X86_DOWNWARD, TAVO_FPREG_X86_NEAREST,
     TAVO_FPREG_FTZ | TAVO_FPREG_DAZ, 0},
    {"x87_to_nearest_sse_upward_ftz_daz", TAVO_FPREG_X86_NEAREST, TAVO_FPREG_X86_UPWARD,
     TAVO_FPREG_FTZ | TAVO_FPREG_DAZ, TAVO_FPREG_MXCSR_FLAGS},
    {"x87_upward_sse_downward_ftz", TAVO_FPREG_X86_UPWARD, TAVO_FPREG_X86_DOWNWARD, TAVO_FPREG_FTZ,
     0},
};

TEST(UnitsApart, EachAnswerIsOneUnitsAndBothRegistersComeBack) {
    if (!have_x87 || !have_control) GTEST_SKIP() << "no x87 and SSE units here";
    constexpr unsigned field = 3u;
    const std::uint64_t sse_field = std::uint64_t{field} << TAVO_FPREG_MXCSR_ROUNDING_SHIFT;
    std::vector<Call> calls;
    for (const double& x : inputs::every_path) calls.push_back({Op::frexp, x, 0});
    for (const inputs::Scaling& s : inputs::every_scaling) calls.push_back({Op::ldexp, s.x, s.n});
    for (const Apart& a : units_apart) {
        Registers state = registers_now();
        state.x87 = (state.x87 & ~(field << TAVO_FPREG_X87_ROUNDING_SHIFT)) |
                    (a.x87 << TAVO_FPREG_X87_ROUNDING_SHIFT);
        state.control = (state.control & ~sse_field & ~every_flush_bit &
                         ~std::uint64_t{TAVO_FPREG_MXCSR_FLAGS}) |
                        (std::uint64_t{a.sse} << TAVO_FPREG_MXCSR_ROUNDING_SHIFT) |
                        tavo_fpreg_flush_bits(a.flush & tavo_fpreg_flush_controls()) | a.flags;
        Flushing f;
        {
            const InState in(state);
            f.results = tavo_fpreg_flushes_results() != 0;
            f.operands = tavo_fpreg_flushes_operands() != 0;
        }
        std::size_t changed = 0, wrong = 0;
        for (const Call& c : calls) {
            const Outcome o = call_in(state, c);
            const Verdict by_x87 = judge(c, wanted(c, ref::x86_rounding(a.x87), f), o, state);
            const Verdict by_sse = judge(c, wanted(c, ref::x86_rounding(a.sse), f), o, state);
            if (!kept(state, o.after) && changed++ < reported_per_kind)
                ADD_FAILURE() << show(c) << " " << a.name << ": " << changes(state, o.after);
            if (by_x87.first != Wrong::none && by_sse.first != Wrong::none &&
                wrong++ < reported_per_kind)
                ADD_FAILURE() << by_x87.text << " (" << a.name << ", by the x87's direction);"
                              << by_sse.text << " (by SSE's)";
        }
        EXPECT_EQ(changed, 0u) << a.name << ": calls that changed a register, of " << calls.size();
        EXPECT_EQ(wrong, 0u) << a.name << ": calls whose answer is neither unit's, of "
                             << calls.size();
    }
}

}  // namespace
