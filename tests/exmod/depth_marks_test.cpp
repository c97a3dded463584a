/*
 * Tests that pick depth marks out of the "RDM" sensor record. IsMarkDistance decides which gaps
 * between signal changes count, and RoundToTens snaps the reference mark to a whole ten.
 * CollectDepthMarks chooses the reference mark (the shallowest or deepest end, or the mark nearest
 * to "LastSetDeep") and corrects the other marks from it. Depth offsets and "LastSetDeep" come
 * from RC1, and InitKar fills them only when RC1 exists. Each run must leave the list as it found
 * it, with the temporary KVR removed even when an attribute fails to convert.
 */
#include "modules/exmod/depth_marks.h"

#include <gtest/gtest.h>

#include "core/errors.h"
#include "exmod_fixture.h"
#include "modules/exmod/temp_kvr.h"

namespace tarvo::exmod {
namespace {

using testing::ExmodTest;

TEST(IsMarkDistanceTest, IntervalEnds) {
  struct Case { double d; bool expected; };
  // The cases fix the band ends: 9.5 and 10.5 are in, 28.5 and 31.5 are out, and 21 is in while
  // 21.01 is not.
  const Case cases[] = {{9.49, false}, {9.5, true},  {10.5, true},   {10.51, false}, {19, true},
                        {21, true},    {21.01, false}, {28.5, false}, {28.51, true},  {31.5, false},
                        {31.49, true}, {0, false},   {15, false}};
  for (const Case& c : cases) EXPECT_EQ(IsMarkDistance(c.d), c.expected) << c.d;
}

TEST(RoundToTensTest, HalvesGoToEven) {
  struct Case { double x, expected; };
  // Ties between two tens go to the even one, so 15 and 25 both give 20, and -5 gives 0.
  const Case cases[] = {{25, 20}, {35, 40}, {15, 20}, {5, 0}, {-5, 0}, {-15, -20},
                        {14.99, 10}, {24.9, 20}, {100.8, 100}, {0, 0}};
  for (const Case& c : cases) EXPECT_EQ(RoundToTens(c.x), c.expected) << c.x;
}

class DepthMarksTest : public ExmodTest {
 protected:
  // The sensor record "RDM" with a signal change at each of the given depths.
  TKVR& Sensor(const std::vector<double>& changes, double start = 0, bool descending = false) {
    // The record starts at start with signal 0, and each change flips the signal, so changes {5,
    // 15.2} give (0,0), (5,1), (15.2,0); descending reverses that into deepest-first order.
    std::vector<TKVRPoint> pts{{start, 0}};
    double y = 0;
    for (double x : changes) pts.push_back({x, y = 1 - y});
    if (descending) std::reverse(pts.begin(), pts.end());
    return Push("RDM", pts);
  }
  static std::vector<TKVRPoint> Values(const TKVRValues& v) { return {v.begin(), v.end()}; }
};

TEST_F(DepthMarksTest, DistanceIsTakenFromPreviousChange) {
  // The change at 20 is only 4.8 below 15.2 and is dropped, yet 30.1 is kept: its distance is 10.1
  // from the dropped change at 20, not 14.9 from the mark at 15.2.
  Push("RDM", {{0, 0}, {5, 1}, {15.2, 0}, {20, 1}, {30.1, 0}});
  DepthMarks m = CollectDepthMarks(list);
  ASSERT_EQ(m.marks.size(), 3u);
  EXPECT_DOUBLE_EQ(m.marks[0].x, 5);
  EXPECT_DOUBLE_EQ(m.marks[1].x, 15.2);
  EXPECT_DOUBLE_EQ(m.marks[2].x, 30.1);
  // Shallowest mark is the reference (5 -> 0, halves to even), then corrected outwards.
  EXPECT_EQ(m.reference, 0);
  EXPECT_EQ(m.marks[0].y, 0);
  EXPECT_EQ(m.marks[1].y, 10);
  EXPECT_EQ(m.marks[2].y, 20);
  EXPECT_EQ(list.Count(), 1);  // the temporary KVR is gone
}

TEST_F(DepthMarksTest, DescendingRecordTakesDeepestMarkAndIsLeftSorted) {
  // Built deepest-first: (30.1,0), (20,1), (15.2,0), (5,1), (0,0).
  TKVR& rdm = Sensor({5, 15.2, 20, 30.1}, 0, true);
  DepthMarks m = CollectDepthMarks(list);
  EXPECT_EQ(m.reference, 2);
  ASSERT_EQ(m.marks.size(), 3u);
  // 30.1 -> 30 shifts all by 0.1; 15.1 -> 20 shifts the shallower ones by -4.9.
  EXPECT_EQ(m.marks[2].y, 30);
  EXPECT_EQ(m.marks[1].y, 20);
  EXPECT_EQ(m.marks[0].y, 10);
  EXPECT_EQ(rdm.Point(0).x, 0);  // the sort of the sensor record stays
  EXPECT_EQ(rdm.Point(4).x, 30.1);
}

TEST_F(DepthMarksTest, OffsetsAndLastSetDepthChooseReference) {
  Sensor({90, 100.3, 110});
  TKVR& rc1 = Push("RC1");
  rc1.Attrs.Add("TOM", atReal, "", TVariant::Double(2));
  // CPM given as text with a dot converts; the comma form in the conversion-failure test throws
  // instead.
  rc1.Attrs.Add("CPM", atReal, "", TVariant::String("1"));
  rc1.Attrs.Add("CPMChannel", atReal, "", TVariant::Double(0.5));
  rc1.Attrs.Add("LastSetDeep", atReal, "", TVariant::Int32(100));
  DepthMarks m = CollectDepthMarks(list);
  // Shifted by TOM - CPM = 0.5: 90.5, 100.8, 110.5; 100.8 is nearest to 100.
  EXPECT_EQ(m.reference, 1);
  ASSERT_EQ(m.marks.size(), 3u);
  EXPECT_DOUBLE_EQ(m.marks[0].x, 90);  // recorded depths come back unshifted
  EXPECT_DOUBLE_EQ(m.marks[1].x, 100.3);
  EXPECT_EQ(m.marks[0].y, 90);
  EXPECT_EQ(m.marks[1].y, 100);
  EXPECT_EQ(m.marks[2].y, 110);
}

TEST_F(DepthMarksTest, ReferenceIsTheMarkNearestToLastSetDepth) {
  // Marks at 90, 100 and 110; a tie between the mark below and the one above goes to
  // the one above, a mark exactly at the depth is taken itself.
  struct Case { double lastSetDeep; int32_t reference; };
  // 95 is 5 from both 90 and 100 and takes 100; depths beyond either end take the nearest end
  // mark.
  const Case cases[] = {{95, 1}, {94.9, 0}, {100, 1}, {105.1, 2}, {105, 2}, {50, 0}, {500, 2}};
  for (const Case& c : cases) {
    list.Clear();
    // Starting at 80 puts the first change at 90, exactly ten below the start.
    Sensor({90, 100, 110}, 80);
    Push("RC1").Attrs.Add("LastSetDeep", atReal, "", TVariant::Double(c.lastSetDeep));
    EXPECT_EQ(CollectDepthMarks(list).reference, c.reference) << c.lastSetDeep;
  }
}

TEST_F(DepthMarksTest, InitKarFillsMissingDepthAttributesOnlyWhenCarrierExists) {
  Sensor({90, 100.3, 110});
  TKVR& init = Push("InitKar");
  init.Attrs.Add("LastSetDeep", atReal, "", TVariant::Double(1000));
  EXPECT_EQ(CollectDepthMarks(list).reference, 0);  // no RC1: InitKar is not read

  Push("RC1");
  EXPECT_EQ(CollectDepthMarks(list).reference, 2);  // deepest mark is nearest to 1000
}

TEST_F(DepthMarksTest, ReceiverGetsMarksAndMarkEtalon) {
  Push("RDM", {{0, 0}, {5, 1}, {15.2, 0}});
  TKVR& params = Push("params");
  params.XName = "RDM";
  params.YName = "params";
  params.XDim = "none";
  params.AddXY(1, 1);
  // After the call the receiver holds two points where it held one, matching the two marks at 5
  // and 15.2.
  EXPECT_EQ(ComputeDepthMarks(list), 0);
  EXPECT_EQ(params.Count(), 2);
  const TKVRAttr* mark = params.Attrs.Find("MarkEtalon");
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->AttrType, atInteger);
  EXPECT_EQ(mark->Value, TVariant::Int32(0));
  EXPECT_EQ(mark->Comment, "");
}

TEST_F(DepthMarksTest, MissingOrShortSensorGivesNoMarks) {
  DepthMarks none = CollectDepthMarks(list);
  EXPECT_TRUE(none.marks.empty());
  EXPECT_EQ(host.Messages(), std::vector<std::string>{"Отстутствует KVR с данными датчика меток"});

  Push("RDM", {{1, 0}});
  // A single point has no change, so there is nothing to mark and the reference stays -1.
  DepthMarks one = CollectDepthMarks(list);
  EXPECT_TRUE(one.marks.empty());
  EXPECT_EQ(one.reference, -1);  // no MarkEtalon set
  EXPECT_EQ(list.Count(), 1);
}

TEST_F(DepthMarksTest, BadDepthAttributeThrowsAndRemovesTemporaryKvr) {
  Sensor({10, 20});
  Push("RC1").Attrs.Add("TOM", atReal, "", TVariant::String("1,5"));
  // The comma in "1,5" makes the conversion throw, and the temporary KVR must still be gone
  // afterwards.
  EXPECT_THROW(CollectDepthMarks(list), ConvertError);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.FindByName("TempKVR"), nullptr);
}

TEST_F(DepthMarksTest, KeepsMoreThanThreeThousandMarks) {
  std::vector<double> changes;
  // 5000 changes ten apart, each at a mark distance from the one before.
  for (int i = 1; i <= 5000; ++i) changes.push_back(i * 10.0);
  Sensor(changes);
  DepthMarks m = CollectDepthMarks(list);
  ASSERT_EQ(m.marks.size(), 5000u);
  EXPECT_EQ(m.marks.back().x, 50000);
  EXPECT_EQ(m.marks.back().y, 50000);
}

}  // namespace
}  // namespace tarvo::exmod
