#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/kvr_editing.h"

namespace tarvo {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(KVREditing, ZoomRowRange) {
  const TKVRValues p = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}};
  struct Case { double left, right; int first, last; };
  const Case cases[] = {
      {1.5, 3.5, 2, 3},   // B: first X > left; E: last X <= right
      {1, 3, 2, 3},       // a point on the left edge is not taken, on the right one it is
      {-5, 99, 0, 5},
      {9, 12, 5, 5},      // nothing beyond left: B is the last point
      {-3, -1, 0, 0},     // the first point is already beyond right: E is 0
      {2.2, 2.8, 3, 2},   // no point inside: B > E, nothing selected
  };
  for (const Case& c : cases) {
    const TRowRange r = ZoomRowRange(p.data(), static_cast<int>(p.size()), c.left, c.right);
    EXPECT_EQ(r.First, c.first) << c.left << ".." << c.right;
    EXPECT_EQ(r.Last, c.last) << c.left << ".." << c.right;
  }
  EXPECT_TRUE(ZoomRowRange(nullptr, 0, 0, 1).Empty());
}

TEST(KVREditing, NearestPointSortedAndUnsorted) {
  const TKVRValues sorted = {{0, 0}, {1, 0}, {kNaN, 0}, {3, kNaN}, {4, 0}, {4, 1}, {6, 0}};
  const TKVRValues unsorted = {{5, 0}, {1, 0}, {3, 0}, {kNaN, 0}};
  struct Case { const TKVRValues* p; double x; int index; };
  const Case cases[] = {
      {&sorted, -9, 0}, {&sorted, 0.4, 0}, {&sorted, 0.5, 0}, {&sorted, 2.4, 1},
      {&sorted, 3.2, 4}, {&sorted, 4, 4}, {&sorted, 5.5, 6}, {&sorted, 99, 6},
      {&unsorted, 2.1, 2}, {&unsorted, 99, 0}, {&unsorted, 0, 1},
  };
  for (const Case& c : cases) {
    const int n = static_cast<int>(c.p->size());
    const bool isSorted = c.p == &sorted;
    EXPECT_EQ(isSorted, XNeverDecreases(c.p->data(), n));
    EXPECT_EQ(NearestPointIndex(c.p->data(), n, c.x, isSorted), c.index) << c.x;
    EXPECT_EQ(NearestPointIndex(c.p->data(), n, c.x, false), c.index) << "scan " << c.x;
  }
  const TKVRValues none = {{kNaN, 1}};
  EXPECT_EQ(NearestPointIndex(none.data(), 1, 0, true), -1);
  EXPECT_EQ(NearestPointIndex(nullptr, 0, 0, true), -1);
}

TEST(KVREditing, DeleteIndicesKeepsTheOthersInOrder) {
  std::vector<int> v = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  DeleteIndices(v, {7, 2, 3, 3, 42});
  EXPECT_EQ(v, (std::vector<int>{0, 1, 4, 5, 6, 8, 9}));
  EXPECT_EQ(NewAttributeName(3), "Attribute 3");
  EXPECT_EQ(NewPoint(TKVRValues(10)), (TKVRPoint{10, 0}));
}

}  // namespace
}  // namespace tarvo
