#include "modules/pairops/interpolation.h"

#include <limits>

#include "modules/pairops/ascending_search.h"

namespace tarvo::pairops {

TableInterpolator::TableInterpolator(PointSpan table)
    : table_(table), ascending_(AscendingX(table)) {}

long double TableInterpolator::operator()(double x) {
  const size_t n = table_.size();
  if (n == 0) return 1.0L;
  if (n == 1 || x <= table_[0].x) return table_[0].y;
  if (x >= table_[n - 1].x) return table_[n - 1].y;
  const size_t k = FirstAbove(x);
  if (k == 0 || k >= n) return std::numeric_limits<long double>::quiet_NaN();
  const TKVRPoint& lo = table_[k - 1];
  const TKVRPoint& hi = table_[k];
  return ((static_cast<long double>(hi.y) - lo.y) * (static_cast<long double>(x) - lo.x)) /
             (static_cast<long double>(hi.x) - lo.x) +
         lo.y;
}

// Called with X[0] < x < X[n-1] (or x NaN), so k lies in 1 .. n-1 when it exists.
size_t TableInterpolator::FirstAbove(double x) {
  if (!ascending_) return FirstAboveByScan(x);
  // Queries on an ascending grid mostly land near the previous one.
  const size_t k = FirstTrue(table_.size(), cursor_, [&](size_t i) { return table_[i].x > x; });
  if (k >= 1 && k < table_.size()) cursor_ = k;
  return k;
}

size_t TableInterpolator::FirstAboveByScan(double x) const {
  for (size_t k = 1; k < table_.size(); ++k)
    if (table_[k].x > x) return k;
  return table_.size();
}

long double Interp(PointSpan table, double x) { return TableInterpolator(table)(x); }

}  // namespace tarvo::pairops
