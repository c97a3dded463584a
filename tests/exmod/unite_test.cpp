// Joining of KVRs, and of two recordings of a logging run end to end against the
// private storage server (scripts/storage-server.sh: its env makes "localhost" with the
// default port reach it). A storage test that cannot reach the server fails.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/module_abi.h"
#include "exmod/exmod_fixture.h"
#include "modules/exmod/unite.h"
#include "storage/kvr_storage.h"

namespace tarvo::exmod {
namespace {

using Points = std::vector<TKVRPoint>;

class UniteTest : public testing::ExmodTest {
 protected:
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int i = 0; i < list.Count(); ++i) names.push_back(list.Get(i).Name);
    return names;
  }
  // GetValues fills a TKVRValues, which is returned as the points vector the cases compare
  // against.
  static Points PointsOf(const TKVR& kvr) {
    TKVRValues v;
    kvr.GetValues(v);
    return v;
  }
};

TEST_F(UniteTest, JoinedPoints) {
  struct Case {
    const char* what;
    int32_t (*join)(TKVRList&);
    Points a, b, joined;
  };
  // Consecutive joining puts the piece that starts lower first (the top KVR, A, on equal starts)
  // and shifts the other so its first x equals the first piece's last x. For example, A 5,6 and B
  // 1,2 give B, then A shifted by 2 to 7,8. Merge joining keeps A's points, averaging the first
  // point of equal x with B's (2 and 4 give 3), then appends B's unmatched points sorted by x.
  const std::vector<Case> cases = {
      {"consecutive", UnitePKVR, {{0, 1}, {10, 2}}, {{0, 3}, {5, 4}}, {{0, 1}, {10, 2}, {10, 3}, {15, 4}}},
      {"consecutive, B starts lower", UnitePKVR, {{5, 1}, {6, 2}}, {{1, 3}, {2, 4}}, {{1, 3}, {2, 4}, {7, 1}, {8, 2}}},
      {"merge", UniteRKVR, {{0, 1}, {1, 2}, {2, 3}}, {{1, 4}, {2.5, 5}, {0.5, 6}},
       {{0, 1}, {1, 3}, {2, 3}, {0.5, 6}, {2.5, 5}}},
      {"merge, equal x averaged with the first equal point", UniteRKVR, {{0, 0}, {1, 2}, {1, 8}}, {{1, 4}},
       {{0, 0}, {1, 3}, {1, 8}}},
      {"consecutive, A empty", UnitePKVR, {}, {{2, 1}, {1, 2}}, {{1, 2}, {2, 1}}},
      {"merge, B empty", UniteRKVR, {{3, 1}, {1, 2}}, {}, {{1, 2}, {3, 1}}},
      {"both empty", UniteRKVR, {}, {}, {}},
  };
  for (const Case& c : cases) {
    list.Clear();
    Push("B", c.b);
    // A is pushed last, so it is on top. The joined KVR goes above both and takes A's name.
    Push("A", c.a);
    ASSERT_EQ(0, c.join(list)) << c.what;
    ASSERT_EQ((std::vector<std::string>{"A", "A", "B"}), Names()) << c.what;
    EXPECT_EQ(c.joined, PointsOf(list.Get(0))) << c.what;
    for (int i : {1, 2}) {  // the inputs stay, sorted by x
      Points input = PointsOf(list.Get(i));
      EXPECT_TRUE(std::is_sorted(input.begin(), input.end(), [](auto& p, auto& q) { return p.x < q.x; }))
          << c.what;
    }
  }
}

