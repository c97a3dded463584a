// Saving marked KVRs and loading them back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "core/date_time.h"
#include "storage/storage_fixture.h"

namespace tarvo::testing {
namespace {

using StorageSaveLoadTest = StorageTest;

// Reads this connection's Com_insert counter from the second column of the single row. It counts
// INSERT statements, so the difference across a save is the number of statements sent, not the
// number of rows.
long long SessionInserts(TKVRStorage& s) {
  TQueryResult r = s.Query("SHOW SESSION STATUS LIKE 'Com_insert'");
  return std::stoll(r.Rows.at(0).at(1));
}

// Compares the bytes, so 0.0 and -0.0, which == treats as equal, still count as different, and any
// rounding on the way through the database shows up.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST_F(StorageSaveLoadTest, FullKVRRoundTripsExactly) {
  TKVR& kvr = AddMarked("Кривая ГК");
  kvr.Comment = "комментарий";
  kvr.XName = "Глубина";
  kvr.XDim = "м";
  kvr.XComment = "x comment";
  kvr.YName = "ГК";
  kvr.YDim = "мкР/ч";
  kvr.YComment = "y comment";
  kvr.RelType = 200;
  kvr.Attrs.Add("text", atString, "c1", TVariant::String("строка"));
  kvr.Attrs.Add("int", atInteger, "c2", TVariant::Int32(-42));
  kvr.Attrs.Add("real", atReal, "c3", TVariant::Double(0.1 + 0.2));
  kvr.Attrs.Add("date", atDate, "c4", TVariant::DateTime(EncodeDate(2024, 12, 10)));
  kvr.Attrs.Add("empty", atString, "", TVariant());
  kvr.Attrs.Add("text", atString, "duplicate name", TVariant::String("2"));

  // The fixed seed keeps the random y values the same on every run.
  std::mt19937_64 random(7);
  std::uniform_int_distribution<uint64_t> bits;
  TKVRValues points;
  for (int i = 0; i < kMaxKVRPoints; ++i) {
    double x, y;
    uint64_t b = bits(random);
    std::memcpy(&y, &b, sizeof y);  // every kind of double, also denormals
    // Non-finite values are replaced because a save skips such points, which would shorten the
    // loaded KVR and shift the comparison.
    if (!std::isfinite(y)) y = 1.0 / 3;
    x = i * 0.1;
    points.push_back({x, y});
  }
  // Edge values: the 17-digit sum, the smallest denormal, the largest double and the negated
  // smallest normal.
  points[1] = {0.1 + 0.2, std::numeric_limits<double>::denorm_min()};
  points[2] = {std::numeric_limits<double>::max(), -std::numeric_limits<double>::min()};
  kvr.SetValues(points);

  storage_.SaveMarked("\\Runs\\");
  ASSERT_NE(storage_.LoadKVR("\\Runs\\Кривая ГК"), kStorageNotFound);
  // The loaded KVR goes to the top of the list, so index 0 is the copy and the original stays at
  // index 1.
  ASSERT_EQ(list_.Count(), 2);
  const TKVR& back = list_.Get(0);
  EXPECT_EQ(back.Name, "Кривая ГК");
  EXPECT_EQ(back.Comment, "комментарий");
  EXPECT_EQ(back.XName, "Глубина");
  EXPECT_EQ(back.XDim, "м");
  EXPECT_EQ(back.XComment, "x comment");
  EXPECT_EQ(back.YName, "ГК");
  EXPECT_EQ(back.YDim, "мкР/ч");
  EXPECT_EQ(back.YComment, "y comment");
  EXPECT_EQ(back.RelType, 200);

  // Attribute values come back as text, in stored order, with their types.
  const std::vector<std::tuple<std::string, int, std::string, std::string>> attrs = {
      {"text", atString, "c1", "строка"},
      {"int", atInteger, "c2", "-42"},
      {"real", atReal, "c3", "0.30000000000000004"},
      {"date", atDate, "c4", TVariant::DateTime(EncodeDate(2024, 12, 10)).ToText()},
      {"empty", atString, "", ""},
      {"text", atString, "duplicate name", "2"}};
  // Both attributes named text come back: duplicate names are kept, not merged.
  ASSERT_EQ(back.Attrs.Count(), static_cast<int>(attrs.size()));
  for (int i = 0; i < back.Attrs.Count(); ++i) {
    const TKVRAttr& a = back.Attrs.Get(i);
    const auto& [name, type, comment, value] = attrs[static_cast<size_t>(i)];
    EXPECT_EQ(a.Name, name) << i;
    EXPECT_EQ(a.AttrType, type) << i;
    EXPECT_EQ(a.Comment, comment) << i;
    // Every value is compared as a String variant, whatever type the attribute had when it was
    // saved.
    EXPECT_EQ(a.Value, TVariant::String(value)) << i;
  }

