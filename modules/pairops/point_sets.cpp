#include "modules/pairops/point_sets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

#include "modules/pairops/ascending_search.h"

namespace tarvo::pairops {
namespace {

// trunc(10 * x) as a 64-bit integer (the product is exact in extended precision);
// false when it does not fit or x is NaN.
bool TenfoldKey(double x, int64_t& key) {
  const long double t = std::trunc(static_cast<long double>(x) * 10);
  if (!(t >= -9223372036854775808.0L && t < 9223372036854775808.0L)) return false;
  key = static_cast<int64_t>(t);
  return true;
}

// Lowest index holding each key, over keys in stored order.
class FirstIndexOfKey {
 public:
  explicit FirstIndexOfKey(std::vector<int64_t> keys) : keys_(std::move(keys)) {
    if (std::is_sorted(keys_.begin(), keys_.end())) return;
    order_.resize(keys_.size());
    std::iota(order_.begin(), order_.end(), 0u);
    std::stable_sort(order_.begin(), order_.end(),
                     [this](uint32_t a, uint32_t b) { return keys_[a] < keys_[b]; });
  }

  size_t Find(int64_t key) const {
    if (order_.empty()) {
      auto it = std::lower_bound(keys_.begin(), keys_.end(), key);
      return it != keys_.end() && *it == key ? static_cast<size_t>(it - keys_.begin()) : kNoIndex;
    }
    auto it = std::lower_bound(order_.begin(), order_.end(), key,
                               [this](uint32_t i, int64_t k) { return keys_[i] < k; });
    return it != order_.end() && keys_[*it] == key ? *it : kNoIndex;
  }

 private:
  std::vector<int64_t> keys_;
  std::vector<uint32_t> order_;  // indexes by key, equal keys by index; empty when keys_ are sorted
};

// Index j of the class holding v: X0[j] <= v < X0[j+1]. On ascending bounds the
// classes are disjoint and ordered, so the one cell that holds v is also the first;
// it is searched from where v would sit if the bounds were evenly spaced.
class ClassFinder {
 public:
  explicit ClassFinder(PointSpan bounds) : bounds_(bounds), ascending_(AscendingX(bounds)) {}

  size_t Find(double v) const {
    if (bounds_.size() < 2) return kNoIndex;
    if (!ascending_) return FindByScan(v);
    const size_t above = FirstTrue(bounds_.size(), Guess(v), [&](size_t i) { return bounds_[i].x > v; });
    if (above == 0 || above >= bounds_.size()) return kNoIndex;
    return above - 1;
  }

 private:
  bool Holds(size_t j, double v) const { return bounds_[j].x <= v && v < bounds_[j + 1].x; }

  size_t FindByScan(double v) const {
    for (size_t j = 0; j + 1 < bounds_.size(); ++j)
      if (Holds(j, v)) return j;
    return kNoIndex;
  }

  size_t Guess(double v) const {
    const size_t last = bounds_.size() - 1;
    const double share = (v - bounds_[0].x) / (bounds_[last].x - bounds_[0].x);
    if (!(share > 0)) return 0;
    if (!(share < 1)) return last;
    return static_cast<size_t>(share * static_cast<double>(last));
  }

  PointSpan bounds_;
  bool ascending_;
};

}  // namespace

TKVRValues Vyrezka(PointSpan kvr1, PointSpan kvr0) {
  TKVRValues out;
  if (kvr1.empty() || kvr0.empty()) return out;
  const double first = kvr0.front().x;
  const double last = kvr0.back().x;
  for (const TKVRPoint& p : kvr1)
    if (first <= p.x && p.x <= last) out.push_back(p);
  return out;
}

TKVRValues VyrezkaX(PointSpan kvr1, PointSpan kvr0) {
  TKVRValues out;
  if (kvr1.empty()) return out;  // no comparison is ever made
  // Keys of KVR 1 up to the first that does not fit: a scan that gets there faults.
  std::vector<int64_t> keys;
  keys.reserve(kvr1.size());
  for (const TKVRPoint& p : kvr1) {
    int64_t key;
    if (!TenfoldKey(p.x, key)) break;
    keys.push_back(key);
  }
  const bool scanMeetsBadX = keys.size() < kvr1.size();
  const FirstIndexOfKey firstIndex(std::move(keys));
  for (const TKVRPoint& q : kvr0) {
    int64_t key;
    if (!TenfoldKey(q.x, key)) Fault("tenfold X does not fit a 64-bit integer");
    const size_t j = firstIndex.Find(key);
    if (j != kNoIndex) {
      out.push_back({q.x, kvr1[j].y});
    } else if (scanMeetsBadX) {
      Fault("tenfold X does not fit a 64-bit integer");
    }
  }
  return out;
}

TKVRValues MergePoints(PointSpan kvr1, PointSpan kvr0) {
  TKVRValues out;
  out.reserve(kvr0.size() + kvr1.size());
  size_t i = 0;  // KVR 0
  size_t j = 0;  // KVR 1
  while (i < kvr0.size() || j < kvr1.size()) {
    if (i >= kvr0.size()) {
      out.push_back(kvr1[j++]);
    } else if (j >= kvr1.size()) {
      out.push_back(kvr0[i++]);
    } else if (std::fabs(static_cast<long double>(kvr0[i].x) - kvr1[j].x) < 1e-8L) {
      out.push_back(kvr1[j++]);
      ++i;
    } else if (kvr0[i].x < kvr1[j].x) {
      out.push_back(kvr0[i++]);
    } else {
      out.push_back(kvr1[j++]);
    }
  }
  return out;
}

TKVRValues Classes(PointSpan kvr1, PointSpan kvr0) {
  const ClassFinder finder(kvr0);
  TKVRValues out(kvr1.size());
  for (size_t i = 0; i < kvr1.size(); ++i) {
    const size_t j = finder.Find(kvr1[i].y);
    out[i] = {kvr1[i].x, j == kNoIndex ? 0.0 : kvr0[j].y};
  }
  return out;
}

int32_t SummPoints(TKVRList& list) {
  if (list.Count() < 2) return 1;
  const PointSpan kvr1 = PointsAt(list, 1);
  const PointSpan kvr0 = PointsAt(list, 0);
  TKVR& result = PushResult(list, "EFSummPoints");
  if (kvr0.empty()) {
    result.SetValues(kvr1.data(), kvr1.size());
    return 0;
  }
  if (kvr1.empty()) return 1;
  result.SetValues(MergePoints(kvr1, kvr0));
  return 0;
}

}  // namespace tarvo::pairops
