/* SPDX-License-Identifier: MIT */
/* A module that takes a shortcut the library must not: besides pow and log,
   it calls the routine named by CALLS (ldexp, scalbn or exp2).  The symbol
   check must reject it on every platform. */
#include <math.h>

#define ldexp_call(x, e) ldexp(x, e)
#define scalbn_call(x, e) scalbn(x, e)
#define exp2_call(x, e) (exp2(e) * (x))
#define JOIN(a, b) a##b
#define SHORTCUT(routine, x, e) JOIN(routine, _call)(x, e)

double tavo_ldexp(double x, int e) { return SHORTCUT(CALLS, x, e) + pow(2.0, e) * log(x); }
