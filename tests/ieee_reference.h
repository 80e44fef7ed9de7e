// SPDX-License-Identifier: MIT
// An independent model of the results, built from the IEEE 754 binary64
// fields with integer arithmetic only.  It shares no code with the module.
//
// One model serves both languages: a C99 core of static inline functions
// (inline in C++; prefix tavo_ref_), which C tests include as it is, and
// for C++ the interface in namespace ref, which calls that core.  The core
// is written in the common subset of C99 and C++ (no bool, no implicit
// conversions to enums or from void *).
#ifndef TAVO_TESTS_IEEE_REFERENCE_H
#define TAVO_TESTS_IEEE_REFERENCE_H

#ifdef __cplusplus
#include <cstdint>
#include <cstdio>
#include <cstring>
#else
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#endif

// --- The C99 core ------------------------------------------------------------

// Static in C; in C++ plain inline, so that the C++ interface's inline
// functions call the same functions in every translation unit.
#ifdef __cplusplus
#define TAVO_REF_INLINE inline
#else
#define TAVO_REF_INLINE static inline
#endif

#define TAVO_REF_SIGN_MASK UINT64_C(0x8000000000000000)
#define TAVO_REF_FRAC_MASK UINT64_C(0x000FFFFFFFFFFFFF)
#define TAVO_REF_HIDDEN UINT64_C(0x0010000000000000)
// A NaN, for the NaN results: tavo_ref_same() matches any NaN to any NaN, so
// which NaNs count as quiet (a platform's convention) plays no part here.
#define TAVO_REF_A_NAN UINT64_C(0x7FF8000000000000)
#define TAVO_REF_INFINITY UINT64_C(0x7FF0000000000000)

// Doubles whose encoding matters are taken by address: on the x87, copying
// a double through a register would quiet a signalling NaN.
TAVO_REF_INLINE uint64_t tavo_ref_bits(const double *v) {
    uint64_t b;
    memcpy(&b, v, sizeof b);
    return b;
}
TAVO_REF_INLINE double tavo_ref_from_bits(uint64_t b) {
    double v;
    memcpy(&v, &b, sizeof v);
    return v;
}

TAVO_REF_INLINE int tavo_ref_biased_exponent(const double *v) {
    return (int)((tavo_ref_bits(v) >> 52) & 0x7FF);
}
TAVO_REF_INLINE int tavo_ref_is_nan(const double *v) {
    return tavo_ref_biased_exponent(v) == 0x7FF && (tavo_ref_bits(v) & TAVO_REF_FRAC_MASK) != 0;
}
TAVO_REF_INLINE int tavo_ref_is_inf(const double *v) {
    return (tavo_ref_bits(v) & ~TAVO_REF_SIGN_MASK) == TAVO_REF_INFINITY;
}

// +2^n for n in [-1074, 1023], built directly in the fields.
TAVO_REF_INLINE double tavo_ref_pow2(int n) {
    if (n >= -1022) return tavo_ref_from_bits((uint64_t)(n + 1023) << 52);
    return tavo_ref_from_bits(UINT64_C(1) << (n + 1074));
}

// A finite double as sign * m * 2^k with m an integer below 2^53.
struct tavo_ref_decoded {
    int negative;
    uint64_t m;
    int k;
};
TAVO_REF_INLINE struct tavo_ref_decoded tavo_ref_decode(const double *v) {
    const uint64_t b = tavo_ref_bits(v);
    const int be = tavo_ref_biased_exponent(v);
    struct tavo_ref_decoded d;
    d.negative = (b & TAVO_REF_SIGN_MASK) != 0;
    d.m = be == 0 ? b & TAVO_REF_FRAC_MASK : (b & TAVO_REF_FRAC_MASK) | TAVO_REF_HIDDEN;
    d.k = be == 0 ? -1074 : be - 1075;
    return d;
}

// The four IEEE rounding directions, and two modes some units have beside
// them: to nearest with ties away from zero (RISC-V's frm 4), and round to
// odd (s390x's FPC mode 7, round to prepare for shorter precision: toward
// zero, then the last bit set where the result is inexact; an overflow
// gives the largest finite double).
enum tavo_ref_rounding {
    TAVO_REF_NEAREST,
    TAVO_REF_UPWARD,
    TAVO_REF_DOWNWARD,
    TAVO_REF_TOWARD_ZERO,
    TAVO_REF_TIES_AWAY,
    TAVO_REF_TO_ODD
};

