/*
 * Unit tests of TKVRList used purely in memory, built with an empty folder string so no file is
 * touched. They check that AddNew puts each new KVR on top with a fresh serial and default axis
 * fields. They check that the marked count and GetMarked follow marking, deletion, removal and
 * clearing, and that Move shifts the entries between its two indexes. They also check that
 * FindByName returns the topmost exact match and that an index outside the list throws. Names
 * reads the list from top to bottom so that orders can be compared as vectors.
 */
#include <gtest/gtest.h>

#include "core/kvr_list.h"

namespace tarvo {
namespace {

std::vector<std::string> Names(const TKVRList& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(list.Get(i).Name);
  return out;
}

TEST(TKVRList, AddNewPutsNewKVRAtTopWithNextSerial) {
  TKVRList list("");
  // AddNew returns 0 and then 1 here, yet both entries land at index 0, so the return value is not
  // the new position.
  EXPECT_EQ(list.AddNew("A", ""), 0);
  EXPECT_EQ(list.AddNew("B", "c"), 1);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"B", "A"}));
  // Serials count up from 1 within a list, so the later B gets 2 even though it sits on top.
  EXPECT_EQ(list.Get(0).Serial, 2);
  EXPECT_EQ(list.Get(1).Serial, 1);
  const TKVR& k = list.Get(0);
  EXPECT_EQ(k.XName, "X");
  EXPECT_EQ(k.YName, "Y");
  EXPECT_EQ(k.RelType, 0);
  EXPECT_EQ(k.Count(), 0);
  EXPECT_FALSE(k.Marked());
}

TEST(TKVRList, MarkedCountFollowsMarksAndRemovals) {
  TKVRList list("");
  for (const char* n : {"C", "B", "A"}) list.AddNew(n, "");
  list.SetMarked(1, true);
  // Marking the same entry a second time must not count it twice.
  list.SetMarked(1, true);
  EXPECT_EQ(list.MarkedCount(), 1);
  EXPECT_EQ(list.GetMarked(0)->Name, "B");
  EXPECT_EQ(list.GetMarked(5)->Name, "B");  // fewer marked: the last one found
  // With C at index 2 also marked, GetMarked numbers the marked entries in list order: 0 is B and
  // 1 is C.
  list.SetMarked(2, true);
  EXPECT_EQ(list.GetMarked(1)->Name, "C");
  // Deleting the marked B lowers the count, while C stays marked.
  list.Delete(1);
  EXPECT_EQ(list.MarkedCount(), 1);
  list.Remove(list.FindByName("C"));
  EXPECT_EQ(list.MarkedCount(), 0);
  EXPECT_EQ(list.GetMarked(0), nullptr);
  list.SetMarked(0, true);
  // Clear resets the marked count, and a KVR added afterwards starts out unmarked.
  list.Clear();
  EXPECT_EQ(list.MarkedCount(), 0);
  list.AddNew("D", "");
  EXPECT_EQ(list.GetMarked(0), nullptr);
}

TEST(TKVRList, MoveShiftsTheOthers) {
  struct Case { int from, to; std::vector<std::string> expected; };
  // In A,B,C a move from 0 to 2 lifts A out and reinserts it last, giving B,C,A; a move onto its
  // own index changes nothing.
  for (const Case& c : {Case{0, 2, {"B", "C", "A"}}, Case{2, 0, {"C", "A", "B"}},
                        Case{1, 1, {"A", "B", "C"}}}) {
    TKVRList list("");
    for (const char* n : {"C", "B", "A"}) list.AddNew(n, "");
    list.Move(c.from, c.to);
    EXPECT_EQ(Names(list), c.expected) << c.from << "->" << c.to;
  }
}

TEST(TKVRList, FindByNameTakesTheTopmostExactMatch) {
  TKVRList list("");
  // The lookup is case sensitive, so lower-case "a" never matches; of the two "A" entries, the
  // later one is on top and wins.
  list.AddNew("a", "lower");
  list.AddNew("A", "first");
  list.AddNew("A", "second");
  EXPECT_EQ(list.FindByName("A")->Comment, "second");
  EXPECT_EQ(list.FindByName("x"), nullptr);
}

TEST(TKVRList, IndexOutsideTheListThrows) {
  TKVRList list("");
  // An empty list has no index 0, so both Get and Delete throw instead of returning a default.
  EXPECT_THROW(list.Get(0), std::exception);
  EXPECT_THROW(list.Delete(-1), std::exception);
}

}  // namespace
}  // namespace tarvo
