// Selections, unions and classification of points.

#include <gtest/gtest.h>

#include <optional>

#include "exports.h"
#include "naive_reference.h"
#include "random_points.h"
#include "working_list.h"

namespace tarvo::pairops::testing {
namespace {

// Y is X + 10, so the Y of each kept point shows where it came from.
const TKVRValues kFivePoints = {{0, 10}, {1, 11}, {2, 12}, {3, 13}, {4, 14}};

TEST(PairopsPointSets, VyrezkaKeepsKvr1PointsWithinStoredFirstAndLastX) {
  // Only KVR 0's first and last X (1 and 3) act as bounds; the 9 between them is ignored.
  EXPECT_EQ(Call(EFVyrezka, kFivePoints, {{1, 0}, {9, 0}, {3, 0}}), (TKVRValues{{1, 11}, {2, 12}, {3, 13}}));
  // Descending bounds: 5 <= x <= 1 holds for no point.
  EXPECT_EQ(Call(EFVyrezka, kFivePoints, {{5, 0}, {1, 0}}), TKVRValues{});
  // An empty KVR 0 gives no bounds, and the result is empty without a fault.
  EXPECT_EQ(Call(EFVyrezka, kFivePoints, {}), TKVRValues{});
  // Kept points stay in KVR 1's order, even when that order is unsorted.
  EXPECT_EQ(Call(EFVyrezka, {{1, 2}, {0, 1}}, {{0, 0}, {1, 0}}), (TKVRValues{{1, 2}, {0, 1}}));
}

TEST(PairopsPointSets, VyrezkaXMatchesTenfoldTruncatedX) {
  struct Case {
    double x0, x1;
    bool match;
  };
  const Case cases[] = {
      {1.28125, 1.25, true},     // both 12
      {-0.0625, 0.0625, true},   // both 0 (truncation towards zero)
      {1.25, 1.2, false},        // 1.2 is stored below 1.2: 11
      {-1.25, -1.2, false},      // -12 and -11
      {3.0, 3.0999, true},
  };
  for (const Case& c : cases) {
    // On a match the result takes KVR 0's X and KVR 1's Y, 7.
    const auto result = Call(EFVyrezkaX, {{c.x1, 7}}, {{c.x0, 0}});
    ASSERT_TRUE(result) << c.x0;
    const TKVRValues expected = c.match ? TKVRValues{{c.x0, 7}} : TKVRValues{};
    EXPECT_EQ(*result, expected) << c.x0 << " vs " << c.x1;
  }
}

TEST(PairopsPointSets, VyrezkaXTakesFirstMatchInKvr1Order) {
  // Keys: 2.0 is 20 and matches 2.05 first, giving Y 1. 1.0 is 10 and matches 1.01, giving 2. 5.0
  // matches nothing and is dropped. 2.01 is 20 and again meets 2.05 first, giving 1.
  EXPECT_EQ(Call(EFVyrezkaX, {{2.05, 1}, {1.01, 2}, {2.0, 3}}, {{2.0, 0}, {1.0, 0}, {5.0, 0}, {2.01, 0}}),
            (TKVRValues{{2.0, 1}, {1.0, 2}, {2.01, 1}}));
}

TEST(PairopsPointSets, VyrezkaXFaultsWhereTheScanMeetsAHugeX) {
  // The match at index 0 is found before the huge X is reached: no fault.
  EXPECT_EQ(Call(EFVyrezkaX, {{1, 5}, {1e19, 6}}, {{1, 0}}), (TKVRValues{{1, 5}}));
  // Without a match the scan reaches it.
  TKVRList list("");
  Push(list, {{1, 5}, {1e19, 6}});
  Push(list, {{2, 0}});
  // Key 20 matches neither 10 nor anything else, so the scan reaches 1e19, whose tenfold value
  // does not fit in 64 bits. The result KVR is already pushed and stays empty.
  EXPECT_EQ(EFVyrezkaX(&list), 1);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Get(0).Count(), 0);
}

TEST(PairopsPointSets, VyrezkaXMatchesNaiveScan) {
  for (unsigned seed = 0; seed < 500; ++seed) {
    PointMaker maker(seed);
    const Shape s1 = kAllShapes[seed % std::size(kAllShapes)];
    const Shape s0 = kAllShapes[(seed / 7) % std::size(kAllShapes)];
    const TKVRValues kvr1 = maker.Make(s1, maker.Count(200));
    const TKVRValues kvr0 = maker.Make(s0, maker.Count(200));
    const auto expected = naive::VyrezkaX(kvr1, kvr0);
    const auto actual = Call(EFVyrezkaX, kvr1, kvr0, 3);
    ASSERT_EQ(expected.has_value(), actual.has_value()) << "seed " << seed;
    if (expected) {
      EXPECT_TRUE(SameBits(*expected, *actual)) << "seed " << seed << " " << ShapeName(s1) << "/" << ShapeName(s0);
    }
  }
}

TEST(PairopsPointSets, SummPointsMergesByXWithKvr1WinningCoincidences) {
  // 1 + 1e-9 and 1 count as the same X here: KVR 1's point is kept and KVR 0's (1, 1) is dropped.
  EXPECT_EQ(Call(EFSummPoints, {{1 + 1e-9, 10}, {2, 20}}, {{1, 1}, {3, 3}}),
            (TKVRValues{{1 + 1e-9, 10}, {2, 20}, {3, 3}}));
  // Points with distinct X from both operands interleave in ascending X.
  EXPECT_EQ(Call(EFSummPoints, {{0, 1}, {5, 2}}, {{1, 3}, {2, 4}, {9, 5}}),
            (TKVRValues{{0, 1}, {1, 3}, {2, 4}, {5, 2}, {9, 5}}));
  EXPECT_EQ(Call(EFSummPoints, kFivePoints, {}), kFivePoints);
}

TEST(PairopsPointSets, SummPointsWithEmptyKvr1LeavesEmptyResultAndGivesOne) {
  TKVRList list("");
  Push(list, {});
  Push(list, {{1, 1}});
  // The result KVR is pushed before the empty KVR 1 is detected, so 1 comes back with an empty
  // result left on the list.
  EXPECT_EQ(EFSummPoints(&list), 1);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Get(0).Comment, "EFSummPoints");
  EXPECT_EQ(list.Get(0).Count(), 0);
}