// Whether a value of the given sign that lies strictly between two doubles
// goes to the one of larger magnitude, in a directed rounding.
TAVO_REF_INLINE int tavo_ref_away_from_zero(enum tavo_ref_rounding r, int negative) {
    return (r == TAVO_REF_UPWARD && !negative) || (r == TAVO_REF_DOWNWARD && negative);
}

// sign * m * 2^k rounded to a double in direction r, for any m < 2^63 and
// any k: to nearest with ties to even, or directed; an overflow gives
// infinity or the largest finite double as the direction says.
TAVO_REF_INLINE double tavo_ref_round_to_double(int negative, uint64_t m, int k,
                                                enum tavo_ref_rounding r) {
    const uint64_t s = negative ? TAVO_REF_SIGN_MASK : 0;
    int top = 52;
    int shift;
    if (m == 0) return tavo_ref_from_bits(s);
    while (m < TAVO_REF_HIDDEN) {  // exact: make 2^52 <= m
        m <<= 1;
        --k;
    }
    while (top < 63 && (m >> (top + 1)) != 0) ++top;
    // Bits to drop: down to 53 significant bits, or down to the ulp of the
    // subnormals, 2^-1074, whichever drops more.
    shift = top - 52;
    if (-1074 - k > shift) shift = -1074 - k;
    if (shift >= 64) {  // below half the smallest subnormal, and not zero
        return tavo_ref_from_bits(
            s | (tavo_ref_away_from_zero(r, negative) || r == TAVO_REF_TO_ODD ? 1 : 0));
    }
    if (shift > 0) {
        const uint64_t kept = m >> shift;
        const uint64_t rest = m & ((UINT64_C(1) << shift) - 1);
        const uint64_t halfway = UINT64_C(1) << (shift - 1);
        int up = rest != 0 && tavo_ref_away_from_zero(r, negative);
        if (r == TAVO_REF_NEAREST) up = rest > halfway || (rest == halfway && (kept & 1));
        if (r == TAVO_REF_TIES_AWAY) up = rest >= halfway;
        m = kept;
        if (up) ++m;
        if (r == TAVO_REF_TO_ODD && rest != 0) m |= 1;
        k += shift;
        if (m == (UINT64_C(1) << 53)) {
            m >>= 1;
            ++k;
        }
    }
    if (m == 0) return tavo_ref_from_bits(s);
    if (m < TAVO_REF_HIDDEN) return tavo_ref_from_bits(s | m);  // subnormal: k == -1074
    if (k + 52 > 1023) {
        const int to_infinity = r == TAVO_REF_NEAREST || r == TAVO_REF_TIES_AWAY ||
                                tavo_ref_away_from_zero(r, negative);
        return tavo_ref_from_bits(s | (to_infinity ? TAVO_REF_INFINITY : TAVO_REF_INFINITY - 1));
    }
    return tavo_ref_from_bits(s | ((uint64_t)(k + 1075) << 52) | (m & TAVO_REF_FRAC_MASK));
}

// tavo_ldexp's result: the factor 2^n first (+inf above 1023, zero below
// -1074), then one multiplication rounded in direction r.
TAVO_REF_INLINE double tavo_ref_ldexp_factor_first(const double *x, long long n,
                                                   enum tavo_ref_rounding r) {
    const int negative = (tavo_ref_bits(x) & TAVO_REF_SIGN_MASK) != 0;
    struct tavo_ref_decoded d;
    if (tavo_ref_is_nan(x)) return tavo_ref_from_bits(TAVO_REF_A_NAN);
    if (n > 1023) {
        if (*x == 0.0) return tavo_ref_from_bits(TAVO_REF_A_NAN);
        return tavo_ref_from_bits((negative ? TAVO_REF_SIGN_MASK : 0) | TAVO_REF_INFINITY);
    }
    if (n < -1074) {
        if (tavo_ref_is_inf(x)) return tavo_ref_from_bits(TAVO_REF_A_NAN);
        return tavo_ref_from_bits(negative ? TAVO_REF_SIGN_MASK : 0);
    }
    if (tavo_ref_is_inf(x)) return *x;
    d = tavo_ref_decode(x);
    return tavo_ref_round_to_double(d.negative, d.m, d.k + (int)n, r);
}