  ASSERT_EQ(back.Count(), kMaxKVRPoints);
  int differing = 0;
  for (int i = 0; i < back.Count(); ++i)
    if (!SameBits(back.Point(i).x, points[i].x) || !SameBits(back.Point(i).y, points[i].y))
      ++differing;
  EXPECT_EQ(differing, 0);
}

// With 12001 points, the save sends one statement for the kvr row and one for each chunk of up to
// 5000 points.
TEST_F(StorageSaveLoadTest, PointsGoInChunksAndNonFiniteOnesAreSkipped) {
  TKVR& kvr = AddMarked("chunks", 12001);
  long long before = SessionInserts(storage_);
  storage_.SaveMarked("\\");
  // One row insert, 5000 + 5000 + 2001 point rows; no attributes.
  EXPECT_EQ(SessionInserts(storage_) - before, 1 + 3);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ots_" + std::to_string(storage_.FindItem(-1, "chunks"))),
            12001);

  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The replacement has 10001 points, and all but three have a NaN x. Chunk one (0-4999) has
  // nothing left to store. Chunk two keeps only index 5001, since index 5000 has a -inf y. Chunk
  // three keeps index 10000. So two chunk statements go out, and the reload sees two points.
  TKVRValues points(10001, TKVRPoint{nan, 1});
  points[5000] = {1, -inf};
  points[5001] = {2, 3};   // the only point of the second chunk that is stored
  points[10000] = {4, 5};  // the third chunk
  kvr.SetValues(points);
  before = SessionInserts(storage_);
  storage_.SaveMarked("\\");
  EXPECT_EQ(SessionInserts(storage_) - before, 1 + 2) << "an all-skipped chunk sends nothing";

  list_.Clear();
  storage_.LoadKVR("\\chunks");
  ASSERT_EQ(list_.Count(), 1);
  EXPECT_EQ(list_.Get(0).Count(), 2);
  EXPECT_EQ(list_.Get(0).Point(1), (TKVRPoint{4, 5}));
}

TEST_F(StorageSaveLoadTest, SavingReplacesTheSameNamedItemWithANewRow) {
  AddMarked("k", 3);
  storage_.SaveMarked("\\G\\");
  // first is kept so the test can show below that the replaced row and its points table are gone.
  int32_t first = storage_.FindItem(storage_.ResolvePath("\\G\\"), "k");
  list_.Get(0).AddXY(100, 100);
  storage_.SaveMarked("\\G\\");
  int32_t group = storage_.ResolvePath("\\G\\");
  int32_t second = storage_.FindItem(group, "k");
  EXPECT_NE(second, first);
  EXPECT_EQ(Children(group), std::vector<std::string>{"k"});
  EXPECT_EQ(Count("SELECT COUNT(*) FROM ots_" + std::to_string(second)), 4);
  // The old row's ots_ table has been dropped, so querying it raises.
  EXPECT_THROW(storage_.Query("SELECT * FROM ots_" + std::to_string(first)), StorageError);

  // Without the trailing backslash the group is G and the name looked up for the
  // replacement is "Hk": the existing k stays and a second row is added.
  storage_.SaveMarked("\\G\\H");
  // Both rows are named k, so the group now holds a duplicate name.
  EXPECT_EQ(Children(group), (std::vector<std::string>{"k", "k"}));
}

// A save that fails half-way keeps the stored KVR it was to replace, and leaves no
// half-written row behind.
TEST_F(StorageSaveLoadTest, FailedReplacementKeepsTheOldKVR) {
  AddMarked("k", 10);
  storage_.SaveMarked("\\G\\");
  // Auto_increment is the id the next kvr row will get. Creating ots_ with that id in advance
  // makes the replacement fail when it needs the new row's points table.
  TQueryResult status = storage_.Query("SHOW TABLE STATUS LIKE 'kvr'");
  std::string next = status.Value(0, "Auto_increment");
  storage_.Execute({"CREATE TABLE ots_" + next + " (z INT);"});  // the new row's table is taken

  list_.Get(0).AddXY(99, 99);
  EXPECT_THROW(storage_.SaveMarked("\\G\\"), StorageError);

  int32_t group = storage_.ResolvePath("\\G\\");
  // Only the old k remains, and it still loads with its 10 points rather than 11.
  EXPECT_EQ(Children(group), std::vector<std::string>{"k"});
  list_.Clear();
  ASSERT_NE(storage_.LoadKVR("\\G\\k"), kStorageNotFound);
  EXPECT_EQ(list_.Get(0).Count(), 10);
}

