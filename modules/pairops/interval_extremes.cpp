/*
 * Finds the extreme point of KVR 1 in each interval that KVR 0's X values mark out. When KVR 1's X
 * is not ascending, every interval is checked against all of its points. When it is ascending,
 * RangeFinder turns each interval into an index range, resuming each search from the previous
 * result. LeftmostMinima then answers all ranges in one batch over keys from YKeys: Y for the
 * minimum and -Y for the maximum. MinimPoints seeds each result with the interpolated interval
 * ends, and MaximPoints seeds each maximum with kMaximumStart.
 */
#include "modules/pairops/interval_extremes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "modules/pairops/ascending_search.h"
#include "modules/pairops/interpolation.h"
#include "modules/pairops/range_minimum.h"

namespace tarvo::pairops {
namespace {

// Floor for every reported maximum. A bin whose points all lie below it, or whose only Y values
// are NaN, reports this value.
constexpr double kMaximumStart = -1000000.0;

// Keys whose leftmost minimum is the point where a scan that keeps strictly lower Y
// (sign +1) or strictly higher Y (sign -1) ends; NaN never wins, so it becomes +inf.
std::vector<double> YKeys(PointSpan points, double sign) {
  // One key per point, so key indexes match point indexes in the index ranges.
  std::vector<double> keys(points.size());
  for (size_t i = 0; i < points.size(); ++i)
    keys[i] = std::isnan(points[i].y) ? std::numeric_limits<double>::infinity() : sign * points[i].y;
  return keys;
}

// Finds index ranges of an ascending KVR by X, each search starting where the previous
// one of its kind ended (bounds that advance with the points cost a few probes each).
class RangeFinder {
 public:
  // Both cursors start at index 0 and are only ever replaced by the result of the latest search of
  // their kind.
  explicit RangeFinder(PointSpan points) : points_(points) {}

  // Points with lo < x < hi.
  IndexRange Open(double lo, double hi) {
    // An empty interval, or one with a NaN bound, gives an empty range and leaves both cursors
    // where they were. Equal X at two consecutive points of KVR 0 is one such case.
    if (!(lo < hi)) return {};
    // first_ becomes the first index with x > lo and last_ the first with x >= hi, so [first_,
    // last_) holds exactly the points strictly inside.
    first_ = FirstTrue(points_.size(), first_, [&](size_t i) { return points_[i].x > lo; });
    last_ = FirstTrue(points_.size(), last_, [&](size_t i) { return !(points_[i].x < hi); });
    return Range();
  }

  // Points with lo <= x <= hi.
  IndexRange Closed(double lo, double hi) {
    // Unlike Open, lo == hi is allowed here, so a bin of zero width can still hold points that sit
    // exactly at its X.
    if (!(lo <= hi)) return {};
    first_ = FirstTrue(points_.size(), first_, [&](size_t i) { return !(points_[i].x < lo); });
    last_ = FirstTrue(points_.size(), last_, [&](size_t i) { return points_[i].x > hi; });
    return Range();
  }

 private:
  // When no point lies in the interval, the cursors meet or cross, and the range is reported as
  // empty.
  IndexRange Range() const { return first_ < last_ ? IndexRange{first_, last_} : IndexRange{}; }

