// SPDX-License-Identifier: MIT
// tavo ldfrexp, private: the caller's floating-point environment.  Included
// by ldfrexp.cpp alone.
//
// pow(2, n) is exact only in the environment a program starts in: a math
// library's pow may be inexact in another rounding direction, the x87 set
// to 24-bit precision rounds every result to a float's significand, and
// flush-to-zero or denormals-are-zero turns a subnormal factor (n below
// -1022) into zero.  So the factor is formed in that default environment
// and the product in the caller's direction, both with subnormals kept.
// The common case (to nearest, full precision, n from -1022 up) is told by
// an arithmetic probe; only the rest pays for reading and switching the
// environment.  Whatever is switched is put back as the caller left it,
// and exception flags raised meanwhile stay raised.
//
// Each way of switching is one header, ldfrexp_env_<kind>.h, picked below.
// Each stands alone: it includes ldfrexp_probe.h (the narrowing to double
// and the arithmetic probe) and whatever else it uses, and refuses with an
// #error to compile for a platform it is not for.  Each defines the same
// interface in an unnamed namespace:
//
//   struct Saved;
//       The caller's controls, as enter_default found them.
//   bool in_default_environment();
//       True where the arithmetic is to nearest with full precision, told
//       by the arithmetic probe alone, which reads no register; only x86-64
//       built for the x87 reads MXCSR beside it, since its math library
//       runs on SSE, which the probe cannot see.
//   bool enter_default(Saved& s);
//       Saves the caller's controls into s and, unless they are the
//       default already, puts the default in place (to nearest, full
//       precision, no flush) and returns true.  leave is owed only then.
//   bool product_needs_default(const Saved& s, bool subnormal_factor);
//       Whether the caller's own settings would spoil the product of an
//       exact factor: a subnormal factor taken for zero, or a reduced
//       precision.
//   void use_callers_direction(const Saved& s);
//       Sets the caller's direction, still with full precision and no
//       flush, for such a product.
//   void leave(const Saved& s);
//       Puts back every control as s holds it; flags raised meanwhile stay.
//
// A unit whose FPU rounds a double to the caller's precision as it loads
// it (m68k's) also defines TAVO_ENV_CARRIES_OPERANDS and:
//   struct Carried;  Carried carry(double x);
//       x as the entry points carry it, kept out of the FPU.
//   double load(Carried c);
//       x itself, where the environment keeps it whole (the default).
//   double load_after_switch(Carried c);  int load_after_switch(int e);
//       x or e, loaded only after enter_default has switched.
// There a result made after the switch is read before leave, too.
// The rest get the plain forms below, where each is the value itself.
//
// (Plain calls rather than an object with a destructor: the library links
// into C programs, with no C++ runtime.)  Every register access is an asm
// statement that clobbers memory, so that no call and no volatile access
// moves across it.

#ifndef TAVO_SYS_LDFREXP_ENV_H
#define TAVO_SYS_LDFREXP_ENV_H

#include <cfenv>

// Which way each platform takes:
//   x86 (i386, x86-64; GCC or clang)   ldfrexp_env_x86.h: MXCSR and the
//                                      x87 control word, each where it is
//                                      used
//   aarch64, and 32-bit Arm with a     ldfrexp_env_arm.h: FPCR or FPSCR
//   double-precision FPU (GCC, clang)
//   MIPS with hardware floating point  ldfrexp_env_mips.h: FCSR
//   (GCC, clang)
//   s390x (GCC, clang)                 ldfrexp_env_s390x.h: the FPC
//   64-bit SPARC with hardware         ldfrexp_env_sparc.h: the FSR
//   floating point (GCC, clang)
//   PowerPC with floating-point        ldfrexp_env_powerpc.h: the FPSCR
//   registers (GCC, clang)
//   RISC-V with double-precision       ldfrexp_env_riscv.h: fcsr
//   hardware (GCC, clang)
//   m68k with a 68881 or 68882 FPU     ldfrexp_env_m68k.h: the FPCR,
//   (GCC, clang)                       direction and precision
//   anything else with a rounding      ldfrexp_env_fenv.h: the direction
//   direction but to nearest           alone, through fesetround
//   the rest (no direction to set)     ldfrexp_env_none.h: nothing
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__i386__) || defined(__x86_64__))
#include "ldfrexp_env_x86.h"
#elif (defined(__GNUC__) || defined(__clang__)) && \
    (defined(__aarch64__) || (defined(__arm__) && defined(__ARM_FP) && (__ARM_FP & 8)))
#include "ldfrexp_env_arm.h"
#elif (defined(__GNUC__) || defined(__clang__)) && defined(__mips__) && defined(__mips_hard_float)
#include "ldfrexp_env_mips.h"
#elif (defined(__GNUC__) || defined(__clang__)) && defined(__s390x__)
#include "ldfrexp_env_s390x.h"
#elif (defined(__GNUC__) || defined(__clang__)) && defined(__sparc__) && defined(__arch64__) && \
    !defined(__sparc_soft_float__) && !defined(_SOFT_FLOAT)
#include "ldfrexp_env_sparc.h"
#elif (defined(__GNUC__) || defined(__clang__)) &&                               \
    (defined(__powerpc__) || defined(__powerpc64__)) && !defined(_SOFT_FLOAT) && \
    !defined(__NO_FPRS__)
#include "ldfrexp_env_powerpc.h"
#elif (defined(__GNUC__) || defined(__clang__)) && defined(__riscv) && defined(__riscv_flen) && \
    __riscv_flen >= 64
#include "ldfrexp_env_riscv.h"
#elif (defined(__GNUC__) || defined(__clang__)) && defined(__m68k__) && defined(__HAVE_68881__)
#include "ldfrexp_env_m68k.h"
#elif defined(FE_UPWARD) || defined(FE_DOWNWARD) || defined(FE_TOWARDZERO)
#include "ldfrexp_env_fenv.h"
#else
#include "ldfrexp_env_none.h"
#endif

#if !defined(TAVO_ENV_CARRIES_OPERANDS)
namespace {
using Carried = double;
inline double carry(const double x) { return x; }
inline double load(const double x) { return x; }
inline double load_after_switch(const double x) { return x; }
inline int load_after_switch(const int e) { return e; }
}  // namespace
#endif

#endif  // TAVO_SYS_LDFREXP_ENV_H
