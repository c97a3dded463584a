#include "modules/pairops/record_editing.h"

#include <algorithm>

namespace tarvo::pairops {
namespace {

void CopyHeader(const TKVR& from, TKVR& to) {
  to.Name = from.Name;
  to.Comment = from.Comment;
  to.CopyAxisTexts(from);
}

void CopyPoints(const TKVR& from, TKVR& to) { to.SetValues(from.Points(), static_cast<size_t>(from.Count())); }

// Pushes a new KVR built from the header, attributes and points of the given sources.
int32_t PushComposite(TKVRList& list, int headerFrom, int attributesFrom, int pointsFrom) {
  if (list.Count() < 2) return 1;
  const TKVR& header = list.Get(headerFrom);
  const TKVR& attributes = list.Get(attributesFrom);
  const TKVR& points = list.Get(pointsFrom);
  list.AddNew("", "");
  TKVR& result = list.Get(0);
  CopyHeader(header, result);
  result.CopyAttributes(attributes);
  CopyPoints(points, result);
  return 0;
}

// The point of KVR 1 (ascending X expected) that bound x projects onto: the end point
// itself outside KVR 1's span, else (x, interpolated Y). A NaN among the compared X
// fails every comparison; the bisection then ends on a NaN value (a fault) instead of
// narrowing a single-point range for ever.
TKVRPoint Project(PointSpan a, double x) {
  size_t lo = 0;
  size_t hi = a.size() - 1;
  for (;;) {
    if (x <= a[lo].x) return a[lo];
    if (x >= a[hi].x) return a[hi];
    if (hi - lo <= 1) {
      const long double y = (static_cast<long double>(x) - a[lo].x) * (static_cast<long double>(a[hi].y) - a[lo].y) /
                                (static_cast<long double>(a[hi].x) - a[lo].x) +
                            a[lo].y;
      return {x, Stored(y)};
    }
    const size_t m = (lo + hi) / 2;
    if (x > a[m].x)
      lo = m;
    else
      hi = m;
  }
}

}  // namespace

TKVRValues FillFromKVR(PointSpan kvr1, PointSpan kvr0) {
  TKVRValues out(kvr1.begin(), kvr1.end());
  const size_t n = std::min(kvr0.size(), kvr1.size());
  for (size_t i = 0; i < n; ++i) out[i].y = kvr0[i].y;
  return out;
}

TKVRValues Append(PointSpan kvr1, PointSpan kvr0) {
  TKVRValues out;
  out.reserve(std::min<size_t>(kvr1.size() + kvr0.size(), kMaxKVRPoints));
  out.insert(out.end(), kvr1.begin(), kvr1.end());
  const size_t room = kMaxKVRPoints - std::min<size_t>(out.size(), kMaxKVRPoints);
  out.insert(out.end(), kvr0.begin(), kvr0.begin() + static_cast<ptrdiff_t>(std::min(room, kvr0.size())));
  return out;
}

int32_t AppendWC(TKVRList& list) {
  if (list.Count() >= 1 && list.Get(0).Count() == 0) return 0;
  if (list.Count() < 2) return 1;
  const TKVR& kvr0 = list.Get(0);
  list.Get(1).AppendValues(kvr0.Points(), static_cast<size_t>(kvr0.Count()));
  return 0;
}

int32_t ChangeData(TKVRList& list) {
  if (list.Count() < 2) return 1;
  const TKVR& kvr0 = list.Get(0);
  if (kvr0.Count() > 0) CopyPoints(kvr0, list.Get(1));
  return 0;
}

int32_t ReplaceHeader(TKVRList& list) { return PushComposite(list, 0, 1, 1); }
int32_t ReplaceAttrib(TKVRList& list) { return PushComposite(list, 1, 0, 1); }
int32_t ReplaceData(TKVRList& list) { return PushComposite(list, 1, 1, 0); }

TKVRValues MidInterv(PointSpan kvr1, PointSpan kvr0) {
  const PointSpan a = kvr1;
  if (a.empty() || kvr0.empty()) return {};
  TKVRValues b(kvr0.size());
  for (size_t i = 0; i < b.size(); ++i) b[i] = Project(a, kvr0[i].y);

  double sum = 0;
  size_t count = 0;
  size_t j = 0;
  size_t k = 0;
  auto closeBound = [&] {
    sum = Stored(static_cast<long double>(sum) + b[k].y);
    b[k].y = Stored(static_cast<long double>(sum) / static_cast<long double>(++count));
    ++k;
    sum = 0;
    count = 0;
  };
  while (k < b.size()) {
    if (j >= a.size()) {
      // KVR 1 is used up: the remaining bounds repeat the previous mean. (Only reachable
      // with k >= 1: some point of KVR 1 always lies at or beyond the first bound.)
      if (k > 0) b[k].y = b[k - 1].y;
      ++k;
    } else if (a[j].x < b[k].x) {
      sum = Stored(static_cast<long double>(sum) + a[j].y);
      ++count;
      ++j;
    } else if (a[j].x == b[k].x) {
      closeBound();
      ++j;
    } else {
      closeBound();
    }
  }
  return b;
}

}  // namespace tarvo::pairops
