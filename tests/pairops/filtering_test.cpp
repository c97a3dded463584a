// Weighted filter and inverse Fourier synthesis.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "exports.h"
#include "naive_reference.h"
#include "working_list.h"

namespace tarvo::pairops::testing {
namespace {

TEST(PairopsFiltering, FiltrWithUnitWeightReturnsKvr1) {
  const TKVRValues kvr1 = {{0, 4}, {1, -8}, {3, 4.5}};
  EXPECT_EQ(Call(EFFiltr, kvr1, {{99, 1}}), kvr1);
}

TEST(PairopsFiltering, FiltrCentresWindowAndRepeatsEdges) {
  EXPECT_EQ(Call(EFFiltr, OnIndexGrid({4, 8, 4}), OnIndexGrid({0.25, 0.5, 0.25})), OnIndexGrid({5, 6, 5}));
  // Two weights: the window starts one point back (floor(2 / 2) = 1).
  EXPECT_EQ(Call(EFFiltr, OnIndexGrid({1, 2, 3}), OnIndexGrid({1, 0})), OnIndexGrid({1, 1, 2}));
  // No weights: every sum is empty.
  EXPECT_EQ(Call(EFFiltr, OnIndexGrid({1, 2}), {}), OnIndexGrid({0, 0}));
}

TEST(PairopsFiltering, FiltrRoundsAfterEachStep) {
  // 1e16 + 1 rounds back to 1e16 at each step; an exact sum would give 1e16 + 2.
  const auto result = Call(EFFiltr, OnIndexGrid({1e16, 1, 1}), OnIndexGrid({1, 1, 1}));
  ASSERT_TRUE(result);
  EXPECT_EQ((*result)[1].y, 1e16);
}

TEST(PairopsFiltering, FiltrMatchesPointByPointSums) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> value(-100, 100);
  for (size_t n = 0; n < 14; ++n) {
    for (size_t k : {1u, 2u, 5u, 6u, 17u}) {
      TKVRValues kvr1, kvr0;
      for (size_t i = 0; i < n; ++i) kvr1.push_back({static_cast<double>(i), value(rng)});
      for (size_t j = 0; j < k; ++j) kvr0.push_back({0, value(rng)});
      const auto actual = Call(EFFiltr, kvr1, kvr0);
      ASSERT_TRUE(actual);
      EXPECT_TRUE(SameBits(*naive::Filtr(kvr1, kvr0), *actual)) << n << " points, " << k << " weights";
    }
  }
}

TEST(PairopsFiltering, FiltrOverflowFaults) {
  EXPECT_EQ(Call(EFFiltr, OnIndexGrid({1e300, 1e300}), OnIndexGrid({1e300})), std::nullopt);
}

TEST(PairopsFiltering, FurieOBRConstantTerm) {
  const auto result = Call(EFFurieOBR, {{5, 2}}, {{9, 0}});
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, (TKVRValues{{-M_PI, 1}, {0, 1}}));
  // Without phases there are no terms, only Y1[0] / 2 on 2 * N1 points.
  EXPECT_EQ(Call(EFFurieOBR, {{0, 3}, {1, 8}}, {}), (TKVRValues{{-M_PI, 1.5}, {-M_PI / 2, 1.5}, {0, 1.5}, {M_PI / 2, 1.5}}));
  // More phases than amplitudes: N follows the longer KVR, the terms the shorter.
  const auto longPhases = Call(EFFurieOBR, {{0, 4}}, OnIndexGrid({0, 1, 2}));
  ASSERT_TRUE(longPhases);
  ASSERT_EQ(longPhases->size(), 6u);
  for (const TKVRPoint& p : *longPhases) EXPECT_EQ(p.y, 2);
}

TEST(PairopsFiltering, FurieOBRSumsSineTerms) {
  // One term of amplitude 1 and phase 0: y = sin(x) on x = -pi, -pi/2, 0, pi/2.
  const auto result = Call(EFFurieOBR, OnIndexGrid({0, 1}), OnIndexGrid({0, 0}));
  ASSERT_TRUE(result);
  ASSERT_EQ(result->size(), 4u);
  EXPECT_NEAR((*result)[0].y, 0, 1e-15);
  EXPECT_EQ((*result)[1].y, -1);
  EXPECT_EQ((*result)[2].y, 0);
  EXPECT_EQ((*result)[3].y, 1);
  // A phase shift of pi/2 turns it into cos(x); the phase Y0[0] is never used.
  const auto shifted = Call(EFFurieOBR, OnIndexGrid({0, 1}), OnIndexGrid({std::nan(""), M_PI / 2}));
  ASSERT_TRUE(shifted);
  EXPECT_EQ((*shifted)[0].y, -1);
  EXPECT_EQ((*shifted)[2].y, 1);
}

TEST(PairopsFiltering, FurieOBRSineOfHugeArgumentIsZero) {
  const auto result = Call(EFFurieOBR, OnIndexGrid({0, 1}), OnIndexGrid({0, 1e19}));
  ASSERT_TRUE(result);
  for (const TKVRPoint& p : *result) EXPECT_EQ(p.y, 0);
}

TEST(PairopsFiltering, FurieOBRFailuresAndEmptyOperands) {
  EXPECT_EQ(Call(EFFurieOBR, {}, {{0, 1}}), std::nullopt);
  EXPECT_EQ(Call(EFFurieOBR, {}, {}), TKVRValues{});
}

// Sizes on both sides of the work at which the points are shared out over threads.
TEST(PairopsFiltering, FurieOBRMatchesPointByPointSynthesis) {
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> value(-3, 3);
  const std::pair<size_t, size_t> sizes[] = {{1, 0}, {2, 7}, {9, 4}, {300, 500}, {420, 400}};
  for (const auto& [n1, n0] : sizes) {
    TKVRValues kvr1, kvr0;
    for (size_t i = 0; i < n1; ++i) kvr1.push_back({0, value(rng)});
    for (size_t j = 0; j < n0; ++j) kvr0.push_back({0, value(rng)});
    const auto actual = Call(EFFurieOBR, kvr1, kvr0);
    ASSERT_TRUE(actual) << n1 << "/" << n0;
    EXPECT_TRUE(SameBits(*naive::FurieOBR(kvr1, kvr0), *actual)) << n1 << "/" << n0;
    // An overflow in any one point fails the whole call: Y1[0] / 2 plus the first term
    // passes the double range wherever its sine exceeds 0.55, at some point of every grid.
    kvr1.resize(std::max<size_t>(n1, 2), {0, 0});
    kvr0.resize(std::max<size_t>(n0, 2), {0, 0});
    kvr1[0].y = kvr1[1].y = 1.7e308;
    EXPECT_EQ(Call(EFFurieOBR, kvr1, kvr0), std::nullopt) << n1 << "/" << n0;
  }
}

TEST(PairopsFiltering, FurieOBRComputesOnlyKeptPoints) {
  // N = 2 * 72,000 = 144,000 points; a KVR keeps 143,999 of them.
  const auto result = Call(EFFurieOBR, TKVRValues(72000, {0, 2}), {});
  ASSERT_TRUE(result);
  ASSERT_EQ(result->size(), static_cast<size_t>(kMaxKVRPoints));
  EXPECT_EQ(result->back().x, static_cast<double>(143998 * (2 * 3.141592653589793238462643383279502884L) / 144000 -
                                                  3.141592653589793238462643383279502884L));
}

}  // namespace
}  // namespace tarvo::pairops::testing
