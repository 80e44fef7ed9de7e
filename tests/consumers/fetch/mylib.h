/* SPDX-License-Identifier: MIT */
/* A user's library that uses tavo inside. */
#ifndef MYLIB_H
#define MYLIB_H
/* The binary exponent of x, as tavo_frexp gives it. */
int mylib_exponent(double x);
#endif
