// What all 21 module functions share: too few KVRs, the result KVR, operands left in
// place, faults and the module boundary.

#include <gtest/gtest.h>

#include "exports.h"
#include "working_list.h"

namespace tarvo::pairops::testing {
namespace {

// Pushed first, so it becomes KVR 1 once kOperand0 is pushed on top of it as KVR 0, at index 0.
const TKVRValues kOperand1 = {{0, 1}, {1, 2}, {2, 3}};
const TKVRValues kOperand0 = {{0, 2}, {2, 4}};

TEST(PairopsFrame, FewerThanTwoKvrsGiveOneAndChangeNothing) {
  for (const ExportEntry& e : kExports) {
    TKVRList empty("");
    // Zero operands must give 1 and must push nothing.
    EXPECT_EQ(e.function(&empty), 1) << e.name;
    EXPECT_EQ(empty.Count(), 0) << e.name;

    TKVRList single("");
    Push(single, kOperand0);
    EXPECT_EQ(e.function(&single), 1) << e.name;
    ASSERT_EQ(single.Count(), 1) << e.name;
    EXPECT_EQ(PointsOf(single.Get(0)), kOperand0) << e.name;
  }
}

TEST(PairopsFrame, NullListGivesOne) {
  for (const ExportEntry& e : kExports) EXPECT_EQ(e.function(nullptr), 1) << e.name;
}

TEST(PairopsFrame, ResultKvrIsPushedAboveUnchangedOperands) {
  for (const ExportEntry& e : kExports) {
    // Exports flagged as not pushing a KVR result are left out of this check.
    if (!e.pushesKvrResult) continue;
    TKVRList list("");
    TKVR& kvr1 = Push(list, kOperand1, "first");
    TKVR& kvr0 = Push(list, kOperand0, "second");
    // KVR 0 is marked so the test can show that the result arrives unmarked while the operand
    // keeps its mark, which keeps MarkedCount at 1.
    list.SetMarked(0, true);

    ASSERT_EQ(e.function(&list), 0) << e.name;
    ASSERT_EQ(list.Count(), 3) << e.name;
    const TKVR& result = list.Get(0);
    EXPECT_EQ(result.Name, "KVR") << e.name;
    EXPECT_EQ(result.Comment, e.name);
    EXPECT_EQ(result.XName, "X") << e.name;
    EXPECT_EQ(result.YName, "Y") << e.name;
    EXPECT_TRUE(result.XDim.empty() && result.YDim.empty() && result.XComment.empty() &&
                result.YComment.empty())
        << e.name;
    EXPECT_EQ(result.RelType, 0) << e.name;
    EXPECT_EQ(result.Attrs.Count(), 0) << e.name;
    EXPECT_FALSE(result.Marked()) << e.name;
    // The two operand pushes took the serials before it, which puts the result at 3.
    EXPECT_EQ(result.Serial, 3) << e.name;
    // The address comparisons show the operands are the same objects, each moved down one index,
    // and not copies.
    EXPECT_EQ(&list.Get(1), &kvr0) << e.name;
    EXPECT_EQ(&list.Get(2), &kvr1) << e.name;
    EXPECT_EQ(PointsOf(kvr0), kOperand0) << e.name;
    EXPECT_EQ(PointsOf(kvr1), kOperand1) << e.name;
    EXPECT_EQ(list.MarkedCount(), 1) << e.name;
  }
}

TEST(PairopsFrame, FaultBeforePushLeavesListUnchanged) {
  TKVRList list("");
  // 1e308 + 1e308 overflows a double. EFSumm faults before it pushes anything, so both the count
  // and the serial counter stay at 2.
  Push(list, {{0, 1e308}});
  Push(list, {{0, 1e308}});
  EXPECT_EQ(EFSumm(&list), 1);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.SerialCounter, 2);
}

TEST(PairopsFrame, FaultAfterPushLeavesEmptyResult) {
  TKVRList list("");
  Push(list, {{1, 5}});
  Push(list, {{1e19, 0}});  // tenfold X beyond 64 bits
  // This fault comes after the result KVR is pushed, so that KVR stays in the list with no points.
  EXPECT_EQ(EFVyrezkaX(&list), 1);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Get(0).Name, "KVR");
  EXPECT_EQ(list.Get(0).Count(), 0);
}

TEST(PairopsFrame, ResultIsCutToKvrCapacity) {
  TKVRList list("");
  // The 200000 merged points exceed a KVR's capacity; the result is cut to kMaxKVRPoints and the
  // call still returns 0.
  Push(list, TKVRValues(100000, {1, 1}));
  Push(list, TKVRValues(100000, {2, 2}));
  ASSERT_EQ(EFSummPoints(&list), 0);
  EXPECT_EQ(list.Get(0).Count(), kMaxKVRPoints);
}

}  // namespace
}  // namespace tarvo::pairops::testing
