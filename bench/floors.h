// SPDX-License-Identifier: MIT
// What tavo's routines cost at the least: their estimate and scaling step,
// with nothing around them, each behind one out-of-line call.
#ifndef TAVO_BENCH_FLOORS_H
#define TAVO_BENCH_FLOORS_H

double floor_frexp(double x);
double floor_ldexp(double x, int e);

#endif