TEST(PairopsPointSets, ClassesReplacesYByClassValue) {
  const TKVRValues bounds = {{0, 100}, {10, 200}, {20, 300}};
  // Tracing with bounds 0, 10, 20: 0 gives 100, 10 gives 200, 9.5 gives 100 and 15 gives 200. 20
  // equals the last bound and -1 lies below the first, so both give 0.
  EXPECT_EQ(Call(EFClasses, OnIndexGrid({0, 10, 20, -1, 9.5, 15}), bounds),
            OnIndexGrid({100, 200, 0, 0, 100, 200}));
  // A single bound forms no range, so every Y becomes 0.
  EXPECT_EQ(Call(EFClasses, OnIndexGrid({0, 5}), {{0, 100}}), OnIndexGrid({0, 0}));
}

TEST(PairopsPointSets, ClassesMatchesNaiveScan) {
  for (unsigned seed = 0; seed < 500; ++seed) {
    PointMaker maker(seed);
    const Shape s1 = kAllShapes[seed % std::size(kAllShapes)];
    const Shape s0 = kAllShapes[(seed / 7) % std::size(kAllShapes)];
    TKVRValues kvr1 = maker.Make(s1, maker.Count(200));
    const TKVRValues kvr0 = maker.Make(s0, maker.Count(200));
    // Classify values from the bounds' own range, bounds themselves included.
    if (!kvr0.empty()) {
      // Each Y is a bound's X plus 0, 0.25 or 0.5, so many values fall exactly on a bound.
      for (size_t i = 0; i < kvr1.size(); ++i) kvr1[i].y = kvr0[i % kvr0.size()].x + (i % 3) * 0.25;
    }
    const auto actual = Call(EFClasses, kvr1, kvr0);
    ASSERT_TRUE(actual) << "seed " << seed;
    EXPECT_TRUE(SameBits(naive::Classes(kvr1, kvr0), *actual)) << "seed " << seed;
  }
}

}  // namespace
}  // namespace tarvo::pairops::testing
