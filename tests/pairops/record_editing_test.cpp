// Joining, in-place editing, header/attribute/point recombination and interval means.

#include <gtest/gtest.h>

#include <limits>

#include "exports.h"
#include "working_list.h"

namespace tarvo::pairops::testing {
namespace {

TEST(PairopsRecordEditing, FillFromKvrReplacesYIndexByIndex) {
  // Y is copied from KVR 0 index by index and KVR 1's X is kept. Extra KVR 0 points are ignored,
  // and KVR 1 points past KVR 0's length keep their own Y.
  EXPECT_EQ(Call(EFFillFromKVR, {{0, 1}, {1, 1}, {2, 1}}, {{9, 5}, {9, 6}}), (TKVRValues{{0, 5}, {1, 6}, {2, 1}}));
  EXPECT_EQ(Call(EFFillFromKVR, {{0, 1}}, {{9, 5}, {9, 6}}), (TKVRValues{{0, 5}}));
}

TEST(PairopsRecordEditing, AppendJoinsAndCutsToCapacity) {
  // KVR 0's points follow KVR 1's in their own order, with no sorting.
  EXPECT_EQ(Call(EFAppend, {{0, 1}}, {{5, 2}, {1, 3}}), (TKVRValues{{0, 1}, {5, 2}, {1, 3}}));
  TKVRValues first(100000, {1, 1});
  TKVRValues second;
  for (int i = 0; i < 100000; ++i) second.push_back({2, static_cast<double>(i)});
  const auto joined = Call(EFAppend, first, second);
  ASSERT_TRUE(joined);
  ASSERT_EQ(joined->size(), static_cast<size_t>(kMaxKVRPoints));
  EXPECT_EQ((*joined)[99999], (TKVRPoint{1, 1}));
  // 100000 points come from the first operand, and the cut falls after index 43998 of the second,
  // so kMaxKVRPoints is 143999.
  EXPECT_EQ(joined->back(), (TKVRPoint{2, 43998}));
}

TEST(PairopsRecordEditing, AppendWCAppendsInPlace) {
  TKVRList list("");
  TKVR& kvr1 = Push(list, {{0, 1}});
  TKVR& kvr0 = Push(list, {{1, 2}, {2, 3}});
  // The points go into KVR 1 itself and no result is pushed: the count stays at 2 and KVR 0 is
  // unchanged.
  EXPECT_EQ(EFAppendWC(&list), 0);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(PointsOf(kvr1), (TKVRValues{{0, 1}, {1, 2}, {2, 3}}));
  EXPECT_EQ(PointsOf(kvr0), (TKVRValues{{1, 2}, {2, 3}}));

  TKVRList full("");
  TKVR& atCapacity = Push(full, TKVRValues(kMaxKVRPoints, {0, 0}));
  Push(full, {{1, 1}});
  // KVR 1 is already full, so KVR 0's point is dropped and the call still returns 0.
  EXPECT_EQ(EFAppendWC(&full), 0);
  EXPECT_EQ(atCapacity.Count(), kMaxKVRPoints);
  EXPECT_EQ(atCapacity.Point(kMaxKVRPoints - 1), (TKVRPoint{0, 0}));
}

TEST(PairopsRecordEditing, AppendWCWithEmptyKvr0IsANoOpEvenAlone) {
  TKVRList alone("");
  Push(alone, {});
  // Unlike the general rule that fewer than two KVRs give 1, an empty KVR 0 alone returns 0 here.
  EXPECT_EQ(EFAppendWC(&alone), 0);
  EXPECT_EQ(alone.Count(), 1);
}

TEST(PairopsRecordEditing, ChangeDataReplacesKvr1PointsUnlessKvr0IsEmpty) {
  TKVRList list("");
  TKVR& kvr1 = Push(list, {{0, 1}, {1, 1}});
  TKVR& kvr0 = Push(list, {{5, 5}});
  // KVR 1's points are replaced in place by KVR 0's points.
  EXPECT_EQ(EBChangeData(&list), 0);
  EXPECT_EQ(PointsOf(kvr1), (TKVRValues{{5, 5}}));
  // Once KVR 0 is emptied, a second call leaves KVR 1's points as they were.
  kvr0.ClearValues();
  EXPECT_EQ(EBChangeData(&list), 0);
  EXPECT_EQ(PointsOf(kvr1), (TKVRValues{{5, 5}}));
  EXPECT_EQ(list.Count(), 2);
}

// Every header text is prefixed with the tag, RelType is set to 7 and two attributes are added, so
// each field of a result shows which operand supplied it.
TKVR& PushDescribed(TKVRList& list, const std::string& tag, const TKVRValues& points) {
  TKVR& kvr = Push(list, points, tag + "-name");
  kvr.Comment = tag + "-comment";
  kvr.XName = tag + "-xname";
  kvr.XDim = tag + "-xdim";
  kvr.XComment = tag + "-xcomment";
  kvr.YName = tag + "-yname";
  kvr.YDim = tag + "-ydim";
  kvr.YComment = tag + "-ycomment";
  kvr.RelType = 7;
  kvr.Attrs.Add(tag + "-a", atInteger, tag + "-ac", TVariant::Int32(1));
  kvr.Attrs.Add(tag + "-b", atString, "", TVariant::String(tag));
  return kvr;
}

TEST(PairopsRecordEditing, ReplaceFunctionsCombineHeaderAttributesAndPoints) {
  struct Case {
    const char* name;
    int32_t (*function)(TKVRList*);
    const char *header, *attributes, *points;
  };
  // Each row names the operand that supplies the header, the attributes and the points.
  const Case cases[] = {
      {"EBReplaceHeader", EBReplaceHeader, "k0", "k1", "k1"},
      {"EBReplaceAttrib", EBReplaceAttrib, "k1", "k0", "k1"},
      {"EBReplaceData", EBReplaceData, "k1", "k1", "k0"},
  };
  const TKVRValues points1 = {{0, 1}, {1, 2}};
  const TKVRValues points0 = {{7, 7}};
  for (const Case& c : cases) {
    TKVRList list("");
    TKVR& kvr1 = PushDescribed(list, "k1", points1);
    TKVR& kvr0 = PushDescribed(list, "k0", points0);
    // KVR 0 is marked so the test can check that the result arrives unmarked.
    list.SetMarked(0, true);
    ASSERT_EQ(c.function(&list), 0) << c.name;
    ASSERT_EQ(list.Count(), 3) << c.name;
    const TKVR& r = list.Get(0);
    const std::string h = c.header;
    EXPECT_EQ(r.Name, h + "-name") << c.name;
    EXPECT_EQ(r.Comment, h + "-comment") << c.name;
    EXPECT_EQ(r.XName + r.XDim + r.XComment + r.YName + r.YDim + r.YComment,
              h + "-xname" + h + "-xdim" + h + "-xcomment" + h + "-yname" + h + "-ydim" + h + "-ycomment")
        << c.name;
    ASSERT_EQ(r.Attrs.Count(), 2) << c.name;
    const std::string a = c.attributes;
    EXPECT_EQ(r.Attrs.Get(0).Name, a + "-a") << c.name;
    EXPECT_EQ(r.Attrs.Get(0).AttrType, atInteger) << c.name;
    EXPECT_EQ(r.Attrs.Get(0).Comment, a + "-ac") << c.name;
    EXPECT_EQ(r.Attrs.Get(0).Value, TVariant::Int32(1)) << c.name;
    EXPECT_EQ(r.Attrs.Get(1).Value, TVariant::String(a)) << c.name;
    EXPECT_EQ(PointsOf(r), std::string(c.points) == "k0" ? points0 : points1) << c.name;
    // RelType comes back as 0 even though both operands carry 7.
    EXPECT_EQ(r.RelType, 0) << c.name;
    EXPECT_FALSE(r.Marked()) << c.name;
    EXPECT_EQ(&list.Get(1), &kvr0) << c.name;
    EXPECT_EQ(&list.Get(2), &kvr1) << c.name;
    // KVR 1 still holds both of its attributes after the call.
    EXPECT_EQ(kvr1.Attrs.Count(), 2) << c.name;
    EXPECT_EQ(PointsOf(kvr0), points0) << c.name;
    EXPECT_EQ(kvr0.Name, "k0-name") << c.name;
  }
}

// Y is 2X, so an interpolated Y is easy to check.
const TKVRValues kRamp = {{0, 0}, {1, 2}, {2, 4}, {3, 6}, {4, 8}};

TEST(PairopsRecordEditing, MidIntervAveragesUpToEachProjectedBound) {
  // Bounds are KVR 0's Y values, placed on an index grid. The first mean covers Y 0, 2 and the
  // value 3 projected at 1.5, giving 5/3. The next covers X 2 and 3, giving (4 + 6) / 2 = 5. The
  // bound 9 clamps to the last point, giving 8.
  const auto means = Call(EBMidInterv, kRamp, OnIndexGrid({1.5, 3, 9}));
  ASSERT_TRUE(means);
  EXPECT_EQ(*means, (TKVRValues{{1.5, 5.0 / 3}, {3, 5}, {4, 8}}));
  // Both bounds beyond KVR 1 land on its last point; the second repeats the first.
  EXPECT_EQ(Call(EBMidInterv, kRamp, OnIndexGrid({9, 12})), (TKVRValues{{4, 4}, {4, 4}}));
  // A bound before KVR 1 becomes its first point.
  EXPECT_EQ(Call(EBMidInterv, kRamp, OnIndexGrid({-3, 2})), (TKVRValues{{0, 0}, {2, 3}}));
}

// Faults leave the list unchanged; a NaN met by the bisection faults instead of
// narrowing a one-point range for ever.
TEST(PairopsRecordEditing, MidIntervFaults) {
  // Used as a bound and as an X so that the bisection meets NaN.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    TKVRValues kvr1, kvr0;
  };
  const Case cases[] = {
      {"NaN bound, one-point KVR 1", {{0, 1}}, OnIndexGrid({nan})},
      {"NaN X in a one-point KVR 1", {{nan, 1}}, OnIndexGrid({5})},
      {"NaN bound, longer KVR 1", kRamp, OnIndexGrid({nan})},
      {"sum overflow", {{0, 1e308}, {1, 1e308}, {2, 1e308}}, OnIndexGrid({2})},
  };
  // The last case sums three values of 1e308, which overflows a double.
  for (const Case& c : cases) EXPECT_EQ(Call(EBMidInterv, c.kvr1, c.kvr0), std::nullopt) << c.what;
}

TEST(PairopsRecordEditing, MidIntervWithAnEmptyOperandGivesEmptyResult) {
  // An empty operand on either side gives an empty result, not a fault.
  EXPECT_EQ(Call(EBMidInterv, {}, OnIndexGrid({1})), TKVRValues{});
  EXPECT_EQ(Call(EBMidInterv, kRamp, {}), TKVRValues{});
}

}  // namespace
}  // namespace tarvo::pairops::testing
