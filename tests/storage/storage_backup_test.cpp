// Backup of the storage database into a folder and restore from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "core/text_codec.h"
#include "storage/storage_fixture.h"

namespace tarvo::testing {
namespace {

namespace fs = std::filesystem;

// Extends StorageTest with a backup folder dir_ in the temp directory, named per database and
// removed both before and after each test.
class StorageBackupTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    dir_ = fs::temp_directory_path() / ("tarvo_backup_" + db_);
    fs::remove_all(dir_);
  }
  void TearDown() override {
    fs::remove_all(dir_);
    StorageTest::TearDown();
  }

  // Every table of the database with CHECKSUM TABLE (rows and contents).
  std::map<std::string, std::string> Tables() {
    std::map<std::string, std::string> out;
    TQueryResult tables = storage_.Query("SHOW TABLES");
    for (const auto& row : tables.Rows) {
      TQueryResult sum = storage_.Query("CHECKSUM TABLE " + row[0]);
      // CHECKSUM TABLE returns the table name and then its checksum, so column 1 changes whenever
      // any row's contents change.
      out[row[0]] = sum.Rows.at(0).at(1);
    }
    return out;
  }

  void FillStorage() {
    // The values stress the round trip: 0.1 + 0.2 has no short decimal form, 1e-310 and 5e-324 are
    // subnormal, -1.797…e308 is the most negative double, and the comment holds quotes, a
    // semicolon, a newline and a backslash.
    TKVR& a = AddMarked("a", 100);
    a.SetSingleValue({0.1 + 0.2, 1e-310});
    a.AddXY(-1.7976931348623157e308, 5e-324);
    a.Attrs.Add("q", atReal, "it's \"quoted\";\n\\", TVariant::Double(1.0 / 3));
    // A name with a Cyrillic letter and an apostrophe, and 5000 points, which are more than the
    // 100 points of a.
    AddMarked("Б 'x'", 5000);
    storage_.SaveMarked("\\Runs\\2024\\");
    storage_.MakeGroup("\\Empty group\\");
  }

  fs::path dir_;
};

TEST_F(StorageBackupTest, RestoreGivesBackTheSameTablesAndRows) {
  FillStorage();
  auto before = Tables();
  ASSERT_EQ(before.size(), 4u);  // kvr, kvrh, two point tables

  // The names come from the std::map, sorted by byte value, and the log must list them in that
  // same order.
  ASSERT_EQ(storage_.Backup(dir_.string()), kBackupDone);
  std::vector<std::string> logged = ReadTextLines((dir_ / "backup_log.txt").string());
  std::vector<std::string> names;
  for (const auto& [name, sum] : before) names.push_back(name);
  EXPECT_EQ(logged, names) << "backup_log.txt lists the tables as the server does";
  std::ifstream log(dir_ / "backup_log.txt", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(log)), {});
  std::string expected;
  for (const std::string& name : names) expected += name + "\r\n";
  // The file is read in binary mode so the check sees the exact bytes, CR LF included.
  EXPECT_EQ(bytes, expected) << "one name a line, each ended by CR LF";

  // The stored data are wiped and a table the backup never had is added; the restore must bring
  // back checksum-equal tables and remove stray.
  storage_.DeleteGroup("\\");
  storage_.Execute({"CREATE TABLE stray (a INT);"});
  ASSERT_EQ(storage_.Restore(dir_.string()), kBackupDone);
  EXPECT_EQ(Tables(), before);  // the stray table went with the replaced ones
  // In the LIKE pattern, \_ matches a literal underscore, so this looks for any database named db_
  // followed by "_re".
  EXPECT_EQ(storage_.SelectValue("SHOW DATABASES LIKE '" + db_ + "\\_re%'"), "none")
      << "neither the scratch database nor the replaced tables are left behind";

  list_.Clear();
  ASSERT_NE(storage_.LoadKVR("\\Runs\\2024\\a"), kStorageNotFound);
  EXPECT_EQ(list_.Get(0).Point(0), (TKVRPoint{0.1 + 0.2, 1e-310}));
  EXPECT_EQ(list_.Get(0).Point(1), (TKVRPoint{-1.7976931348623157e308, 5e-324}));
  EXPECT_EQ(list_.Get(0).Attrs.Get(0).Comment, "it's \"quoted\";\n\\");
  // Saving a new KVR right after the restore checks that new ids follow the restored ones.
  AddMarked("new");  // ids go on after the restored ones
  storage_.SaveMarked("\\Runs\\");
}

