/* SPDX-License-Identifier: MIT */
/* Libraries with tavo's SONAME whose ABI differs from the baseline's, for
   the ABI check to judge: VARIANT 0 has both routines as they are, 1 drops
   tavo_frexp, 2 takes tavo_ldexp's power as a long, 3 adds a third routine.
   Only their types matter here, not their results. */
#if VARIANT == 2
double tavo_ldexp(const double x, const long e) { return x * (double)e; }
#else
double tavo_ldexp(const double x, const int e) { return x * e; }
#endif

#if VARIANT != 1
double tavo_frexp(const double x, int *const e) {
    *e = 0;
    return x;
}
#endif

#if VARIANT == 3
double tavo_added(const double x) { return x; }
#endif
