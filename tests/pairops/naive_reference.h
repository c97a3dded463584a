/*
 * Gives the quadratic reference rules that the tests run next to the module functions and compare
 * with SameBits. In each function p1 (or p) is KVR 1 and p0 (or q) is KVR 0, and the output is
 * built point by point with no state kept between calls. Interp reads a point table at one X; it
 * is used for the pairwise checks and inside MinimPoints. TenfoldKey makes the integer key that
 * VyrezkaX compares. Sums and products are formed in long double and rounded to double once, when
 * each value is stored.
 */
#pragma once

// Literal, quadratic versions of the arithmetic module's rules: the reference the fast
// paths must match bit for bit. std::nullopt stands for an arithmetic fault.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "core/kvr.h"

namespace tarvo::pairops::testing::naive {

// An empty table counts as the constant 1. A single point, or an x at or before the first X, gives
// the first Y; an x at or beyond the last X gives the last Y.
inline long double Interp(const TKVRValues& t, double x) {
  const size_t n = t.size();
  if (n == 0) return 1.0L;
  if (n == 1 || x <= t[0].x) return t[0].y;
  if (x >= t[n - 1].x) return t[n - 1].y;
  for (size_t k = 0; k < n; ++k) {
    if (t[k].x > x) {
      // k is at least 1 here because x > t[0].x has already been checked. The cell is chosen by
      // the first X strictly above x, even when the table is unsorted: table
      // {(0,0),(10,10),(5,50),(20,20)} at x = 15 gives k = 3 and 50 + (20-50)(15-5)/(20-5) = 30.
      return ((static_cast<long double>(t[k].y) - t[k - 1].y) * (static_cast<long double>(x) - t[k - 1].x)) /
                 (static_cast<long double>(t[k].x) - t[k - 1].x) +
             t[k - 1].y;
    }
  }
  // Reached when no X compares above x, for example when x is NaN.
  return std::numeric_limits<long double>::quiet_NaN();
}

inline bool Finite(double v) { return std::isfinite(v); }

inline std::optional<TKVRValues> MinimPoints(const TKVRValues& p1, const TKVRValues& p0) {
  TKVRValues out;
  for (size_t i = 0; i + 1 < p0.size(); ++i) {
    // d is a hundred-millionth of the interval width, so both candidate ends lie just inside it:
    // for bounds 0 and 10, d = 1e-7, a = 1e-7 and b = 10 - 1e-7.
    const double d = static_cast<double>((static_cast<long double>(p0[i + 1].x) - p0[i].x) * 1e-8L);
    const double a = static_cast<double>(static_cast<long double>(p0[i].x) + d);
    const double b = static_cast<double>(static_cast<long double>(p0[i + 1].x) - d);
    const double ya = static_cast<double>(Interp(p1, a));
    const double yb = static_cast<double>(Interp(p1, b));
    // An infinite bound makes d non-finite, and any non-finite end or end value faults the whole
    // result.
    if (!Finite(d) || !Finite(a) || !Finite(b) || !Finite(ya) || !Finite(yb)) return std::nullopt;
    TKVRPoint candidate{a, ya};
    // Both replacements need a strictly lower Y. Ties therefore keep the left end, and among equal
    // inner minima the one met first stays.
    if (yb < ya) candidate = {b, yb};
    for (const TKVRPoint& p : p1)
      if (a < p.x && p.x < b && p.y < candidate.y) candidate = p;
    out.push_back(candidate);
  }
  return out;
}

inline TKVRValues MaximPoints(const TKVRValues& p, const TKVRValues& q) {
  TKVRValues out;
  if (q.size() < 2 || p.empty()) return out;
  // The first bin spans from KVR 1's own first X up to q[1].x and is reported at q[0].x. Each
  // later bin spans q[k-1].x to q[k].x, both ends included, so a point on a shared bound counts in
  // two bins.
  auto bin = [&](double lo, double hi, double at) {
    // Because the running maximum starts at -1,000,000, a bin whose points all lie at or below it
    // reports -1,000,000. A bin with no point in range adds no output point.
    double maximum = -1000000.0;
    bool found = false;
    for (const TKVRPoint& point : p) {
      if (lo <= point.x && point.x <= hi) {
        found = true;
        if (point.y > maximum) maximum = point.y;
      }
    }
    if (found) out.push_back({at, maximum});
  };
  bin(p[0].x, q[1].x, q[0].x);
  for (size_t k = 1; k < q.size(); ++k) bin(q[k - 1].x, q[k].x, q[k].x);
  return out;
}

inline std::optional<int64_t> TenfoldKey(double x) {
  // Truncation is towards zero in long double, so 1.28125 and 1.25 both give 12, and -0.0625 gives
  // 0.
  const long double t = std::trunc(static_cast<long double>(x) * 10);
  // Written as a negated range test so that NaN fails it too; 1e19 * 10 lies outside int64 and
  // faults.
  if (!(t >= -0x1p63L && t < 0x1p63L)) return std::nullopt;
  return static_cast<int64_t>(t);
}

inline std::optional<TKVRValues> VyrezkaX(const TKVRValues& p1, const TKVRValues& p0) {
  TKVRValues out;
  for (const TKVRPoint& q : p0) {
    for (const TKVRPoint& p : p1) {
      // Both keys are computed inside the inner loop, so a huge X faults only when the scan
      // reaches it. A match found earlier ends the scan first, and an empty p1 computes no key at
      // all.
      const auto left = TenfoldKey(q.x);
      const auto right = TenfoldKey(p.x);
      if (!left || !right) return std::nullopt;
      if (*left == *right) {
        out.push_back({q.x, p.y});
        break;
      }
    }
  }
  return out;
}

inline TKVRValues Classes(const TKVRValues& p1, const TKVRValues& p0) {
  TKVRValues out;
  for (const TKVRPoint& p : p1) {
    double y = 0;
    for (size_t j = 0; j + 1 < p0.size(); ++j) {
      // The ranges are half-open and taken from consecutive KVR 0 X values; the first range that
      // holds the Y wins. With bounds 0, 10, 20: 9.5 gives p0[0].y, while 20 and -1 fall in no
      // range and keep 0.
      if (p0[j].x <= p.y && p.y < p0[j + 1].x) {
        y = p0[j].y;
        break;
      }
    }
    out.push_back({p.x, y});
  }
  return out;
}

}  // namespace tarvo::pairops::testing::naive

