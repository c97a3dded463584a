/*
 * Exercises ApplyDataMessage, which applies a posted message to a TKVRList. WParam names the
 * target KVR by its address, and LParam carries a heap record that the call frees whether or not
 * it applies it. The fixture builds a list of two KVRs. The tests cover setting and appending
 * points up to kMaxKVRPoints, ignoring unknown, removed or null targets, copying a header from a
 * source KVR that is deleted only when it is not in the list, and rounding RDM's last X into
 * Init's LastMark attribute.
 */
#include "engine/data_messages.h"

#include "core/kvr_list.h"
#include "engine_fixture.h"

namespace tarvo::testing {
namespace {

// Message parameters are integers, so the tests pass addresses of KVRs and records through this
// cast.
intptr_t P(const void* p) { return reinterpret_cast<intptr_t>(p); }
// The point is heap-allocated because ApplyDataMessage frees it with the message.
intptr_t NewPoint(double x, double y) { return P(new TKVRPoint{x, y}); }

class DataMessages : public ::testing::Test {
 protected:
  // AddNew puts each KVR at the top, as MakeList in the fixture also relies on, so a is "A" at
  // index 0 and b is "B" at index 1.
  DataMessages() : list("") {
    list.AddNew("B", "");
    list.AddNew("A", "");
    a = &list.Get(0);
    b = &list.Get(1);
  }
  TKVRList list;
  TKVR* a;
  TKVR* b;
};

TEST_F(DataMessages, SetPointLeavesTheSinglePointSent) {
  // A hundred points are replaced by the single sent point.
  for (int i = 0; i < 100; ++i) a->AddXY(i, i);
  EXPECT_TRUE(ApplyDataMessage(list, kSetPointMessage, P(a), NewPoint(5, 6)));
  ASSERT_EQ(a->Count(), 1);
  EXPECT_EQ(a->Point(0), (TKVRPoint{5, 6}));
}

TEST_F(DataMessages, AddPointAppendsUntilTheKVRIsFull) {
  EXPECT_TRUE(ApplyDataMessage(list, kAddPointMessage, P(a), NewPoint(1, 2)));
  EXPECT_TRUE(ApplyDataMessage(list, kAddPointMessage, P(a), NewPoint(3, 4)));
  EXPECT_EQ(a->Count(), 2);
  EXPECT_EQ(a->Point(1), (TKVRPoint{3, 4}));
  // a->Count() is 2 here, so the loop adds kMaxKVRPoints - 2 points to b, and the two calls below
  // bring it to exactly kMaxKVRPoints.
  for (int i = a->Count(); i < kMaxKVRPoints; ++i) b->AddXY(i, 0);
  b->AddXY(0, 0);
  b->AddXY(0, 0);
  // A full KVR refuses the point, and its count stays at the maximum.
  EXPECT_FALSE(ApplyDataMessage(list, kAddPointMessage, P(b), NewPoint(9, 9)));
  EXPECT_EQ(b->Count(), kMaxKVRPoints);
}

// Records that are not applied are freed all the same (the leak checker of a
// sanitizer build sees the rest).
TEST_F(DataMessages, UnknownOrMissingTargetsAreIgnored) {
  // stranger is not in the list, so its address must not be accepted as a target.
  TKVR stranger("X", 0, "", "");
  for (uint32_t m : {kSetPointMessage, kAddPointMessage}) {
    EXPECT_FALSE(ApplyDataMessage(list, m, 0, NewPoint(1, 1)));
    EXPECT_FALSE(ApplyDataMessage(list, m, P(&stranger), NewPoint(1, 1)));
    // An LParam of 0 carries no record, so there is nothing to apply.
    EXPECT_FALSE(ApplyDataMessage(list, m, P(a), 0));
  }
  TKVR* removed = b;
  // The call must find that this address is no longer in the list and return false.
  list.Remove(removed);  // a KVR deleted after the message was posted
  EXPECT_FALSE(ApplyDataMessage(list, kAddPointMessage, P(removed), NewPoint(1, 1)));
  // kIgnoredMessage and an unknown code at offset 502 both change nothing.
  EXPECT_FALSE(ApplyDataMessage(list, kIgnoredMessage, P(a), 0));
  EXPECT_FALSE(ApplyDataMessage(list, kFirstUserMessage + 502, P(a), 0));
  EXPECT_EQ(a->Count(), 0);
  // Offset 500 counts as a data message and 506 does not.
  EXPECT_TRUE(IsDataMessage(kFirstUserMessage + 500));
  EXPECT_FALSE(IsDataMessage(kFirstUserMessage + 506));
}

TEST_F(DataMessages, CopyHeaderCopiesTextsAndAttributesAndDeletesTheSource) {
  a->AddXY(1, 1);
  a->RelType = 3;
  a->Attrs.Add("Old", atString, "", TVariant::String("x"));
  auto* source = new TKVR("Src", 0, "", "comment");
  source->XName = "Глубина";
  source->XDim = "м";
  source->YComment = "yc";
  source->RelType = 7;
  source->AddXY(5, 5);
  source->Attrs.Add("Depth", atReal, "глубина", TVariant::Double(12.5));
  source->Attrs.Add("Well", atString, "", TVariant::String("W-1"));
  // LParam points to a cell that holds the source pointer, not to the source itself.
  TKVR* cell = source;
  EXPECT_TRUE(ApplyDataMessage(list, kCopyHeaderMessage, P(a), P(&cell)));
  EXPECT_EQ(a->Name, "Src");
  EXPECT_EQ(a->Comment, "comment");
  EXPECT_EQ(a->XName, "Глубина");
  EXPECT_EQ(a->XDim, "м");
  EXPECT_EQ(a->YComment, "yc");
  // RelType and the points are not part of the copied header, so the target keeps 3 and its one
  // point. Its "Old" attribute is replaced by the source's two attributes.
  EXPECT_EQ(a->RelType, 3);
  ASSERT_EQ(a->Count(), 1);
  EXPECT_EQ(a->Point(0), (TKVRPoint{1, 1}));
  ASSERT_EQ(a->Attrs.Count(), 2);
  EXPECT_EQ(a->Attrs.Get(0).Name, "Depth");
  EXPECT_EQ(a->Attrs.Get(0).AttrType, atReal);
  EXPECT_EQ(a->Attrs.Get(0).Comment, "глубина");
  EXPECT_EQ(a->Attrs.Get(0).Value, TVariant::Double(12.5));
  EXPECT_EQ(a->Attrs.Get(1).Name, "Well");
}

TEST_F(DataMessages, CopyHeaderNeverDeletesAKVROfTheList) {
  b->Name = "Source";
  TKVR* cell = b;
  // b is a member of the list, so it is copied from but stays alive.
  EXPECT_TRUE(ApplyDataMessage(list, kCopyHeaderMessage, P(a), P(&cell)));
  EXPECT_EQ(a->Name, "Source");
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Get(1).Name, "Source");  // still alive
  cell = a;  // onto itself: nothing to copy, attributes kept
  a->Attrs.Add("K", atInteger, "", TVariant::Int32(1));
  // Copying a KVR onto itself returns false and leaves the attribute just added.
  EXPECT_FALSE(ApplyDataMessage(list, kCopyHeaderMessage, P(a), P(&cell)));
  EXPECT_EQ(a->Attrs.Count(), 1);
  // Even with no target, the record in the cell is freed.
  cell = new TKVR("Orphan", 0, "", "");  // freed although WParam is 0
  EXPECT_FALSE(ApplyDataMessage(list, kCopyHeaderMessage, 0, P(&cell)));
}

TEST_F(DataMessages, LastMarkRoundsTheLastXOfRDMIntoInit) {
  list.AddNew("RDM", "");
  list.AddNew("Init", "");
  TKVR* init = list.FindByName("Init");
  TKVR* rdm = list.FindByName("RDM");
  // Both "LastMark" on Init and a point in RDM are needed; each missing one makes the call return
  // false.
  EXPECT_FALSE(ApplyDataMessage(list, kLastMarkMessage, 0, 0));  // no attribute
  init->Attrs.Add("LastMark", atReal, "", TVariant::Double(0));
  EXPECT_FALSE(ApplyDataMessage(list, kLastMarkMessage, 0, 0));  // RDM without points
  rdm->AddXY(1, 0);
  rdm->AddXY(12.3456, 0);
  // The last added X, 12.3456, is rounded to two decimals, giving 12.35.
  EXPECT_TRUE(ApplyDataMessage(list, kLastMarkMessage, 0, 0));
  EXPECT_EQ(init->Attrs.Find("LastMark")->Value, TVariant::Double(12.35));
  // -0.005 rounds away from zero to -0.01.
  rdm->AddXY(-0.005, 0);
  EXPECT_TRUE(ApplyDataMessage(list, kLastMarkMessage, 0, 0));
  EXPECT_EQ(init->Attrs.Find("LastMark")->Value, TVariant::Double(-0.01));
  // The lookup by name no longer finds "RDM" once it is renamed to lower case.
  rdm->Name = "rdm";
  EXPECT_FALSE(ApplyDataMessage(list, kLastMarkMessage, 0, 0));
}

}  // namespace
}  // namespace tarvo::testing
