/*
 * Evaluates pair-wise formulas on KVR 1's grid. OnKvr1Grid walks KVR 1 in order with one
 * TableInterpolator over KVR 0, so on an ascending table each lookup resumes where the last one
 * stopped. Each formula combines the interpolated long double value with the point and rounds the
 * result once through Stored. Div instead pairs points by index. Power picks between repeated
 * squaring and the logarithm path of ExpOfProductWithLog.
 */
#include "modules/pairops/pairwise.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "modules/pairops/interpolation.h"

namespace tarvo::pairops {
namespace {

// exp(exponent * ln(base)) for base > 0, in extended precision. On x86 the FPU's own
// instructions compute exponent * log2(base) in one step and 2^t from it, about twice
// as fast as the library's expl(logl()); an overflow gives infinity.
long double ExpOfProductWithLog(long double base, long double exponent) {
#if defined(__x86_64__) || defined(__i386__)
  // fyl2x computes st(1) * log2(st(0)), here exponent * log2(base), and leaves the product in t.
  long double t;
  asm("fyl2x" : "=t"(t) : "0"(base), "u"(exponent) : "st(1)");
  // Rounding to the nearest integer leaves a fraction in [-0.5, 0.5], inside the [-1, 1] domain
  // that f2xm1 accepts.
  const long double whole = __builtin_rintl(t);
  long double fraction;
  // f2xm1 gives 2^fraction - 1, so one is added back before scaling.
  asm("f2xm1" : "=t"(fraction) : "0"(t - whole));
  long double result;
  // fscale multiplies by 2^whole. For base 8 and exponent 1/3: t = 1, whole = 1, fraction gives 0,
  // and the result is (0 + 1) * 2 = 2.
  asm("fscale" : "=t"(result) : "0"(fraction + 1.0L), "u"(whole));
  return result;
#else
  return std::exp(exponent * std::log(base));
#endif
}

// One result point per point of KVR 1, made from that point and KVR 0's value at its X.
template <typename Combine>
TKVRValues OnKvr1Grid(PointSpan kvr1, PointSpan kvr0, Combine combine) {
  // One interpolator for the whole pass, so its search cursor carries from one point of KVR 1 to
  // the next.
  TableInterpolator interp(kvr0);
  TKVRValues out(kvr1.size());
  for (size_t i = 0; i < kvr1.size(); ++i) out[i] = combine(kvr1[i], interp(kvr1[i].x));
  return out;
}

}  // namespace

TKVRValues Summ(PointSpan kvr1, PointSpan kvr0) {
  return OnKvr1Grid(kvr1, kvr0, [](const TKVRPoint& p, long double v) {
    return TKVRPoint{p.x, Stored(v + p.y)};
  });
}

TKVRValues Multiply(PointSpan kvr1, PointSpan kvr0) {
  return OnKvr1Grid(kvr1, kvr0, [](const TKVRPoint& p, long double v) {
    return TKVRPoint{p.x, Stored(v * p.y)};
  });
}

TKVRValues PowerOf(PointSpan kvr1, PointSpan kvr0) {
  return OnKvr1Grid(kvr1, kvr0, [](const TKVRPoint& p, long double v) {
    return TKVRPoint{p.x, Stored(Power(p.y, v))};
  });
}

TKVRValues MovePoints(PointSpan kvr1, PointSpan kvr0) {
  return OnKvr1Grid(kvr1, kvr0, [](const TKVRPoint& p, long double v) {
    return TKVRPoint{Stored(v + p.x), p.y};
  });
}

TKVRValues Div(PointSpan kvr1, PointSpan kvr0) {
  // The result starts as a copy of KVR 0, so points beyond KVR 1's count keep their Y unchanged.
  TKVRValues out(kvr0.begin(), kvr0.end());
  const size_t n = std::min(kvr0.size(), kvr1.size());
  for (size_t i = 0; i < n; ++i) {
    const double divisor = kvr1[i].y;
    // Both 0 and -0 compare equal to 0, so either divisor gives 0.
    out[i].y = divisor == 0 ? 0.0 : Stored(static_cast<long double>(kvr0[i].y) / divisor);
  }
  return out;
}

long double Power(long double base, long double exponent) {
  // This check comes first, so a zero exponent gives 1 for any base, NaN and 0 included.
  if (exponent == 0) return 1.0L;
  if (base == 0 && exponent > 0) return 0.0L;
  // Reached only with a nonzero exponent. An infinite or NaN exponent always faults.
  if (!std::isfinite(exponent)) Fault("invalid floating-point operation");
  // The bound 2,147,483,647 makes the magnitude fit the uint32_t counter below.
  if (std::trunc(exponent) == exponent && std::fabs(exponent) <= 2147483647.0L) {
    uint32_t n = static_cast<uint32_t>(std::fabs(exponent));
    long double result = 1.0L;
    long double square = base;
    // Squaring walks the exponent's bits from the lowest up. For n = 5 (binary 101): result =
    // base, then square becomes base^2 and base^4, and the result becomes base^5.
    for (;;) {
      if (n & 1u) result *= square;
      n >>= 1;
      if (n == 0) break;
      square *= square;
    }
    // An infinite base or a NaN result also lands here and faults.
    if (!std::isfinite(result)) Fault("floating-point overflow");
    if (exponent > 0) return result;
    // A zero power here comes from a zero base or from underflow, and its reciprocal faults.
    if (result == 0) Fault("division by zero");
    return 1.0L / result;
  }
  // Only non-integral or very large exponents reach this point. A negative base has no real
  // logarithm.
  if (base < 0 || std::isnan(base)) Fault("invalid floating-point operation");
  // A zero base reaches this point only with a negative exponent, since a positive one returned 0
  // earlier.
  if (base == 0) Fault("division by zero");
  return ExpOfProductWithLog(base, exponent);
}

}  // namespace tarvo::pairops
