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
#define TAVO_LDFREXP_VERSION_MINOR 2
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
 * tavo_ldexp: returns x * 2^e.  The factor 2^e is formed first, as
 * pow(2.0, e), then multiplied by x once, rounded in the current direction.
 * For e from -1074 to 1023 the result is x * 2^e correctly rounded.  Outside
 * that range the factor is infinite or zero, so tavo_ldexp(0.5, 1024) is
 * infinity and tavo_ldexp(3.0, -1075) is 0: not a drop-in ldexp.  errno is
 * whatever pow(2, e) leaves.  The flags raised are those of pow and of the
 * one product, and FE_INEXACT may be raised on any call.  All this holds
 * only where the math library's pow(2, n) is exact, as tavo_ldexp(3) says
 * under MATH LIBRARY.  The full contract, the caller's floating-point
 * environment included, is in tavo_ldexp(3).
 */
TAVO_LDFREXP_API double tavo_ldexp(const double x, const int e);

/*
 * tavo_frexp: splits x into f, returned, and an exponent stored through e,
 * with x == f * 2^*e exactly and 0.5 <= |f| < 1, for every nonzero finite x.
 * e must point to a writable int; it is written once on every call.  Zero of
 * either sign gives +0.0 and 0: tavo_frexp(-0.0) gives +0.0 and 0, its sign
 * lost.  An infinity comes back unchanged and a NaN quiet, both with 0.
 * errno is never changed; FE_INEXACT may be raised on any call, FE_INVALID
 * for a signalling NaN.  Exactness rests on the math library's log, pow and
 * ceil being as good as tavo_frexp(3) asks under MATH LIBRARY.  The full
 * contract is in tavo_frexp(3).
 */
TAVO_LDFREXP_API double tavo_frexp(const double x, int *const e);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* TAVO_SYS_LDFREXP_H */