TEST_F(StorageSaveLoadTest, HostileNamesAndTextsAreKeptAndFound) {
  // The names hold quotes, backslashes, SQL fragments, Cyrillic letters, a 301-character name, and
  // names that differ only by leading or trailing blanks. Each name also serves as comment, y unit
  // and attribute.
  const std::string names[] = {
      "quote ' single",
      "quote \" double",
      "back\\slash",
      "trail\\",
      "x\"); DROP TABLE kvr; --",
      "x'); DROP TABLE kvr; --",
      "semi;colon -- comment",
      "Кириллица «ёЁ»",
      std::string(300, 'N') + "Я",
      "\\\\\\'\\\"",
      "blank",
      "blank ",  // trailing blanks are part of the name: no match for "blank"
      " blank",
  };
  for (const std::string& name : names) {
    TKVR& kvr = AddMarked(name, 2);
    kvr.Comment = name;
    kvr.YDim = name;
    kvr.Attrs.Add(name, atString, name, TVariant::String(name));
  }
  storage_.SaveMarked("\\Group 'g\" ; --\\");
  int32_t group = storage_.ResolvePath("\\Group 'g\" ; --\\");
  ASSERT_NE(group, kStorageNotFound);
  // All thirteen names are separate rows: none is merged with another, and the kvr table is still
  // there to count.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM kvr WHERE parent_id=" + std::to_string(group)),
            static_cast<long long>(std::size(names)));

  for (const std::string& name : names) {
    // Each name is found by exact match, and its texts and its attribute are read back unchanged.
    int32_t id = storage_.FindItem(group, name);
    ASSERT_NE(id, kStorageNotFound) << name;
    TQueryResult row = storage_.Query("SELECT * FROM kvr WHERE id=" + std::to_string(id));
    EXPECT_EQ(row.Value(0, "kvrname"), name);
    EXPECT_EQ(row.Value(0, "kvrcomment"), name);
    EXPECT_EQ(row.Value(0, "ydim"), name);
    TKVRAttrList attrs;
    storage_.LoadAttributes(id, attrs);
    ASSERT_EQ(attrs.Count(), 1) << name;
    EXPECT_EQ(attrs.Get(0).Name, name);
    EXPECT_EQ(attrs.Get(0).Value, TVariant::String(name));
  }
  // A name without a backslash is reached by its path too.
  list_.Clear();
  EXPECT_NE(storage_.LoadKVR("\\Group 'g\" ; --\\x\"); DROP TABLE kvr; --"), kStorageNotFound);
  EXPECT_EQ(list_.Get(0).Name, "x\"); DROP TABLE kvr; --");
  // Names differing only in letter case are different items.
  EXPECT_EQ(storage_.FindItem(group, "QUOTE ' SINGLE"), kStorageNotFound);
}

TEST_F(StorageSaveLoadTest, LoadingWhatIsNoKVRChangesNothing) {
  storage_.MakeGroup("\\G\\Sub\\");
  // LoadKVR returns kStorageNotFound for a missing name, a missing group and a path that names a
  // group, and the list stays empty each time.
  EXPECT_EQ(storage_.LoadKVR("\\G\\missing"), kStorageNotFound);
  EXPECT_EQ(storage_.LoadKVR("\\Nowhere\\k"), kStorageNotFound);
  EXPECT_EQ(storage_.LoadKVR("\\G\\Sub"), kStorageNotFound) << "a group is not loaded";
  EXPECT_EQ(list_.Count(), 0);

  storage_.SaveMarked("\\G\\");  // nothing marked: no group, no row
  // Only G and Sub from the first line are in kvr.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM kvr"), 2);

  // A KVR with no points and no attributes still saves and loads, and comes back empty.
  AddMarked("empty");
  storage_.SaveMarked("\\G\\");
  list_.Clear();
  ASSERT_NE(storage_.LoadKVR("\\G\\empty"), kStorageNotFound);
  EXPECT_EQ(list_.Get(0).Count(), 0);
  EXPECT_EQ(list_.Get(0).Attrs.Count(), 0);
}

}  // namespace
}  // namespace tarvo::testing