  PointSpan points_;
  size_t first_ = 0;
  size_t last_ = 0;
};

}  // namespace

TKVRValues MinimPoints(PointSpan kvr1, PointSpan kvr0) {
  // With fewer than two points in KVR 0 there is no interval at all.
  if (kvr0.size() < 2) return {};
  const size_t n = kvr0.size() - 1;
  const bool ascending = AscendingX(kvr1);
  TableInterpolator interp(kvr1);
  TKVRValues out(n);
  // Ranges are filled only on the ascending path and are answered in one batch after the loop.
  std::vector<IndexRange> ranges(ascending ? n : 0);
  RangeFinder finder(kvr1);
  for (size_t i = 0; i < n; ++i) {
    // The inward shift is 1e-8 of the interval's width, rounded to a double. For X 0 and 1 it
    // gives d = 1e-8, a = 1e-8 and b = 1 - 1e-8.
    const double d = Stored((static_cast<long double>(kvr0[i + 1].x) - kvr0[i].x) * 1e-8L);
    const double a = Stored(static_cast<long double>(kvr0[i].x) + d);
    const double b = Stored(static_cast<long double>(kvr0[i + 1].x) - d);
    const double ya = Stored(interp(a));
    const double yb = Stored(interp(b));
    TKVRPoint& candidate = out[i];
    // The strict comparison lets the left end win a tie.
    candidate = yb < ya ? TKVRPoint{b, yb} : TKVRPoint{a, ya};
    if (ascending) {
      // The interior search is deferred to LeftmostMinima, and the interpolated end stays as the
      // candidate for now.
      ranges[i] = finder.Open(a, b);
      continue;
    }
    // A strict "lower than" keeps the earliest of equal points. A NaN Y never replaces the
    // candidate.
    for (const TKVRPoint& p : kvr1)
      if (a < p.x && p.x < b && p.y < candidate.y) candidate = p;
  }
  if (!ascending) return out;
  const std::vector<double> keys = YKeys(kvr1, 1);
  const std::vector<size_t> lowest = LeftmostMinima(keys, ranges);
  for (size_t i = 0; i < n; ++i)
    if (lowest[i] != kNoIndex && kvr1[lowest[i]].y < out[i].y) out[i] = kvr1[lowest[i]];
  return out;
}

TKVRValues MaximPoints(PointSpan kvr1, PointSpan kvr0) {
  const PointSpan p = kvr1;
  const PointSpan q = kvr0;
  // An empty KVR 1 leaves no start for the first bin.
  if (q.size() < 2 || p.empty()) return {};
  struct Bin {
    double lo, hi, at;
  };
  std::vector<Bin> bins;
  bins.reserve(q.size());
  // There is one bin per point of KVR 0. For Q X = {0, 1, 2} the bins are [P0.x, 1] reported at 0,
  // [0, 1] at 1 and [1, 2] at 2. Bins share their ends, so a point on a boundary counts in both.
  bins.push_back({p[0].x, q[1].x, q[0].x});
  for (size_t k = 1; k < q.size(); ++k) bins.push_back({q[k - 1].x, q[k].x, q[k].x});

  TKVRValues out;
  if (!AscendingX(p)) {
    for (const Bin& bin : bins) {
      double maximum = kMaximumStart;
      bool found = false;
      for (const TKVRPoint& point : p) {
        // The negated test also leaves out points with NaN X.
        if (!(bin.lo <= point.x && point.x <= bin.hi)) continue;
        found = true;
        if (point.y > maximum) maximum = point.y;
      }
      // The result is shorter than the bin list whenever a bin holds no point.
      if (found) out.push_back({bin.at, maximum});
    }
    return out;
  }
  std::vector<IndexRange> ranges(bins.size());
  RangeFinder finder(p);
  // When P[0].x lies beyond Q[1].x, the first bin has lo > hi and Closed returns an empty range
  // for it.
  for (size_t k = 0; k < bins.size(); ++k) ranges[k] = finder.Closed(bins[k].lo, bins[k].hi);
  const std::vector<double> keys = YKeys(p, -1);
  const std::vector<size_t> highest = LeftmostMinima(keys, ranges);
  for (size_t k = 0; k < bins.size(); ++k) {
    if (highest[k] == kNoIndex) continue;
    const double y = p[highest[k]].y;
    // A NaN winner fails the comparison and is reported as kMaximumStart, as the scan path would
    // report it.
    out.push_back({bins[k].at, y > kMaximumStart ? y : kMaximumStart});
  }
  return out;
}

}  // namespace tarvo::pairops