// The joined KVR copies A's comment, axis names, dimensions, axis comments and attributes (with
// their comments and types). RelType is reset to 0 even though A's is 3.
TEST_F(UniteTest, TheJoinedKVRTakesHeaderAndAttributesOfTheTopOne) {
  Push("B", {{0, 1}});
  TKVR& a = Push("A", {{0, 2}}, "comment A");
  a.XName = "Глубина";
  a.XDim = "м";
  a.XComment = "xc";
  a.YName = "ГК";
  a.YDim = "мкР/ч";
  a.YComment = "yc";
  a.RelType = 3;
  a.Attrs.Add("Скважина", atString, "номер", TVariant::String("12"));
  a.Attrs.Add("K", atReal, "", TVariant::Double(1.5));
  ASSERT_EQ(0, UnitePKVR(list));
  const TKVR& n = list.Get(0);
  EXPECT_EQ("comment A", n.Comment);
  EXPECT_EQ((std::vector<std::string>{"Глубина", "м", "xc", "ГК", "мкР/ч", "yc"}),
            (std::vector<std::string>{n.XName, n.XDim, n.XComment, n.YName, n.YDim, n.YComment}));
  EXPECT_EQ(0, n.RelType);
  ASSERT_EQ(2, n.Attrs.Count());
  EXPECT_EQ("Скважина", n.Attrs.Get(0).Name);
  EXPECT_EQ("номер", n.Attrs.Get(0).Comment);
  EXPECT_EQ(TVariant::String("12"), n.Attrs.Get(0).Value);
  EXPECT_EQ(atReal, n.Attrs.Get(1).AttrType);
}

// With fewer than two KVRs, both routines fail, GuardModuleCall returns 1, and the list is left
// unchanged.
TEST_F(UniteTest, FewerThanTwoKVRsChangeNothing) {
  EXPECT_EQ(1, GuardModuleCall(&list, UnitePKVR));
  Push("A", {{1, 1}});
  EXPECT_EQ(1, GuardModuleCall(&list, UniteRKVR));
  EXPECT_EQ(1, list.Count());
}

TEST(RecordName, Parts) {
  struct Case {
    std::string text, date, time, name;
  };
  const std::vector<Case> cases = {
      {"12.03.2009 14:22:05-W17", "12.03.2009", "14:22:05", "W17"},
      {"12.03.2009 14:22:05-W-1 b", "12.03.2009", "14:22:05", "W-1 b"},
      {"12.03.2009 14:22:05- ", "12.03.2009", "14:22:05", ""},  // blank name
      {"12.03.2009 14:22:05", "12.03.2009", "", ""},              // no hyphen
      {"32.03.2009 14:22:05-W", "", "14:22:05", "W"},             // no such day
      {"12.03.2009 24:00:00-W", "12.03.2009", "", "W"},           // no such hour
      {"12.03.2009-W", "", "", "W"},                               // no blank; "12.03.20" is no time
      {"notes", "", "", ""},
  };
  for (const Case& c : cases) {
    // The date is the text before the blank and the time is the text between the blank and the
    // first hyphen. The name is everything after that hyphen, blank when it is only spaces. Each
    // part is emptied on its own when it is not valid.
    RecordName parts = SplitRecordName(c.text);
    EXPECT_EQ(c.date, parts.date) << c.text;
    EXPECT_EQ(c.time, parts.time) << c.text;
    EXPECT_EQ(c.name, parts.name) << c.text;
  }
}

// ---- Records in the storage ------------------------------------------------------------

const char* const kMerged[] = {"SPEED", "RU", "RI", "RDN", "RDM", "RC3", "RC2", "RC1"};
// The kMerged channels are joined by merging and the kConsecutive ones consecutively. With Proc
// and Etalons, a full record holds 20 KVRs.
const char* const kConsecutive[] = {"pCH8", "pCH7", "pCH6", "pCH5", "pCH4", "pCH3", "pCH2", "pCH1", "DGUGI", "RG"};

class UniteKarTest : public UniteTest {
 protected:
  void SetUp() override {
    // The storage loads into seed_, which is why Stored reads the KVR it fetched from
    // seed_.Get(0).
    storage_ = std::make_unique<TKVRStorage>(&seed_);
    ASSERT_TRUE(storage_->Connect("localhost", "root", "", "KVRST_NEW"))
        << "The private storage server does not answer (scripts/storage-server.sh start, then eval its "
           "env): "
        << storage_->LastConnectError();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The group is unique per process and test, so concurrent runs do not share records. Deleting
    // it first clears anything left over from an interrupted run.
    group_ = "\\exmod_unite_" + std::to_string(getpid()) + "_" + info->name() + "\\";
    storage_->DeleteGroup(group_);
  }
  void TearDown() override {
    // Cleanup only if SetUp connected; a failed connect leaves nothing to delete.
    if (storage_ && storage_->Connected()) storage_->DeleteGroup(group_);
  }

