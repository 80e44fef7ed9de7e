// SPDX-License-Identifier: MIT
// What tavo's routines cost at the least: the work a correct result needs
// (their estimate and scaling step, the exponent stored, and where doubles
// are evaluated wider the estimate's logarithm and quotient and
// tavo_ldexp's product rounded to double), with nothing
// around it, each behind one out-of-line call.  The _switched forms add the
// cheapest save, switch to nearest and restore of the controls that the
// routines switch for a caller in another direction.
#ifndef TAVO_BENCH_FLOORS_H
#define TAVO_BENCH_FLOORS_H

double floor_frexp(double x, int* e);
double floor_ldexp(double x, int e);
double floor_frexp_switched(double x, int* e);
double floor_ldexp_switched(double x, int e);
// Which controls the _switched forms switch ("MXCSR", "x87 control word",
// ...).
const char* floor_switch_name();

#endif
