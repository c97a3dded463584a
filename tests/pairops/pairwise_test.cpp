// Pair-wise arithmetic on KVR 1's grid and the table interpolation behind it.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "exports.h"
#include "modules/pairops/frame.h"
#include "modules/pairops/pairwise.h"
#include "naive_reference.h"
#include "random_points.h"
#include "working_list.h"

namespace tarvo::pairops::testing {
namespace {

const TKVRValues kThreeOnes = {{-5, 1}, {5, 1}, {15, 1}};

TEST(PairopsPairwise, SummInterpolatesOnKvr1GridWithoutExtrapolation) {
  EXPECT_EQ(Call(EFSumm, kThreeOnes, {{0, 0}, {10, 10}}), (TKVRValues{{-5, 1}, {5, 6}, {15, 11}}));
}

TEST(PairopsPairwise, EmptyKvr0CountsAsOneAndSinglePointAsConstant) {
  EXPECT_EQ(Call(EFSumm, kThreeOnes, {}), (TKVRValues{{-5, 2}, {5, 2}, {15, 2}}));
  EXPECT_EQ(Call(EFMultiply, {{1, 3}, {2, -4}}, {}), (TKVRValues{{1, 3}, {2, -4}}));
  EXPECT_EQ(Call(EFPower, {{1, 3}, {2, -4}}, {}), (TKVRValues{{1, 3}, {2, -4}}));
  EXPECT_EQ(Call(EFMovePoints, {{1, 3}, {2, -4}}, {}), (TKVRValues{{2, 3}, {3, -4}}));
  EXPECT_EQ(Call(EFMultiply, kThreeOnes, {{100, 7}}), (TKVRValues{{-5, 7}, {5, 7}, {15, 7}}));
  EXPECT_EQ(Call(EFMovePoints, kThreeOnes, {{100, 0.5}}), (TKVRValues{{-4.5, 1}, {5.5, 1}, {15.5, 1}}));
}

TEST(PairopsPairwise, EveryFunctionReadsKvr0InsideACell) {
  // KVR 0 = {(0, 1), (2, 3)} is 2 at x = 1, the middle of its only cell.
  const TKVRValues kvr0 = {{0, 1}, {2, 3}};
  struct Case {
    const char* name;
    int32_t (*function)(TKVRList*);
    TKVRValues expected;
  };
  const Case cases[] = {
      {"EFSumm", EFSumm, {{1, 5}}},
      {"EFMultiply", EFMultiply, {{1, 6}}},
      {"EFPower", EFPower, {{1, 9}}},
      {"EFMovePoints", EFMovePoints, {{3, 3}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Call(c.function, {{1, 3}}, kvr0), c.expected) << c.name;
}

TEST(PairopsPairwise, ExtendedIntermediateIsRoundedOnceWhenStored) {
  // Operands whose exact result lies so close to a midpoint between two doubles that
  // rounding first to the extended format and then to double gives the neighbour of the
  // directly rounded double: the stored value shows which arithmetic ran.
  struct Case {
    const char* name;
    int32_t (*function)(TKVRList*);
    TKVRValues kvr1, kvr0;
    double extended;  // rounded via the extended format
    double direct;    // rounded straight to double
  };
  const Case cases[] = {
      {"EFSumm", EFSumm, {{0, 1}}, {{0, 0x1p-53 + 0x1p-80}}, 1.0, 0x1.0000000000001p+0},
      {"EFMultiply", EFMultiply, {{0, 30331709537}}, {{0, 362015798.32910156}}, 0x1.30c58eb9882eep+63,
       0x1.30c58eb9882edp+63},
      {"EFDiv", EFDiv, {{0, 321464551.00390625}}, {{0, 874002320275}}, 0x1.53da0c3ff45dep+11,
       0x1.53da0c3ff45ddp+11},
  };
  for (const Case& c : cases) {
    const auto result = Call(c.function, c.kvr1, c.kvr0);
    ASSERT_TRUE(result && result->size() == 1) << c.name;
    EXPECT_EQ((*result)[0].y, c.extended) << c.name << " (direct double arithmetic gives " << c.direct << ")";
  }
}

TEST(PairopsPairwise, EmptyKvr1GivesEmptyResult) {
  for (auto f : {EFSumm, EFMultiply, EFPower, EFMovePoints}) EXPECT_EQ(Call(f, {}, {{0, 1}}), TKVRValues{});
}

TEST(PairopsPairwise, InterpolationTakesFirstKAboveXOnUnsortedTable) {
  // X of KVR 0 not sorted: for x = 7 the first X above it is 10 (index 1), so the cell
  // (0, 0)-(10, 10) is used; for x = 15 it is 20 (index 3), with the cell from (5, 50).
  const TKVRValues table = {{0, 0}, {10, 10}, {5, 50}, {20, 20}};
  EXPECT_EQ(Call(EFSumm, {{7, 0}, {15, 0}, {-1, 0}, {25, 0}}, table),
            (TKVRValues{{7, 7}, {15, 30}, {-1, 0}, {25, 20}}));
  // Duplicate X: the first X strictly above 5 is the last 5's successor.
  EXPECT_EQ(Call(EFSumm, {{5, 0}, {7.5, 0}}, {{0, 0}, {5, 1}, {5, 3}, {10, 4}}),
            (TKVRValues{{5, 3}, {7.5, 3.5}}));
}

TEST(PairopsPairwise, InterpolationMatchesFirstKRuleOnRandomTables) {
  for (unsigned seed = 0; seed < 400; ++seed) {
    PointMaker maker(seed);
    const Shape tableShape = kAllShapes[seed % std::size(kAllShapes)];
    const Shape queryShape = kAllShapes[(seed / 7) % std::size(kAllShapes)];
    const TKVRValues kvr0 = maker.Make(tableShape, maker.Count(60));
    const TKVRValues kvr1 = maker.Make(queryShape, maker.Count(60));
    std::optional<TKVRValues> expected = TKVRValues{};
    for (const TKVRPoint& p : kvr1) {
      const double y = static_cast<double>(naive::Interp(kvr0, p.x) + p.y);
      if (!std::isfinite(y)) {
        expected.reset();
        break;
      }
      expected->push_back({p.x, y});
    }
    const auto actual = Call(EFSumm, kvr1, kvr0);
    ASSERT_EQ(expected.has_value(), actual.has_value())
        << "seed " << seed << " " << ShapeName(tableShape) << "/" << ShapeName(queryShape);
    if (expected) {
      EXPECT_TRUE(SameBits(*expected, *actual)) << "seed " << seed;
    }
  }
}

TEST(PairopsPairwise, PowerRules) {
  struct Case {
    long double base, exponent;
    std::optional<long double> expected;  // nullopt: arithmetic fault
  };
  const Case cases[] = {
      {-8, 3, -512},        {-8, 1.0L / 3, std::nullopt},
      {5, 0, 1},            {0, 0, 1},
      {0, 2, 0},            {0, 0.5, 0},
      {0, -1, std::nullopt}, {0, -0.5, std::nullopt},
      {2, -2, 0.25},        {-2, -3, -0.125},
      {1.5, 2, 2.25},       {-2, 0.5, std::nullopt},
      {10, 5000, std::nullopt},  // beyond even the extended range
      {10, -5000, std::nullopt},
      {1, 3e9, 1},          // too large for the integer path: exp(3e9 * ln 1)
      {4, 0.5, 2},          // exp(0.5 * ln 4)
      {0.25, 1.5, 0.125},
  };
  for (const Case& c : cases) {
    if (!c.expected) {
      EXPECT_THROW(Power(c.base, c.exponent), ArithmeticFault) << c.base << " ** " << c.exponent;
      continue;
    }
    EXPECT_EQ(Power(c.base, c.exponent), *c.expected) << c.base << " ** " << c.exponent;
  }
}

TEST(PairopsPairwise, PowerTakesBaseFromKvr1AndExponentFromKvr0) {
  EXPECT_EQ(Call(EFPower, {{0, -8}, {1, 2}}, {{0, 3}}), (TKVRValues{{0, -512}, {1, 8}}));
  EXPECT_EQ(Call(EFPower, {{0, 2}, {2, 2}}, {{0, 1}, {2, 3}}), (TKVRValues{{0, 2}, {2, 8}}));
  EXPECT_EQ(Call(EFPower, {{0, -8}}, {{0, 1.0 / 3}}), std::nullopt);
  EXPECT_EQ(Call(EFPower, {{0, 1e200}}, {{0, 2}}), std::nullopt);  // overflows the double result
}

TEST(PairopsPairwise, DivDividesKvr0ByKvr1IndexByIndex) {
  EXPECT_EQ(Call(EFDiv, {{7, 3}, {8, 0}}, {{1, 6}, {2, 8}, {3, 9}}), (TKVRValues{{1, 2}, {2, 0}, {3, 9}}));
  EXPECT_EQ(Call(EFDiv, {{7, 2}, {8, 4}, {9, 5}}, {{1, 1}}), (TKVRValues{{1, 0.5}}));
  EXPECT_EQ(Call(EFDiv, {{0, 3}}, {}), TKVRValues{});
  EXPECT_EQ(Call(EFDiv, {}, {{1, 6}, {2, 8}}), (TKVRValues{{1, 6}, {2, 8}}));
  EXPECT_EQ(Call(EFDiv, {{0, -0.0}, {0, 0.5}}, {{1, 6}, {2, 8}}), (TKVRValues{{1, 0}, {2, 16}}));
  EXPECT_EQ(Call(EFDiv, {{0, 1e-300}}, {{0, 1e300}}), std::nullopt);
}

TEST(PairopsPairwise, OverflowFaults) {
  EXPECT_EQ(Call(EFSumm, {{0, 1e308}}, {{0, 1e308}}), std::nullopt);
  EXPECT_EQ(Call(EFMultiply, {{0, 1e200}}, {{0, -1e200}}), std::nullopt);
  EXPECT_EQ(Call(EFMovePoints, {{1e308, 0}}, {{0, 1e308}}), std::nullopt);
}

}  // namespace
}  // namespace tarvo::pairops::testing
