// The six storage commands through the engine's dispatcher.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "core/date_time.h"
#include "engine/engine.h"
#include "storage/cmd/storage_module.h"
#include "storage/storage_fixture.h"
#include "support/fake_host.h"

namespace tarvo::testing {
namespace {

// Attaches the storage module to an engine and connects it to this process's own database, which
// TearDown drops; FakeHost collects the messages the dispatcher posts.
class StorageCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_.AttachStorage(&module_);
    TestServer s = TestServer::FromEnv();
    ASSERT_TRUE(module_.Connect({s.Host, s.User, s.Password, db_, s.Port}))
        << module_.Storage().LastConnectError();
  }
  void TearDown() override {
    if (module_.Storage().Connected()) module_.Storage().Execute({"DROP DATABASE " + db_});
  }
  // Each storage command here takes one path argument.
  int32_t Run(const std::string& name, const std::string& arg) { return engine_.RunCommand(name, {arg}); }
  // The new KVR takes index 0 with one point and is marked, so the save commands pick it up.
  void Mark(const std::string& name) {
    engine_.List().AddNew(name, "");
    engine_.List().Get(0).AddXY(1, 2);
    engine_.List().SetMarked(0, true);
  }

  std::string db_ = TestDatabaseName();
  FakeHost host_;
  TEngine engine_{std::filesystem::temp_directory_path().string(), host_};
  TStorageModule module_{engine_};
};

TEST_F(StorageCommandsTest, CommandsActOnTheStorage) {
  TKVRStorage& s = module_.Storage();
  Mark("k");
  EXPECT_EQ(Run("ISaveSTKVR", "\\Results\\"), 0);
  EXPECT_EQ(Run("IMakeSTGroup", "\\A\\B\\C"), 0);
  EXPECT_NE(s.ResolvePath("\\A\\B\\"), kStorageNotFound);
  // Without a trailing backslash the last name, C, is not made into a group; only A and B are
  // made.
  EXPECT_EQ(s.ResolvePath("\\A\\B\\C\\"), kStorageNotFound);

  engine_.List().Clear();
  EXPECT_EQ(Run("ILoadSTKVR", "\\Results\\k"), 0);
  ASSERT_EQ(engine_.List().Count(), 1);
  EXPECT_EQ(engine_.List().Get(0).Name, "k");
  // A missing KVR gives -1 and leaves the working list as it was.
  EXPECT_EQ(Run("ILoadSTKVR", "\\Results\\missing"), -1);
  EXPECT_EQ(engine_.List().Count(), 1);

  // Unresolved paths do nothing and succeed.
  EXPECT_EQ(Run("IDeleteSTKVR", "\\Nowhere\\k"), 0);
  EXPECT_EQ(Run("IDeleteSTGroup", "\\Nowhere\\"), 0);

  engine_.List().SetMarked(0, true);
  // The marked KVR goes into a new group inside \Archive\, named by the time of the save; the
  // regex accepts names such as "10.12.2024 9:05:07".
  EXPECT_EQ(Run("ISaveSTKVRToDir", "\\Archive\\"), 0);
  int32_t archive = s.ResolvePath("\\Archive\\");
  TQueryResult stamped = s.Query("SELECT * FROM kvr WHERE parent_id=" + std::to_string(archive));
  ASSERT_EQ(stamped.RowCount(), 1u);
  EXPECT_TRUE(std::regex_match(stamped.Value(0, "kvrname"),
                               std::regex(R"(\d\d\.\d\d\.\d{4} \d{1,2}:\d\d:\d\d)")))
      << stamped.Value(0, "kvrname");
  EXPECT_NE(s.FindItem(std::stoi(stamped.Value(0, "id")), "k"), kStorageNotFound);

  EXPECT_EQ(Run("IDeleteSTKVR", "\\Results\\k"), 0);
  EXPECT_EQ(s.FindItem(s.ResolvePath("\\Results\\"), "k"), kStorageNotFound);
  EXPECT_EQ(Run("IDeleteSTGroup", "\\A\\"), 0);
  EXPECT_EQ(s.FindItem(-1, "A"), kStorageNotFound);
  // Both the unresolved deletes and the -1 from the missing load leave the host without messages.
  EXPECT_TRUE(host_.Messages().empty());
}

TEST(StorageStampTest, NamesTheGroupByDateAndLongTime) {
  // The hour has no leading zero, while minutes and seconds have two digits each.
  EXPECT_EQ(StorageStampName(EncodeDate(2024, 12, 10) + EncodeTime(9, 5, 7, 0)), "10.12.2024 9:05:07");
}

TEST(StorageCommandsErrorTest, DatabaseErrorIsReportedByTheDispatcher) {
  FakeHost host;
  TEngine engine(std::filesystem::temp_directory_path().string(), host);
  TStorageModule module(engine);
  engine.AttachStorage(&module);
  // Port 1 makes the connection fail; each command then returns -1, and the dispatcher posts one
  // message naming the command and its argument.
  EXPECT_FALSE(module.Connect({"127.0.0.1", "root", "", TestDatabaseName(), 1}));
  engine.List().AddNew("k", "");
  engine.List().SetMarked(0, true);
  EXPECT_EQ(engine.RunCommand("ISaveSTKVR", {"\\Results\\"}), -1);
  EXPECT_EQ(engine.RunCommand("ILoadSTKVR", {"\\Results\\k"}), -1);
  EXPECT_EQ(host.Messages(), (std::vector<std::string>{
                                 "Ошибка выполнения функции: ISaveSTKVR(\\Results\\)",
                                 "Ошибка выполнения функции: ILoadSTKVR(\\Results\\k)"}));
  // The failed load leaves the working list as it was.
  EXPECT_EQ(engine.List().Count(), 1);
}

}  // namespace
}  // namespace tarvo::testing
