// SPDX-License-Identifier: MIT
// An independent model of the results, built from the IEEE 754 binary64
// fields with integer arithmetic only.  It shares no code with the module.
#ifndef TAVO_TESTS_IEEE_REFERENCE_H
#define TAVO_TESTS_IEEE_REFERENCE_H

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>

namespace ref {

// (By reference: on the x87, copying a double through a register would
// quiet a signalling NaN.)
// (__builtin_bit_cast where the C++ library has no std::bit_cast, as
// Emscripten's does not.)
#if defined(__cpp_lib_bit_cast)
constexpr std::uint64_t bits(const double& v) { return std::bit_cast<std::uint64_t>(v); }
constexpr double from_bits(std::uint64_t b) { return std::bit_cast<double>(b); }
#else
constexpr std::uint64_t bits(const double& v) { return __builtin_bit_cast(std::uint64_t, v); }
constexpr double from_bits(std::uint64_t b) { return __builtin_bit_cast(double, b); }
#endif

constexpr std::uint64_t sign_mask = 0x8000000000000000ull;
constexpr std::uint64_t frac_mask = 0x000FFFFFFFFFFFFFull;
constexpr std::uint64_t hidden = 0x0010000000000000ull;
// A NaN, for the NaN results: same() matches any NaN to any NaN, so which
// NaNs count as quiet (a platform's convention) plays no part here.
constexpr std::uint64_t a_nan = 0x7FF8000000000000ull;
constexpr std::uint64_t infinity = 0x7FF0000000000000ull;

inline int biased_exponent(const double& v) { return static_cast<int>((bits(v) >> 52) & 0x7FF); }
inline bool is_nan(const double& v) { return biased_exponent(v) == 0x7FF && (bits(v) & frac_mask) != 0; }
inline bool is_inf(double v) { return (bits(v) & ~sign_mask) == infinity; }

// +2^n for n in [-1074, 1023], built directly in the fields.
inline double pow2(int n) {
    if (n >= -1022) return from_bits(static_cast<std::uint64_t>(n + 1023) << 52);
    return from_bits(std::uint64_t{1} << (n + 1074));
}

// A finite double as sign * m * 2^k with m an integer below 2^53.
struct Decoded {
    bool negative;
    std::uint64_t m;
    int k;
};
inline Decoded decode(double v) {
    const std::uint64_t b = bits(v);
    const int be = biased_exponent(v);
    const std::uint64_t frac = b & frac_mask;
    if (be == 0) return {(b & sign_mask) != 0, frac, -1074};
    return {(b & sign_mask) != 0, frac | hidden, be - 1075};
}

// The four IEEE rounding directions.
enum class Rounding { nearest, upward, downward, toward_zero };

// Whether a value of the given sign that lies strictly between two doubles
// goes to the one of larger magnitude, in a directed rounding.
inline bool away_from_zero(Rounding r, bool negative) {
    return (r == Rounding::upward && !negative) || (r == Rounding::downward && negative);
}

// sign * m * 2^k rounded to a double in direction r, for any m < 2^63 and
// any k: to nearest with ties to even, or directed; an overflow gives
// infinity or the largest finite double as the direction says.
inline double round_to_double(bool negative, std::uint64_t m, int k,
                              Rounding r = Rounding::nearest) {
    const std::uint64_t s = negative ? sign_mask : 0;
    if (m == 0) return from_bits(s);
    while (m < hidden) {  // exact: make 2^52 <= m
        m <<= 1;
        --k;
    }
    int top = 52;
    while (top < 63 && (m >> (top + 1)) != 0) ++top;
    // Bits to drop: down to 53 significant bits, or down to the ulp of the
    // subnormals, 2^-1074, whichever drops more.
    int shift = top - 52;
    if (-1074 - k > shift) shift = -1074 - k;
    if (shift >= 64) {  // below half the smallest subnormal, and not zero
        return from_bits(s | (away_from_zero(r, negative) ? 1 : 0));
    }
    if (shift > 0) {
        const std::uint64_t kept = m >> shift;
        const std::uint64_t rest = m & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t halfway = std::uint64_t{1} << (shift - 1);
        m = kept;
        const bool up = r == Rounding::nearest
                            ? rest > halfway || (rest == halfway && (kept & 1))
                            : rest != 0 && away_from_zero(r, negative);
        if (up) ++m;
        k += shift;
        if (m == (std::uint64_t{1} << 53)) {
            m >>= 1;
            ++k;
        }
    }
    if (m == 0) return from_bits(s);
    if (m < hidden) return from_bits(s | m);  // subnormal: k == -1074
    if (k + 52 > 1023) {
        const bool to_infinity = r == Rounding::nearest || away_from_zero(r, negative);
        return from_bits(s | (to_infinity ? infinity : infinity - 1));
    }
    return from_bits(s | (static_cast<std::uint64_t>(k + 1075) << 52) | (m & frac_mask));
}

// tavo_ldexp's result: the factor 2^n first (+inf above 1023, zero below
// -1074), then one multiplication rounded in direction r.
inline double ldexp_factor_first(double x, long long n, Rounding r = Rounding::nearest) {
    const bool negative = (bits(x) & sign_mask) != 0;
    if (is_nan(x)) return from_bits(a_nan);
    if (n > 1023) {
        if (x == 0.0) return from_bits(a_nan);
        return from_bits((negative ? sign_mask : 0) | infinity);
    }
    if (n < -1074) {
        if (is_inf(x)) return from_bits(a_nan);
        return from_bits(negative ? sign_mask : 0);
    }
    if (is_inf(x)) return x;
    const Decoded d = decode(x);
    return round_to_double(d.negative, d.m, d.k + static_cast<int>(n), r);
}

// The fraction and exponent of a finite nonzero x.
struct Split {
    double f;
    int e;
};
inline Split frexp_fields(double x) {
    Decoded d = decode(x);
    int k = d.k;
    std::uint64_t m = d.m;
    while (m < hidden) {
        m <<= 1;
        --k;
    }
    // x = m * 2^k with 2^52 <= m < 2^53: the fraction is m * 2^-53.
    const double f = from_bits((d.negative ? sign_mask : 0) | (std::uint64_t{1022} << 52) |
                               (m & frac_mask));
    return {f, k + 53};
}

// Same value bit for bit, any NaN matching any NaN.
inline bool same(double a, double b) {
    if (is_nan(a) || is_nan(b)) return is_nan(a) && is_nan(b);
    return bits(a) == bits(b);
}

// %a, or for a NaN its encoding, which %a does not show.
inline std::string hex(double v) {
    char buf[48];
    if (is_nan(v))
        std::snprintf(buf, sizeof buf, "nan 0x%016llx", static_cast<unsigned long long>(bits(v)));
    else
        std::snprintf(buf, sizeof buf, "%a", v);
    return buf;
}

}  // namespace ref

#endif
