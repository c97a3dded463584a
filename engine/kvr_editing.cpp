/*
 * Implements the editor rules over plain point arrays: mapping an X range to table rows, checking
 * that X never decreases, finding the nearest point, and naming a new attribute. The nearest-point
 * search and the order check both skip points whose X or Y is not finite. This lets
 * XNeverDecreases tell a caller whether the binary search may be used.
 */
#include "engine/kvr_editing.h"

#include <cmath>

namespace tarvo {

namespace {

bool Finite(const TKVRPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

// With X 1,2,3,4, left 1.5 and right 3: First is 1 (X 2 is the first above 1.5) and Last is 2 (the
// walk stops at X 4), so rows 1..2; with left 5, First stays 3 and the range is empty.
TRowRange ZoomRowRange(const TKVRPoint* points, int count, double left, double right) {
  TRowRange r;
  if (count <= 0) return r;
  r.First = count - 1;
  for (int i = 0; i < count; ++i) {
    if (points[i].x > left) {
      r.First = i;
      break;
    }
  }
  r.Last = 0;
  for (int i = 0; i < count && points[i].x <= right; ++i) r.Last = i;
  return r;
}

bool XNeverDecreases(const TKVRPoint* points, int count) {
  const TKVRPoint* last = nullptr;
  for (int i = 0; i < count; ++i) {
    if (!Finite(points[i])) continue;
    if (last != nullptr && points[i].x < last->x) return false;
    last = &points[i];
  }
  return true;
}

int NearestPointIndex(const TKVRPoint* points, int count, double x, bool sortedX) {
  int best = -1;
  double bestDistance = 0;
  const auto consider = [&](int i) {
    if (i < 0 || i >= count || !Finite(points[i])) return;
    const double d = std::fabs(points[i].x - x);
    if (best < 0 || d < bestDistance || (d == bestDistance && i < best)) {
      best = i;
      bestDistance = d;
    }
  };
  // NaN cannot be ordered against X, so it takes the linear scan.
  if (!sortedX || std::isnan(x)) {
    for (int i = 0; i < count; ++i) consider(i);
    return best;
  }
  // First finite point with X >= x, then its finite neighbours either side.
  int lo = 0, hi = count;
  // Each probe moves right past non-finite points; when none is left before hi, the upper half is
  // dropped.
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    int probe = mid;
    while (probe < hi && !Finite(points[probe])) ++probe;
    if (probe == hi) {
      hi = mid;
    } else if (points[probe].x < x) {
      lo = probe + 1;
    } else {
      hi = mid;
    }
  }
  int after = lo;
  while (after < count && !Finite(points[after])) ++after;
  int before = lo - 1;
  while (before >= 0 && !Finite(points[before])) --before;
  consider(before);
  consider(after);
  // Equal X before the neighbour: the first of them wins.
  while (best > 0) {
    int prev = best - 1;
    while (prev >= 0 && !Finite(points[prev])) --prev;
    if (prev < 0 || points[prev].x != points[best].x) break;
    best = prev;
  }
  return best;
}

std::string NewAttributeName(int count) { return "Attribute " + std::to_string(count); }

}  // namespace tarvo
