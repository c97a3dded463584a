/*
 * Unit tests of a single TKVR. They check the cap of kMaxKVRPoints points and how each way of
 * adding points stops at it, copying values in and out, stable sorting by x, and the defaults of a
 * new KVR together with its case-sensitive attribute list. Ramp builds n points whose x counts up
 * from start and whose y counts down from 0.
 */
#include <gtest/gtest.h>

#include "core/errors.h"
#include "core/kvr.h"

namespace tarvo {
namespace {

TKVRValues Ramp(size_t n, double start = 0) {
  TKVRValues v(n);
  for (size_t i = 0; i < n; ++i) v[i] = {start + static_cast<double>(i), -static_cast<double>(i)};
  return v;
}

TEST(TKVR, PointsStopAtTheCapSilently) {
  TKVR k("k", 1, "", "");
  // Given more points than the cap, SetValues keeps the first kMaxKVRPoints, returns 0 and throws
  // nothing.
  EXPECT_EQ(k.SetValues(Ramp(200000)), 0);
  ASSERT_EQ(k.Count(), kMaxKVRPoints);
  EXPECT_EQ(k.Point(kMaxKVRPoints - 1).x, kMaxKVRPoints - 1);

  // Once the list is full, single additions are dropped and the last point keeps its value.
  EXPECT_EQ(k.AddValue({-1, -1}), 0);
  EXPECT_EQ(k.AddXY(-1, -1), 0);
  EXPECT_EQ(k.Count(), kMaxKVRPoints);
  EXPECT_EQ(k.Point(kMaxKVRPoints - 1).x, kMaxKVRPoints - 1);

  // Point 143995 receives the first appended x of 1e6, and the last point holds 1e6+3, so the cap
  // is 143999 and the other six values are dropped.
  k.SetValues(Ramp(143995));
  EXPECT_EQ(k.AppendValues(Ramp(10, 1e6)), 0);
  ASSERT_EQ(k.Count(), kMaxKVRPoints);
  EXPECT_EQ(k.Point(143995).x, 1e6);
  EXPECT_EQ(k.Point(kMaxKVRPoints - 1).x, 1e6 + 3);  // 4 of the 10 fit
}

TEST(TKVR, CopyInAndOut) {
  TKVR k("k", 1, "", "");
  TKVRValues out{{1, 1}};
  // GetValues replaces the contents of the output rather than appending to it, so the stale point
  // is gone.
  k.GetValues(out);
  EXPECT_TRUE(out.empty());

  k.SetValues(Ramp(500));
  k.GetValues(out);
  EXPECT_EQ(out, Ramp(500));
  // SetSingleValue drops all 500 points and keeps only the one given.
  k.SetSingleValue({7, 8});
  ASSERT_EQ(k.Count(), 1);
  EXPECT_EQ(k.Point(0), (TKVRPoint{7, 8}));

  // Setting or appending an empty vector is accepted and leaves the count consistent.
  k.SetValues(TKVRValues{});
  EXPECT_EQ(k.Count(), 0);
  k.AppendValues(Ramp(3));
  k.AppendValues(TKVRValues{});
  k.ClearValues();
  EXPECT_EQ(k.Count(), 0);
}

TEST(TKVR, SortByXIsStableAndAscending) {
  TKVR k("k", 1, "", "");
  // Two points share x=2; the stable sort keeps y=1 ahead of y=3, as they were given.
  k.SetValues({{2, 1}, {1, 2}, {2, 3}});
  k.SortByX();
  TKVRValues out;
  k.GetValues(out);
  EXPECT_EQ(out, (TKVRValues{{1, 2}, {2, 1}, {2, 3}}));

  k.SetValues({{3, 0}, {-1, 1}, {3, 2}, {0, 3}, {-1, 4}});
  k.SortByX();
  k.GetValues(out);
  EXPECT_EQ(out, (TKVRValues{{-1, 1}, {-1, 4}, {0, 3}, {3, 0}, {3, 2}}));
}

TEST(TKVR, NewKVRDefaultsAndCaseSensitiveAttributeLookup) {
  TKVR k("name", 3, "", "comment");
  EXPECT_EQ(k.XName, "X");
  EXPECT_EQ(k.YName, "Y");
  EXPECT_TRUE(k.XDim.empty() && k.YDim.empty() && k.XComment.empty() && k.YComment.empty());
  EXPECT_EQ(k.RelType, 0);
  EXPECT_EQ(k.Attrs.Count(), 0);
  EXPECT_EQ(k.Count(), 0);
  EXPECT_FALSE(k.Marked());

  // Add does not reject a duplicate name. Find returns the first Depth added, and once index 0 is
  // deleted it reaches the second.
  k.Attrs.Add("Depth", atReal, "", TVariant::Double(1));
  k.Attrs.Add("Depth", atInteger, "second", TVariant::Int32(2));
  EXPECT_EQ(k.Attrs.Find("Depth")->Value, TVariant::Double(1));
  EXPECT_EQ(k.Attrs.Find("depth"), nullptr);

  // With two attributes, index 2 is already past the end.
  EXPECT_THROW(k.Attrs.Get(2), ListIndexError);
  EXPECT_THROW(k.Attrs.Delete(-1), ListIndexError);
  k.Attrs.Delete(0);
  EXPECT_EQ(k.Attrs.Find("Depth")->Comment, "second");
}

}  // namespace
}  // namespace tarvo
