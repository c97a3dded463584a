#pragma once

// Pair-wise arithmetic on KVR 1's X grid, with KVR 0 read through table interpolation
// (an empty KVR 0 counts as the constant 1, a one-point KVR 0 as its Y). Every formula
// is evaluated in extended precision and rounded once when stored; a result that does
// not fit a double faults.

#include "modules/pairops/frame.h"

namespace tarvo::pairops {

// y = Interp(KVR 0, x) + Y1.
TKVRValues Summ(PointSpan kvr1, PointSpan kvr0);
// y = Interp(KVR 0, x) * Y1.
TKVRValues Multiply(PointSpan kvr1, PointSpan kvr0);
// y = Power(Y1, Interp(KVR 0, x)).
TKVRValues PowerOf(PointSpan kvr1, PointSpan kvr0);
// x = Interp(KVR 0, X1) + X1, y = Y1.
TKVRValues MovePoints(PointSpan kvr1, PointSpan kvr0);
// KVR 0's points with Y0 / Y1 index by index while both have points; a zero divisor
// gives 0. Points of KVR 0 beyond KVR 1 keep their Y.
TKVRValues Div(PointSpan kvr1, PointSpan kvr0);

// base ** exponent: exponent 0 gives 1; base 0 with a positive exponent gives 0; an
// integral exponent of magnitude up to 2,147,483,647 by repeated squaring (negative:
// the reciprocal); any other exponent as exp(exponent * ln(base)). Faults on a
// negative or zero base on that last path, on the reciprocal of 0 and on overflow.
long double Power(long double base, long double exponent);

}  // namespace tarvo::pairops
