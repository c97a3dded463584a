#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "core/kvr.h"
#include "engine/kvrengine_global.h"

namespace tarvo {

// Rules of the KVR editor that do not depend on a window.

// The table rows an X range selects: B is the first point (from index 0) whose X is
// greater than left, the last point when there is none; E is the last point passed
// while walking from index 0 over points whose X is not greater than right (0 when
// the first point is already beyond). Rows B..E are selected when B <= E.
struct TRowRange {
  int First = 0;
  int Last = -1;
  bool Empty() const { return First > Last; }
};
KVRENGINE_EXPORT TRowRange ZoomRowRange(const TKVRPoint* points, int count, double left,
                                        double right);

// The index of the point whose X is nearest to x, skipping points with a non-finite X
// or Y; the first such point on a tie; -1 when there is none. A binary search when
// sortedX says X never decreases, else a scan.
KVRENGINE_EXPORT int NearestPointIndex(const TKVRPoint* points, int count, double x,
                                       bool sortedX);
// Whether the finite X of the points never decrease.
KVRENGINE_EXPORT bool XNeverDecreases(const TKVRPoint* points, int count);

// Removes the items at the given indices (any order, duplicates ignored); the others
// keep their order. Indices outside the vector are ignored.
template <typename T>
void DeleteIndices(std::vector<T>& items, std::vector<int> indices) {
  std::sort(indices.begin(), indices.end());
  size_t next = 0, kept = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    while (next < indices.size() && indices[next] < static_cast<int>(i)) ++next;
    if (next < indices.size() && indices[next] == static_cast<int>(i)) continue;
    if (kept != i) items[kept] = std::move(items[i]);
    ++kept;
  }
  items.resize(kept);
}

// The name an added attribute gets when the list then holds count attributes:
// "Attribute " followed by count.
KVRENGINE_EXPORT std::string NewAttributeName(int count);

// The point appended by "add point" to points: X its own index, Y zero.
inline TKVRPoint NewPoint(const TKVRValues& points) {
  return {static_cast<double>(points.size()), 0.0};
}

}  // namespace tarvo