  // Stores the KVRs as the record group `record` of the test's group.
  void Store(const std::string& record, const std::vector<std::pair<std::string, Points>>& kvrs) {
    seed_.Clear();
    for (const auto& [name, points] : kvrs) {
      // AddNew puts the KVR on top, so Get(0) is the one just added. Marking it is what makes
      // SaveMarked store it.
      seed_.AddNew(name, "");
      seed_.Get(0).SetValues(points);
      seed_.SetMarked(0, true);
    }
    // With nothing marked, SaveMarked would store no KVR, so an empty record group is created
    // explicitly.
    if (kvrs.empty()) storage_->MakeGroup(group_ + record + "\\");
    storage_->SaveMarked(group_ + record + "\\");
  }
  // A record holding every channel: merged channels get mergeChannel, the others
  // consecutiveChannel.
  void StoreFull(const std::string& record, const Points& mergeChannel, const Points& consecutiveChannel,
                 const Points& series) {
    std::vector<std::pair<std::string, Points>> kvrs;
    for (const char* name : kMerged) kvrs.push_back({name, mergeChannel});
    for (const char* name : kConsecutive) kvrs.push_back({name, consecutiveChannel});
    kvrs.push_back({"Proc", series});
    kvrs.push_back({"Etalons", series});
    Store(record, kvrs);
  }
  // The points of a stored KVR, or nothing when it is not there.
  std::optional<Points> Stored(const std::string& record, const std::string& name) {
    seed_.Clear();
    if (storage_->LoadKVR(group_ + record + "\\" + name) == kStorageNotFound) return std::nullopt;
    return PointsOf(seed_.Get(0));
  }
  int StoredCount(const std::string& record) {
    int32_t id = storage_->ResolvePath(group_ + record + "\\");
    if (id == kStorageNotFound) return -1;
    // Counts the stored KVRs directly in the kvr table through the group's id, so the count does
    // not depend on what loading would return.
    return static_cast<int>(storage_->Query("SELECT * FROM kvr WHERE parent_id=" + std::to_string(id)).RowCount());
  }

  // UniteKar takes the group path from the name of the KVR on top.
  void PushGroup() { Push(group_); }
  int32_t Call() { return GuardModuleCall(&list, UniteKar); }

  TKVRList seed_{""};
  std::unique_ptr<TKVRStorage> storage_;
  std::string group_;
};

// The record dated 11.03 belongs to an earlier day and plays no part.
TEST_F(UniteKarTest, JoinsTheTwoRecordsOfTheLatestDay) {
  StoreFull("12.03.2009 10:00:00-W1", {{0, 1}, {1, 2}}, {{0, 1}, {10, 2}}, {{40000, 1}});
  StoreFull("12.03.2009 12:00:00-W1", {{1, 4}, {2, 5}}, {{0, 3}, {5, 4}}, {{40001, 2}});
  StoreFull("11.03.2009 09:00:00-W1", {{7, 7}}, {{7, 7}}, {{7, 7}});
  // A KVR the user had marked is neither saved nor removed, and stays marked.
  Push("Mine", {{1, 1}});
  list.SetMarked(0, true);
  PushGroup();
  const auto before = Names();

  ASSERT_EQ(0, Call());
  // Nothing loaded for the join stays in the list. The group KVR is on top, so the user's KVR is
  // now at index 1.
  EXPECT_EQ(before, Names());
  EXPECT_TRUE(list.IsMarked(1));
  EXPECT_EQ(std::vector<std::string>{"Последние записи объединены!"}, host.Messages());

  const std::string output = "12.03.2009 10:00:00-OW1";
  EXPECT_EQ(20, StoredCount(output));
  // Merge: x=1 averages 2 and 4 to 3; the later record's point at x=2 is appended.
  for (const char* name : kMerged) EXPECT_EQ((Points{{0, 1}, {1, 3}, {2, 5}}), Stored(output, name)) << name;
  // Equal starts: the later record's piece (loaded last, on top) comes first.
  for (const char* name : kConsecutive)
    EXPECT_EQ((Points{{0, 3}, {5, 4}, {5, 1}, {15, 2}}), Stored(output, name)) << name;
  // These two series are stored as the later record's points followed by the earlier record's,
  // neither shifted nor sorted.
  for (const char* name : {"Proc", "Etalons"})
    EXPECT_EQ((Points{{40001, 2}, {40000, 1}}), Stored(output, name)) << name;
  EXPECT_FALSE(Stored(output, "Mine"));
  // The source record still holds all 20 KVRs after the join.
  EXPECT_EQ(20, StoredCount("12.03.2009 10:00:00-W1"));  // the sources stay as they were
}

