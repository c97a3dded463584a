/*
 * Implements the in-memory side of a KVR. Points are copied in, appended or added one at a time,
 * and each of these paths caps the total at kMaxKVRPoints, dropping the excess without an error.
 * Axis texts and attributes can be copied from another KVR. Every method here that returns int
 * returns 0.
 */
#include "core/kvr.h"

#include <algorithm>

namespace tarvo {

TKVR::TKVR(std::string name, int32_t serial, std::string folder, std::string comment)
    : Serial(serial), Folder(std::move(folder)), Name(std::move(name)), Comment(std::move(comment)) {}

int TKVR::GetValues(TKVRValues& v) const {
  v.assign(points_.begin(), points_.end());
  return 0;
}

int TKVR::SetValues(const TKVRValues& v) { return SetValues(v.data(), v.size()); }

int TKVR::SetValues(const TKVRPoint* data, size_t n) {
  // Only the first kMaxKVRPoints are kept; for example, n = 150000 keeps 143999 points and drops
  // the last 6001.
  n = std::min<size_t>(n, kMaxKVRPoints);
  points_.assign(data, data + n);
  return 0;
}

int TKVR::AppendValues(const TKVRValues& v) { return AppendValues(v.data(), v.size()); }

int TKVR::AppendValues(const TKVRPoint* data, size_t n) {
  // This cannot underflow because every path here keeps the size at most kMaxKVRPoints. For
  // example, with 143000 points held, appending 2000 keeps only the first 999.
  const size_t room = kMaxKVRPoints - points_.size();
  points_.insert(points_.end(), data, data + std::min(n, room));
  return 0;
}

void TKVR::ClearValues() { points_.clear(); }

int TKVR::AddValue(const TKVRPoint& p) {
  // When the KVR is full, the point is ignored and the call still returns 0.
  if (points_.size() < static_cast<size_t>(kMaxKVRPoints)) points_.push_back(p);
  return 0;
}

int TKVR::AddXY(double x, double y) { return AddValue({x, y}); }

void TKVR::SetSingleValue(const TKVRPoint& p) { points_.assign(1, p); }

void TKVR::CopyAxisTexts(const TKVR& source) {
  XName = source.XName;
  XDim = source.XDim;
  XComment = source.XComment;
  YName = source.YName;
  YDim = source.YDim;
  YComment = source.YComment;
}

void TKVR::CopyAttributes(const TKVR& source) {
  // The copies go after any attributes already held, so the result can contain duplicate names.
  for (int i = 0; i < source.Attrs.Count(); ++i) {
    const TKVRAttr& attr = source.Attrs.Get(i);
    Attrs.Add(attr.Name, attr.AttrType, attr.Comment, attr.Value);
  }
}

void TKVR::SortByX() {
  // Same result as repeated exchange passes that swap only when strictly greater:
  // a stable ascending order.
  std::stable_sort(points_.begin(), points_.end(),
                   [](const TKVRPoint& a, const TKVRPoint& b) { return a.x < b.x; });
}

}  // namespace tarvo
