/* SPDX-License-Identifier: MIT */
/*
 * tavo ldfrexp: scaling a double by a power of two, and splitting a double
 * into a fraction and a binary exponent.
 *
 * Both routines are computed arithmetically from the math library's pow, log
 * and ceil; neither looks at the bit pattern of a double.  They hold no state,
 * return no error codes and may be called from any number of threads at once.
 * The header serves C (C99 and later) and C++ callers alike:
 *
 *     #include <tavo/sys/ldfrexp.h>
 */
#ifndef TAVO_SYS_LDFREXP_H
#define TAVO_SYS_LDFREXP_H

/* The version of this module.  TAVO_LDFREXP_VERSION is one number,
 * major * 10000 + minor * 100 + patch, for tests such as
 * #if TAVO_LDFREXP_VERSION >= 100. */
#define TAVO_LDFREXP_VERSION_MAJOR 0
#define TAVO_LDFREXP_VERSION_MINOR 1
#define TAVO_LDFREXP_VERSION_PATCH 0
#define TAVO_LDFREXP_VERSION                                                 \
    (TAVO_LDFREXP_VERSION_MAJOR * 10000 + TAVO_LDFREXP_VERSION_MINOR * 100 + \
     TAVO_LDFREXP_VERSION_PATCH)

/* The routines have default visibility only in tavo's own shared library
 * (built with TAVO_LDFREXP_BUILDING and TAVO_LDFREXP_SHARED), which exports
 * them.  Elsewhere they have the visibility they are compiled with: hidden
 * in tavo's static library, so that a shared library that links it does
 * not export them to its own users. */
#if defined(_WIN32) && defined(TAVO_LDFREXP_SHARED)
#if defined(TAVO_LDFREXP_BUILDING)
#define TAVO_LDFREXP_API __declspec(dllexport)
#else
#define TAVO_LDFREXP_API __declspec(dllimport)
#endif
#elif (defined(__GNUC__) || defined(__clang__)) && defined(TAVO_LDFREXP_BUILDING) && \
    defined(TAVO_LDFREXP_SHARED)
#define TAVO_LDFREXP_API __attribute__((visibility("default")))
#else
#define TAVO_LDFREXP_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/*
 * tavo_ldexp: returns x * 2^e, where the factor 2^e is formed first, as
 * pow(2.0, e), and then multiplied by x once, with one IEEE rounding in the
 * current rounding direction.
 *
 * For e from -1074 to 1023 the factor is exact in every rounding direction,
 * so the result is x * 2^e correctly rounded: exact whenever that is a
 * double, rounded in the current direction where it falls among the
 * subnormals or overflows (+-infinity, or +-DBL_MAX where the direction
 * rounds toward zero).  e = 0 returns x; +-0 stays +-0 of the same sign.
 *
 * Outside that range the factor itself is out of range, and unlike the C
 * library's ldexp no attempt is made to split it: for e >= 1024 the factor is
 * +infinity, so tavo_ldexp(0.5, 1024) is +infinity (not 2^1023) and
 * tavo_ldexp(0.0, 1024) is NaN; for e <= -1075 the factor is zero, so
 * tavo_ldexp(3.0, -1075) is 0.0 (not 2^-1073) and tavo_ldexp(inf, -1075) is
 * NaN.  An infinite x gives +-infinity for e in range; a NaN x gives a
 * quiet NaN.
 *
 * The caller's floating-point environment: the factor is formed to nearest,
 * with full precision and subnormals kept, whatever the caller set, so every
 * normal or infinite result is exact (as rounded in the caller's direction)
 * under any x87 precision control and with flush-to-zero or
 * denormals-are-zero on.  Under flush-to-zero (x86's FTZ, Arm's FZ) a result
 * whose exact value is below 2^-1022 in magnitude may be flushed to a zero
 * of its sign; under
 * denormals-are-zero (x86's DAZ, Arm's FZ) a subnormal x may act as a zero
 * of its sign.  Every control register comes back as the caller left it.
 *
 * Side effects: errno is whatever pow(2, e) leaves it (glibc sets ERANGE for
 * e outside -1074 ... 1023).  No flag is ever cleared.  FE_OVERFLOW is
 * raised whenever a finite x gives an infinity, FE_UNDERFLOW whenever a
 * zero or subnormal result is not exactly x * 2^e (x as the caller's
 * arithmetic sees it), and FE_INVALID for
 * 0 * infinity and a signalling NaN.  Beyond those it may raise FE_INEXACT
 * on any call (the environment probe), FE_UNDERFLOW for e below -1022 even
 * when the product is exact (pow's subnormal factor), and, where
 * FE_ALL_EXCEPT holds FE_DENORMAL (mingw-w64), that flag for a subnormal x
 * or factor.
 */
TAVO_LDFREXP_API double tavo_ldexp(const double x, const int e);

/*
 * tavo_frexp: splits x into a fraction f and an exponent, stored through e,
 * with x == f * 2^*e exactly, 0.5 <= |f| < 1 and f of the sign of x.  e must
 * point to a writable int; it is written exactly once on every call.
 *
 * Exact for every nonzero finite double, normal or subnormal: the largest
 * finite double gives 1 - 2^-53 and 1024, 2^-1022 gives 0.5 and -1021, the
 * smallest subnormal 2^-1074 gives 0.5 and -1073.  tavo_ldexp(f, *e) gives x
 * back for every |x| below 2^1023; from 2^1023 up the exponent is 1024, whose
 * factor is infinite, so the round trip gives +-infinity.
 *
 * Zero, of either sign, returns +0.0 and stores 0: unlike the C library's
 * frexp, -0.0 gives +0.0.  +-infinity is returned unchanged and a NaN comes
 * back a quiet NaN; both store 0.  The answers are the same in every
 * rounding direction and x87 precision, with or without flush-to-zero,
 * but for one case: under denormals-are-zero (x86's DAZ, Arm's FZ) a
 * subnormal x is a zero, as it is to the caller's own arithmetic, and gives
 * +0.0 and 0.  Every control register comes back as the caller left it.
 *
 * Side effects: errno is never changed and no flag is ever cleared.  It may
 * raise FE_INEXACT (log, and the environment probe), FE_INVALID for a
 * signalling NaN only, and, where FE_ALL_EXCEPT holds FE_DENORMAL
 * (mingw-w64), that flag for a subnormal x; nothing else, as long as the
 * math library's log raises nothing spurious (SLEEF's raises FE_OVERFLOW
 * for every x from 2^960 up, and tavo_frexp passes it on).
 */
TAVO_LDFREXP_API double tavo_frexp(const double x, int *const e);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* TAVO_SYS_LDFREXP_H */