TEST_F(UniteKarTest, OfThreeCandidatesTheLatestTwoAreJoinedAndMissingChannelsAreSkipped) {
  // Only SPEED in every record, Proc in one of the two joined ones.
  const std::string name(30, 'N');
  Store("12.03.2009 10:00:00-" + name, {{"SPEED", {{100, 10}}}});
  Store("12.03.2009 12:00:00-" + name, {{"SPEED", {{200, 12}}}, {"Proc", {{1, 1}}}});
  Store("12.03.2009 11:00:00-" + name, {{"SPEED", {{300, 11}}}});
  PushGroup();
  const auto before = Names();

  ASSERT_EQ(0, Call());
  EXPECT_EQ(before, Names());  // the lone Proc was taken out again
  const std::string output = "12.03.2009 12:00:00-O" + name;
  // The record from 10:00 is not among the latest two, so its point at depth 100 is missing from
  // the result.
  EXPECT_EQ((Points{{200, 12}, {300, 11}}), Stored(output, "SPEED"));
  EXPECT_EQ(1, StoredCount(output));
  ASSERT_EQ(2u, host.Messages().size());
  EXPECT_EQ("Последние записи объединены!", host.Messages()[0]);
  // Channels missing from only one of the joined records are listed. Etalons, which is missing
  // from both, is not mentioned.
  EXPECT_EQ(
      "Не объединены (нет в одной из записей): RU, RI, RDN, RDM, RC3, RC2, RC1, pCH8, pCH7, pCH6, pCH5, "
      "pCH4, pCH3, pCH2, pCH1, DGUGI, RG, Proc",
      host.Messages()[1]);
}

TEST_F(UniteKarTest, NothingToJoin) {
  struct Case {
    const char* what;
    std::vector<std::string> records;
    std::vector<std::string> messages;
  };
  // Names that do not split into a valid date, time and non-blank name are not candidates. Two
  // records only join when their names match, and a record whose output group already exists
  // counts as joined.
  const std::vector<Case> cases = {
      {"one record", {"12.03.2009 10:00:00-W1"}, {"Нету записей для объединения!"}},
      {"one well-formed record",
       {"12.03.2009 10:00:00-W1", "notes", "32.03.2009 10:00:00-W1", "12.03.2009 25:00:00-W1",
        "12.03.2009 11:00:00- "},
       {"Нету записей для объединения!"}},
      {"the reference has no partner",
       {"12.03.2009 10:00:00-W1", "12.03.2009 11:00:00-W2"},
       {"Нету записей для объединения или уже объединено!"}},
      {"already joined: the output group is a record of its own",
       {"12.03.2009 10:00:00-W1", "12.03.2009 10:00:00-OW1"},
       {"Нету записей для объединения или уже объединено!"}},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty group, and its records are stored with no KVRs.
    storage_->DeleteGroup(group_);
    for (const std::string& record : c.records) Store(record, {});
    list.Clear();
    host.shown.clear();
    PushGroup();
    EXPECT_EQ(0, Call()) << c.what;
    EXPECT_EQ(c.messages, host.Messages()) << c.what;
    // Only the group KVR remains, so nothing was added.
    EXPECT_EQ(1, list.Count()) << c.what;
  }
}

TEST_F(UniteKarTest, NoGroupMeansSilence) {
  // A blank name and a path to a group that does not exist.
  for (const std::string& name : {std::string("  "), group_ + "missing\\"}) {
    list.Clear();
    Push(name);
    EXPECT_EQ(0, Call()) << name;
  }
  list.Clear();
  EXPECT_EQ(0, Call());
  // The host messages were never cleared, so none of the three calls showed anything.
  EXPECT_TRUE(host.Messages().empty());
}

}  // namespace
}  // namespace tarvo::exmod