TEST_F(StorageBackupTest, DatabaseWithoutTablesWritesNothing) {
  // With both tables dropped there is nothing to write: the result still reports success, but no
  // folder is made.
  storage_.Execute({"DROP TABLE kvr;", "DROP TABLE kvrh;"});
  EXPECT_EQ(storage_.Backup(dir_.string()), kBackupDone);
  EXPECT_FALSE(fs::exists(dir_));
}

TEST_F(StorageBackupTest, FolderThatCannotBeMadeGivesMinus4) {
  EXPECT_EQ(storage_.Backup((dir_ / "two" / "levels").string()), kBackupFolderError);
}

// A backup that fails half-way into the folder of an earlier one leaves no log, so the
// mix of old and new table files cannot be restored.
TEST_F(StorageBackupTest, FailedBackupOverAnEarlierOneLeavesNoLog) {
  ASSERT_EQ(storage_.Backup(dir_.string()), kBackupDone);
  // A directory standing where kvrh.sql.part would be written stops that file, so the second
  // backup throws part way through; the first backup's log must be gone by then.
  fs::create_directory(dir_ / "kvrh.sql.part");  // the table file cannot be written
  EXPECT_THROW(storage_.Backup(dir_.string()), FileError);
  EXPECT_FALSE(fs::exists(dir_ / "backup_log.txt"));
  EXPECT_EQ(storage_.Restore(dir_.string()), kRestoreFailed);
}

// Broken backups: -5, and the database is left exactly as it was.
TEST_F(StorageBackupTest, BrokenBackupChangesNothing) {
  FillStorage();
  ASSERT_EQ(storage_.Backup(dir_.string()), kBackupDone);
  AddMarked("after backup", 3);
  storage_.SaveMarked("\\");
  auto current = Tables();

  // Each case takes a fresh backup, adds a marker table, takes a snapshot and then damages the
  // backup; the failed restore must leave every table, marker included, exactly as in the
  // snapshot.
  struct Case {
    const char* what;
    std::function<void()> damage;
  } cases[] = {
      {"no backup_log.txt", [&] { fs::remove(dir_ / "backup_log.txt"); }},
      {"a listed table's file missing", [&] { fs::remove(dir_ / "kvrh.sql"); }},
      {"a file that is no SQL",
       [&] { std::ofstream(dir_ / "kvrh.sql") << "this is; not 'SQL"; }},
      {"a file creating another table",
       [&] { std::ofstream(dir_ / "kvrh.sql") << "CREATE TABLE other (a INT);"; }},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir_);
    ASSERT_EQ(storage_.Backup(dir_.string()), kBackupDone);
    storage_.Execute({"CREATE TABLE marker (a INT);"});
    auto expected = Tables();
    c.damage();
    EXPECT_EQ(storage_.Restore(dir_.string()), kRestoreFailed) << c.what;
    EXPECT_EQ(Tables(), expected) << c.what;
    storage_.Execute({"DROP TABLE marker;"});
  }
  // A folder that does not exist fails the same way, and the data saved after the backup stay.
  EXPECT_EQ(storage_.Restore((dir_ / "missing").string()), kRestoreFailed);
  EXPECT_EQ(Tables(), current);
}

}  // namespace
}  // namespace tarvo::testing
