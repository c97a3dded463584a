#pragma once

#include <cstddef>

#include "modules/pairops/frame.h"

namespace tarvo::pairops {

// Table interpolation over a KVR's points, in extended precision:
//   empty table             -> 1
//   one point, or x <= X[0] -> Y[0]
//   x >= X[n-1]             -> Y[n-1]   (no extrapolation)
//   otherwise, with k the first index (from 0 up) whose X[k] > x,
//   ((Y[k] - Y[k-1]) * (x - X[k-1])) / (X[k] - X[k-1]) + Y[k-1].
// On a table with ascending X the interpolator finds k by a search that starts where
// the previous query ended (same k as the scan from the start); otherwise it scans. A NaN x
// yields a NaN. The table must outlive the interpolator.
class TableInterpolator {
 public:
  explicit TableInterpolator(PointSpan table);

  long double operator()(double x);

 private:
  size_t FirstAbove(double x);
  size_t FirstAboveByScan(double x) const;

  PointSpan table_;
  bool ascending_;
  size_t cursor_ = 1;
};

// One interpolation (a scan for unsorted tables, a binary search for ascending ones).
long double Interp(PointSpan table, double x);

}  // namespace tarvo::pairops