namespace tarvo::pairops::testing::naive {

// One output point at a time, the window index clamped on every step.
inline std::optional<TKVRValues> Filtr(const TKVRValues& p1, const TKVRValues& p0) {
  TKVRValues out;
  const long long n = static_cast<long long>(p1.size());
  const long long k = static_cast<long long>(p0.size());
  for (long long i = 0; i < n; ++i) {
    double y = 0;
    for (long long j = 0; j < k; ++j) {
      // The window is centred by k / 2 and clamped to [0, n-1], so samples at the edge repeat:
      // with k = 3 and i = 0, j = 0 reads index 0 instead of -1.
      const long long m = std::min(std::max(i + j - k / 2, 0LL), n - 1);
      y = static_cast<double>(static_cast<long double>(p0[j].y) * p1[m].y + y);
    }
    if (!std::isfinite(y)) return std::nullopt;
    out.push_back({p1[i].x, y});
  }
  return out;
}

// Every point of the synthesis, one after the other, before the cut to a KVR's capacity.
inline std::optional<TKVRValues> FurieOBR(const TKVRValues& p1, const TKVRValues& p0) {
  const long double pi = 3.141592653589793238462643383279502884L;
  const size_t n = 2 * std::max(p0.size(), p1.size());
  const size_t m = std::min(p0.size(), p1.size());
  TKVRValues out;
  for (size_t i = 0; i < n; ++i) {
    // x steps evenly over [-pi, pi) in n steps, n being twice the longer input.
    const double x = static_cast<double>(static_cast<long double>(i) * (2 * pi) / static_cast<long double>(n) - pi);
    double y = p1[0].y / 2;
    for (size_t j = 1; j < m; ++j) {
      // Term j takes its phase from p0[j].y and its amplitude from p1[j].y; only the first m terms
      // are summed.
      const long double arg = static_cast<long double>(j) * x + p0[j].y;
      // An argument of magnitude 2^63 or more adds 0 instead of a sine.
      const long double sine = std::fabs(arg) >= 0x1p63L ? 0.0L : std::sin(arg);
      y = static_cast<double>(sine * p1[j].y + y);
    }
    if (!std::isfinite(y)) return std::nullopt;
    out.push_back({x, y});
  }
  return out;
}

}  // namespace tarvo::pairops::testing::naive