// The fraction and exponent of a finite nonzero x.
struct tavo_ref_split {
    double f;
    int e;
};
TAVO_REF_INLINE struct tavo_ref_split tavo_ref_frexp_fields(const double *x) {
    const struct tavo_ref_decoded d = tavo_ref_decode(x);
    int k = d.k;
    uint64_t m = d.m;
    struct tavo_ref_split s;
    while (m < TAVO_REF_HIDDEN) {
        m <<= 1;
        --k;
    }
    // x = m * 2^k with 2^52 <= m < 2^53: the fraction is m * 2^-53.
    s.f = tavo_ref_from_bits((d.negative ? TAVO_REF_SIGN_MASK : 0) | (UINT64_C(1022) << 52) |
                             (m & TAVO_REF_FRAC_MASK));
    s.e = k + 53;
    return s;
}

// tavo_frexp's result for any x: the fields of a finite nonzero x; +0 and 0
// for either zero; x itself and 0 for an infinity; a NaN and 0 for a NaN.
TAVO_REF_INLINE struct tavo_ref_split tavo_ref_frexp_result(const double *x) {
    struct tavo_ref_split s;
    s.e = 0;
    if (tavo_ref_is_nan(x)) {
        s.f = tavo_ref_from_bits(TAVO_REF_A_NAN);
    } else if (tavo_ref_is_inf(x)) {
        s.f = *x;
    } else if ((tavo_ref_bits(x) & ~TAVO_REF_SIGN_MASK) == 0) {
        s.f = tavo_ref_from_bits(0);
    } else {
        s = tavo_ref_frexp_fields(x);
    }
    return s;
}

// Same value bit for bit, any NaN matching any NaN.
TAVO_REF_INLINE int tavo_ref_same(const double *a, const double *b) {
    if (tavo_ref_is_nan(a) || tavo_ref_is_nan(b)) return tavo_ref_is_nan(a) && tavo_ref_is_nan(b);
    return tavo_ref_bits(a) == tavo_ref_bits(b);
}

// A double in hexadecimal, as %a writes it in glibc (0x1.8p+1, 0x0.0000000000001p-1022,
// -inf), or for a NaN its encoding, which %a does not show: "nan 0x7ff8...".
// Written from the fields, since not every C library's printf has %a
// (newlib's prints "a").  buf has room for TAVO_REF_HEX_SIZE characters;
// returns buf.
#define TAVO_REF_HEX_SIZE 48
TAVO_REF_INLINE const char *tavo_ref_hex(char *buf, const double *v) {
    static const char digits[] = "0123456789abcdef";
    const uint64_t b = tavo_ref_bits(v);
    const int be = tavo_ref_biased_exponent(v);
    uint64_t frac = b & TAVO_REF_FRAC_MASK;
    char *p = buf;
    int shift;
    if (tavo_ref_is_nan(v)) {
        memcpy(p, "nan 0x", 6);
        p += 6;
        for (shift = 60; shift >= 0; shift -= 4) *p++ = digits[(b >> shift) & 0xF];
        *p = '\0';
        return buf;
    }
    if (b & TAVO_REF_SIGN_MASK) *p++ = '-';
    if (be == 0x7FF) {
        memcpy(p, "inf", 4);
        return buf;
    }
    *p++ = '0';
    *p++ = 'x';
    *p++ = be == 0 ? '0' : '1';
    if (frac != 0) *p++ = '.';
    for (shift = 48; frac != 0; shift -= 4) {
        *p++ = digits[(frac >> shift) & 0xF];
        frac &= (UINT64_C(1) << shift) - 1;
    }
    snprintf(p, (size_t)(TAVO_REF_HEX_SIZE - (p - buf)), "p%+d",
             be != 0                         ? be - 1023
             : (b & TAVO_REF_FRAC_MASK) != 0 ? -1022
                                             : 0);
    return buf;
}

// --- The C++ interface -------------------------------------------------------
#ifdef __cplusplus
#include <bit>
#include <string>

