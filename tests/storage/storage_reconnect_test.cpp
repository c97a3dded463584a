// A connection lost between and during operations.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "storage/storage_fixture.h"

namespace tarvo::testing {
namespace {

class StorageReconnectTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    ASSERT_TRUE(ConnectTestStorage(killer_, db_));
  }
  std::string ConnectionId() { return storage_.SelectValue("SELECT CONNECTION_ID()"); }

  // Runs action while a second connection cuts the storage's link as soon as the
  // server runs a statement of it beginning with prefix. Returns the error the action
  // raised; tries again (up to five times) when the cut came too late.
  std::string CutDuring(const std::string& prefix, const std::function<void()>& before,
                        const std::function<void()>& action) {
    for (int attempt = 0; attempt < 5; ++attempt) {
      before();
      const std::string id = ConnectionId();
      const std::string error =
          RunWatching(killer_, id, prefix, [&] { killer_.Execute({"KILL CONNECTION " + id}); }, action);
      if (!error.empty()) return error;
    }
    ADD_FAILURE() << "the link was never cut during " << prefix;
    return {};
  }

  TKVRStorage killer_;
};

TEST_F(StorageReconnectTest, NextOperationReconnectsAfterTheLinkWasCut) {
  std::string before = ConnectionId();
  killer_.Execute({"KILL CONNECTION " + before});
  EXPECT_GT(storage_.MakeGroup("\\After\\"), 0);
  EXPECT_NE(ConnectionId(), before);
  EXPECT_TRUE(storage_.Connected());
}

// A link cut in the middle of a save, a load or a backup raises a database error and
// leaves nothing half done; the next operation works over a new link.
TEST_F(StorageReconnectTest, LinkCutDuringAnOperationRaisesAndLeavesNothingHalfDone) {
  AddMarked("k", 7);
  storage_.SaveMarked("\\G\\");
  const TKVRValues full(kMaxKVRPoints, TKVRPoint{1.5, 2.5});
  auto markFull = [&] { list_.Get(0).SetValues(full); };
  EXPECT_NE(CutDuring("INSERT INTO ots_", markFull, [&] { storage_.SaveMarked("\\G\\"); }), "");
  int32_t group = storage_.ResolvePath("\\G\\");
  EXPECT_EQ(Children(group), std::vector<std::string>{"k"});
  list_.Clear();
  ASSERT_NE(storage_.LoadKVR("\\G\\k"), kStorageNotFound);
  EXPECT_EQ(list_.Get(0).Count(), 7);

  AddMarked("big");
  list_.Get(0).SetValues(full);
  storage_.SaveMarked("\\G\\");
  list_.Clear();
  EXPECT_NE(CutDuring("SELECT x,y FROM ots_", [&] { list_.Clear(); },
                      [&] { storage_.LoadKVR("\\G\\big"); }),
            "");
  EXPECT_EQ(list_.Count(), 0);

  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("tarvo_cut_" + db_);
  EXPECT_NE(CutDuring("SELECT * FROM ots_", [&] { fs::remove_all(dir); },
                      [&] { storage_.Backup(dir.string()); }),
            "");
  EXPECT_FALSE(fs::exists(dir / "backup_log.txt")) << "an incomplete backup is not logged";
  fs::remove_all(dir);

  ASSERT_NE(storage_.LoadKVR("\\G\\big"), kStorageNotFound);
  EXPECT_EQ(list_.Get(0).Count(), kMaxKVRPoints);
}

TEST(StorageConnectTest, UnreachableServerGivesFalseAndOperationsRaise) {
  TKVRList list("");
  TKVRStorage storage(&list);
  EXPECT_THROW(storage.MakeGroup("\\A\\"), StorageError) << "never connected";
  TestServer s = TestServer::FromEnv();
  EXPECT_FALSE(storage.Connect("127.0.0.1", s.User, s.Password, TestDatabaseName(), 1));
  EXPECT_FALSE(storage.Connected());
  EXPECT_FALSE(storage.LastConnectError().empty());
  EXPECT_THROW(storage.LoadKVR("\\A\\k"), StorageError);
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
}  // namespace tarvo::testing
