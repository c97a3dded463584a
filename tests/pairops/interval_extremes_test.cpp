// Minimum and maximum of KVR 1 per interval of KVR 0, against the literal rules.

#include <gtest/gtest.h>

#include <cmath>

#include "exports.h"
#include "naive_reference.h"
#include "random_points.h"
#include "working_list.h"

namespace tarvo::pairops::testing {
namespace {

TEST(PairopsIntervalExtremes, MinimPointsTakesLowestInsideOrInterpolatedEnd) {
  const TKVRValues q = {{0, 0}, {10, 0}};
  EXPECT_EQ(Call(EFMinimPoints, {{0, 5}, {4, 1}, {10, 5}}, q), (TKVRValues{{4, 1}}));
  const auto ends = Call(EFMinimPoints, {{0, 5}, {10, 3}}, q);
  ASSERT_TRUE(ends);
  ASSERT_EQ(ends->size(), 1u);
  EXPECT_EQ((*ends)[0].x, 10 - 1e-7);
  EXPECT_DOUBLE_EQ((*ends)[0].y, 3.00000002);
}

TEST(PairopsIntervalExtremes, MinimPointsTiesKeepEarlierCandidate) {
  // Flat KVR 1: both ends equal, the left one stays; equal inner points do not replace it.
  const auto flat = Call(EFMinimPoints, {{0, 2}, {5, 2}, {10, 2}}, {{0, 0}, {10, 0}});
  ASSERT_TRUE(flat);
  EXPECT_EQ((*flat)[0], (TKVRPoint{1e-7, 2}));
  // Two equal inner minima: the lower index wins.
  EXPECT_EQ(Call(EFMinimPoints, {{0, 5}, {3, 1}, {6, 1}, {10, 5}}, {{0, 0}, {10, 0}}), (TKVRValues{{3, 1}}));
}

TEST(PairopsIntervalExtremes, MinimPointsShapes) {
  EXPECT_EQ(Call(EFMinimPoints, {{0, 1}}, {{0, 0}}), TKVRValues{});
  // Empty KVR 1 counts as the constant 1.
  EXPECT_EQ(Call(EFMinimPoints, {}, {{0, 0}, {10, 0}}), (TKVRValues{{1e-7, 1}}));
  // An infinite X makes the interval ends invalid.
  EXPECT_EQ(Call(EFMinimPoints, {{0, 0}}, {{0, 0}, {HUGE_VAL, 0}}), std::nullopt);
}

TEST(PairopsIntervalExtremes, MaximPointsBinsBoundsInclusive) {
  EXPECT_EQ(Call(EFMaximPoints, {{-5, 7}, {5, 1}, {10, 2}, {15, 3}}, {{0, 0}, {10, 0}, {20, 0}}),
            (TKVRValues{{0, 7}, {10, 2}, {20, 3}}));
  // A bin whose points are all at or below -1,000,000 reports -1,000,000; empty bins nothing.
  EXPECT_EQ(Call(EFMaximPoints, {{0, -5e6}, {1, -2e6}}, {{0, 0}, {1, 0}, {5, 0}, {6, 0}}),
            (TKVRValues{{0, -1e6}, {1, -1e6}, {5, -1e6}}));
}

TEST(PairopsIntervalExtremes, MaximPointsWithoutBinsHasNoPoints) {
  EXPECT_EQ(Call(EFMaximPoints, {{0, 1}}, {{0, 0}}), TKVRValues{});
  EXPECT_EQ(Call(EFMaximPoints, {{0, 1}}, {}), TKVRValues{});
  EXPECT_EQ(Call(EFMaximPoints, {}, {{0, 0}, {1, 0}}), TKVRValues{});
}

// Both functions against the literal rules on random and adversarial inputs; sizes up
// to 300 make unsorted bounds cover enough points to take the sparse-table path.
TEST(PairopsIntervalExtremes, FastPathsMatchNaiveRules) {
  for (unsigned seed = 0; seed < 700; ++seed) {
    PointMaker maker(seed);
    const Shape s1 = kAllShapes[seed % std::size(kAllShapes)];
    const Shape s0 = kAllShapes[(seed / 7) % std::size(kAllShapes)];
    const TKVRValues kvr1 = maker.Make(s1, maker.Count(300));
    const TKVRValues kvr0 = maker.Make(s0, maker.Count(300));
    const std::string context = "seed " + std::to_string(seed) + " " + ShapeName(s1) + "/" + ShapeName(s0);

    const auto minimum = naive::MinimPoints(kvr1, kvr0);
    const auto actualMinimum = Call(EFMinimPoints, kvr1, kvr0);
    ASSERT_EQ(minimum.has_value(), actualMinimum.has_value()) << context;
    if (minimum) {
      EXPECT_TRUE(SameBits(*minimum, *actualMinimum)) << "minimum, " << context;
    }
    const auto actualMaximum = Call(EFMaximPoints, kvr1, kvr0);
    ASSERT_TRUE(actualMaximum) << context;
    EXPECT_TRUE(SameBits(naive::MaximPoints(kvr1, kvr0), *actualMaximum)) << "maximum, " << context;
  }
}

}  // namespace
}  // namespace tarvo::pairops::testing