namespace ref {

// (By reference: on the x87, copying a double through a register would
// quiet a signalling NaN.)
// (__builtin_bit_cast where the C++ library has no std::bit_cast, as
// Emscripten's does not.)
#if defined(__cpp_lib_bit_cast)
constexpr std::uint64_t bits(const double &v) { return std::bit_cast<std::uint64_t>(v); }
constexpr double from_bits(std::uint64_t b) { return std::bit_cast<double>(b); }
#else
constexpr std::uint64_t bits(const double &v) { return __builtin_bit_cast(std::uint64_t, v); }
constexpr double from_bits(std::uint64_t b) { return __builtin_bit_cast(double, b); }
#endif

constexpr std::uint64_t sign_mask = TAVO_REF_SIGN_MASK;
constexpr std::uint64_t frac_mask = TAVO_REF_FRAC_MASK;
constexpr std::uint64_t hidden = TAVO_REF_HIDDEN;
constexpr std::uint64_t a_nan = TAVO_REF_A_NAN;
constexpr std::uint64_t infinity = TAVO_REF_INFINITY;

inline int biased_exponent(const double &v) { return tavo_ref_biased_exponent(&v); }
inline bool is_nan(const double &v) { return tavo_ref_is_nan(&v) != 0; }
inline bool is_inf(double v) { return tavo_ref_is_inf(&v) != 0; }

// +2^n for n in [-1074, 1023].
inline double pow2(int n) { return tavo_ref_pow2(n); }

// A finite double as sign * m * 2^k with m an integer below 2^53.
struct Decoded {
    bool negative;
    std::uint64_t m;
    int k;
};
inline Decoded decode(double v) {
    const tavo_ref_decoded d = tavo_ref_decode(&v);
    return {d.negative != 0, d.m, d.k};
}

// Whether x * 2^n, exactly, is nonzero and below 2^-1022 in magnitude,
// where flushing may make it zero: every product the reference puts among
// the subnormals, and those just below 2^-1022 that it rounds up to it
// (flushing hardware looks at the product before rounding).  Found from the
// fields; false for zero, infinite and NaN x.
inline bool below_the_normals(const double &x, long long n) {
    if (biased_exponent(x) == 0x7FF) return false;
    const Decoded d = decode(x);
    if (d.m == 0) return false;
    int top = 0;
    while ((d.m >> (top + 1)) != 0) ++top;
    return top + d.k + n < -1022;
}

// The four IEEE rounding directions and the two other modes, in the core's
// order.
enum class Rounding {
    nearest = TAVO_REF_NEAREST,
    upward = TAVO_REF_UPWARD,
    downward = TAVO_REF_DOWNWARD,
    toward_zero = TAVO_REF_TOWARD_ZERO,
    ties_away = TAVO_REF_TIES_AWAY,
    to_odd = TAVO_REF_TO_ODD
};

// The direction that x86's two-bit rounding field (MXCSR's RC, the x87's
// RC) encodes: 0 to nearest, 1 downward, 2 upward, 3 toward zero.
inline Rounding x86_rounding(const unsigned field) {
    switch (field & 3u) {
        case 1u:
            return Rounding::downward;
        case 2u:
            return Rounding::upward;
        case 3u:
            return Rounding::toward_zero;
        default:
            return Rounding::nearest;
    }
}

// sign * m * 2^k rounded to a double in direction r, for any m < 2^63 and
// any k.
inline double round_to_double(bool negative, std::uint64_t m, int k,
                              Rounding r = Rounding::nearest) {
    return tavo_ref_round_to_double(negative, m, k, static_cast<tavo_ref_rounding>(r));
}

// tavo_ldexp's result: the factor 2^n first, then one multiplication
// rounded in direction r.
inline double ldexp_factor_first(double x, long long n, Rounding r = Rounding::nearest) {
    return tavo_ref_ldexp_factor_first(&x, n, static_cast<tavo_ref_rounding>(r));
}

// The fraction and exponent of a finite nonzero x.
struct Split {
    double f;
    int e;
};
inline Split frexp_fields(double x) {
    const tavo_ref_split s = tavo_ref_frexp_fields(&x);
    return {s.f, s.e};
}

// tavo_frexp's result for any x, zeros, infinities and NaNs included.
inline Split frexp_result(const double &x) {
    const tavo_ref_split s = tavo_ref_frexp_result(&x);
    return {s.f, s.e};
}

// Same value bit for bit, any NaN matching any NaN.
inline bool same(double a, double b) { return tavo_ref_same(&a, &b) != 0; }

// %a, or for a NaN its encoding, which %a does not show.
inline std::string hex(double v) {
    char buf[TAVO_REF_HEX_SIZE];
    return tavo_ref_hex(buf, &v);
}

}  // namespace ref
#endif  // __cplusplus

#endif
