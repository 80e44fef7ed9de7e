# SPDX-License-Identifier: MIT
# The estimate's quotient (docs/math-library.md, "The estimate's bound"):
# where log is within 0.6931 of the natural logarithm, the quotient by the
# double nearest ln 2, rounded to nearest, lies within 0.99999 of log2 |x|.
# Its ceiling is then within one of ceil(log2 |x|).
#
#   t    log2 |x|: from -1074 to below 1024 for a finite nonzero double,
#        taken here in [-1075, 1075];
#   ln2  the real ln 2, between two rationals 10^-25 apart;
#   lg   what log returned, any real within 0.6931 of t * ln2;
#   L    the module's divisor, the double nearest ln 2;
#   q    lg / L rounded to the nearest double, ties to even.
#
# Run: gappa estimate_quotient.g (exit status 0 when every property holds).

@rnd = float<ieee_64, ne>;
L = 0x1.62e42fefa39efp-1;
q = rnd(lg / L);

{ t in [-1075, 1075]
  /\ ln2 in [0.6931471805599453094172321, 0.6931471805599453094172322]
  /\ lg - t * ln2 in [-0.6931, 0.6931]
  -> q - t in [-0.99999, 0.99999] }

# The error, split into the rounding of the quotient, log's own error and
# the error of the constant, each divided by L.
q - t -> (q - lg / L) + ((lg - t * ln2) + t * (ln2 - L)) / L;
