// Paths, groups, lookups and deletion.
#include <gtest/gtest.h>

#include "storage/sql_text.h"
#include "storage/storage_fixture.h"

namespace tarvo::testing {
namespace {

// Each case pairs a text with the statements it must split into. Pieces are trimmed and empty ones
// are dropped, so " A ;\n; B" gives A and B. Semicolons stay inside double, single or backtick
// quotes, and so do a backslash-escaped double quote, a doubled single quote and "--". An escaped
// backslash, as in "a\\", ends the quote, so the semicolon after it splits.
TEST(SqlTextTest, SplitsAtSemicolonsOutsideQuotedTexts) {
  struct Case {
    std::string text;
    std::vector<std::string> statements;
  } cases[] = {
      {"A;B;", {"A", "B"}},
      {" A ;\n; B", {"A", "B"}},
      {R"(INSERT ("a;b", 'c;d', `e;f`);X)", {R"(INSERT ("a;b", 'c;d', `e;f`))", "X"}},
      {R"(V ("x\";y");Z)", {R"(V ("x\";y"))", "Z"}},
      {R"(V ('it''s;');Z)", {R"(V ('it''s;'))", "Z"}},
      {R"(V ("a\\");Z)", {R"(V ("a\\"))", "Z"}},
      {"V ('--;');Z", {"V ('--;')", "Z"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    // Each piece is copied into a std::string so the vector can be compared with the expected one.
    for (auto s : SplitSqlStatements(c.text)) got.emplace_back(s);
    EXPECT_EQ(got, c.statements) << c.text;
  }
}

TEST(SqlTextTest, EscapeSQLEscapesBackslashFirst) {
  EXPECT_EQ(TKVRStorage::EscapeSQL(R"(a\b'c"d)"), R"(a\\b\'c\"d)");
  EXPECT_EQ(TKVRStorage::EscapeSQL(R"(\')"), R"(\\\')");
}

// Numbers get as many digits as an exact round trip needs: 0.1+0.2 keeps 17 significant digits,
// while a Single 0.1 prints as 0.1. Currency is scaled by 10000, so -12345 gives -1.2345 and 50000
// gives 5. An empty or null value gives empty text.
TEST(SqlTextTest, StoredValueTextIsExact) {
  struct Case {
    TVariant value;
    std::string text;
  } cases[] = {
      {TVariant::Double(0.1 + 0.2), "0.30000000000000004"},
      {TVariant::Double(2.5), "2.5"},
      {TVariant::Single(0.1f), "0.1"},
      {TVariant::CurrencyScaled(-12345), "-1.2345"},
      {TVariant::CurrencyScaled(50000), "5"},
      {TVariant::Int32(-7), "-7"},
      {TVariant::String("текст; \"x\""), "текст; \"x\""},
      {TVariant(), ""},
      {TVariant::Null(), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(StoredValueText(c.value), c.text);
}

using StoragePathTest = StorageTest;

// A path ending in a backslash makes every component a group, so A and B are two rows and a second
// make adds none. Without the trailing backslash the last component is a name. The root path makes
// no row at all.
TEST_F(StoragePathTest, ResolvesPathsAndMakesGroupsOnce) {
  int32_t a = storage_.MakeGroup("\\A\\B\\");
  EXPECT_EQ(storage_.MakeGroup("\\A\\B\\"), a) << "a second make finds the groups";
  EXPECT_EQ(Count("SELECT COUNT(*) FROM kvr"), 2);
  EXPECT_EQ(storage_.MakeGroup("\\A\\C"), storage_.FindItem(-1, "A")) << "C is a last name";
  EXPECT_EQ(storage_.MakeGroup("\\"), kStorageRoot);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM kvr"), 2);

  int32_t groupA = storage_.FindItem(-1, "A");
  // ResolvePath returns the id of the group part and records that part and the last name. For a
  // missing group it still records both, but returns kStorageNotFound.
  struct Case {
    std::string path;
    int32_t id;
    std::string pathText, lastName;
  } cases[] = {
      {"\\A\\B\\", a, "\\A\\B\\", ""},
      {"\\A\\B", groupA, "\\A\\", "B"},
      {"X\\A\\C", groupA, "\\A\\", "C"},  // everything up to the first backslash goes
      {"\\", kStorageRoot, "\\", ""},
      {"C", kStorageRoot, "\\", "C"},
      {"\\Q\\A\\x", kStorageNotFound, "\\Q\\A\\", "x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(storage_.ResolvePath(c.path), c.id) << c.path;
    EXPECT_EQ(storage_.PathText(), c.pathText) << c.path;
    EXPECT_EQ(storage_.LastName(), c.lastName) << c.path;
  }
  EXPECT_EQ(storage_.FindItem(kStorageNotFound, "A"), kStorageNotFound);
  EXPECT_EQ(storage_.SelectValue("SELECT id FROM kvr WHERE id=-5"), "none");
}

// There are seven rows: groups A, B, C and Z, plus one copy of k1 in each of C, A and Z.
TEST_F(StoragePathTest, DeletesGroupsRecursivelyAndRowsAlone) {
  AddMarked("k1", 3);
  storage_.SaveMarked("\\A\\B\\C\\");
  storage_.SaveMarked("\\A\\");
  storage_.SaveMarked("\\Z\\");
  ASSERT_EQ(Count("SELECT COUNT(*) FROM kvr"), 7);
  int32_t deepKVR = storage_.FindItem(storage_.ResolvePath("\\A\\B\\C\\"), "k1");

  // Removing A also takes B, C and the two copies of k1 under them, and drops the deep copy's ots_
  // points table. Only Z and its k1 are left.
  storage_.DeleteGroup("\\A\\");
  EXPECT_EQ(Children(-1), std::vector<std::string>{"Z"});
  EXPECT_EQ(Count("SELECT COUNT(*) FROM kvr"), 2);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema='" + db_ +
                  "' AND table_name='ots_" + std::to_string(deepKVR) + "'"),
            0);
  storage_.DeleteGroup("\\Missing\\");  // nothing

  // A KVR path that names a group removes only that row; its contents stay.
  int32_t z = storage_.FindItem(-1, "Z");
  // The path has no trailing backslash, so Z is its last name and only that row goes, leaving k1
  // with parent z.
  storage_.DeleteKVR("\\Z");
  EXPECT_EQ(Children(-1), std::vector<std::string>{});
  EXPECT_EQ(Children(z), std::vector<std::string>{"k1"});

  // A path without group components empties the storage.
  storage_.SaveMarked("\\Y\\");
  // The group part of \X is the root, so Y goes as well.
  storage_.DeleteGroup("\\X");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM kvr WHERE parent_id=-1"), 0);
}

}  // namespace
}  // namespace tarvo::testing
