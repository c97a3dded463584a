// The storage server stops dead (kill -9) in the middle of a save, a load, a backup and
// a restore. These tests run a private server of their own, so the other storage tests
// running at the same time keep theirs.
#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "storage/storage_fixture.h"

namespace tarvo::testing {
namespace {

namespace fs = std::filesystem;

// A private server that a test may kill: scripts/storage-server.sh over a data folder of
// its own beside the folder of the shared test server.
class CrashableServer {
 public:
  CrashableServer()
      : dir_(fs::weakly_canonical(fs::path(TARVO_APP_BUILD_DIR) / ".." / "servers" / "storage-crash")),
        script_(fs::weakly_canonical(fs::path(TARVO_TEST_DATA_DIR) / ".." / ".." / "scripts" / "storage-server.sh")) {}
  ~CrashableServer() { Run("stop"); }

  bool Start() { return Run("start"); }
  unsigned Port() const {
    std::ifstream in(dir_ / "port");
    unsigned port = 0;
    in >> port;
    return port;
  }
  // Kills the server process with SIGKILL and waits until it is gone.
  void Kill() {
    std::ifstream in(dir_ / "mysqld.pid");
    pid_t pid = 0;
    in >> pid;
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    for (int i = 0; i < 200 && ::kill(pid, 0) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }

 private:
  bool Run(const char* command) {
    const std::string line = "TARVO_STORAGE_DIR='" + dir_.string() + "' TARVO_STORAGE_PORT= '" +
                             script_.string() + "' " + command + " >/dev/null 2>&1";
    return std::system(line.c_str()) == 0;
  }

  fs::path dir_;
  fs::path script_;
};

class StorageCrashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Start()) << "the private crash-test server did not start";
    ASSERT_TRUE(Connect(storage_)) << storage_.LastConnectError();
  }

  bool Connect(TKVRStorage& storage) {
    const TestServer s = TestServer::FromEnv();
    return storage.Connect("127.0.0.1", s.User, s.Password, db_, server_.Port());
  }

  TKVR& AddMarked(const std::string& name, int points) {
    list_.AddNew(name, "");
    TKVR& kvr = list_.Get(0);
    for (int i = 0; i < points; ++i) kvr.AddXY(i, i * 0.5);
    list_.SetMarked(0, true);
    return kvr;
  }

  // Runs action and kills the server as soon as it runs a statement of the storage's
  // link that begins with prefix; then starts the server again. Returns the error the
  // action raised (empty when the kill came too late, which fails the test).
  std::string CrashDuring(const std::string& prefix, const std::function<void()>& action) {
    const std::string id = storage_.SelectValue("SELECT CONNECTION_ID()");
    TKVRStorage probe;
    if (!Connect(probe)) return "probe: " + probe.LastConnectError();
    std::atomic<bool> killed = false;
    const auto kill = [&] {
      server_.Kill();
      killed = true;
    };
    const std::string error = RunWatching(probe, id, prefix, kill, action);
    EXPECT_TRUE(killed) << "the server was not killed during " << prefix;
    EXPECT_TRUE(server_.Start()) << "the server did not come back";
    return error;
  }

  CrashableServer server_;
  std::string db_ = TestDatabaseName("_crash");
  TKVRList list_{""};
  TKVRStorage storage_{&list_};
};

// Each step kills the server once; the program goes on over a new link afterwards.
TEST_F(StorageCrashTest, EveryOperationFailsCleanlyAndWorksAgainWhenTheServerIsBack) {
  namespace fs = std::filesystem;
  const fs::path backups = fs::temp_directory_path() / ("tarvo_crash_" + db_);
  fs::remove_all(backups);
  fs::create_directories(backups);
  AddMarked("k", 7);
  storage_.SaveMarked("\\G\\");
  list_.Clear();
  AddMarked("big", kMaxKVRPoints);
  storage_.SaveMarked("\\G\\");
  ASSERT_EQ(storage_.Backup((backups / "complete").string()), kBackupDone);

  // Save: reported as failed; the name still finds the whole old KVR.
  list_.Clear();
  AddMarked("k", kMaxKVRPoints);
  EXPECT_NE(CrashDuring("INSERT INTO ots_", [&] { storage_.SaveMarked("\\G\\"); }), "");
  list_.Clear();
  ASSERT_NE(storage_.LoadKVR("\\G\\k"), kStorageNotFound);
  EXPECT_EQ(list_.Get(0).Count(), 7);
  // The half-written row went with that first operation: a later save replaces the
  // one whole KVR, and the name then finds the new one.
  EXPECT_EQ(storage_.SelectValue("SELECT COUNT(*) FROM kvr WHERE kvrname='k'"), "1");
  list_.Clear();
  AddMarked("k", 5);
  storage_.SaveMarked("\\G\\");
  list_.Clear();
  ASSERT_NE(storage_.LoadKVR("\\G\\k"), kStorageNotFound);
  EXPECT_EQ(list_.Get(0).Count(), 5);

  // Load: reported as failed; the working list is as it was.
  list_.Clear();
  AddMarked("mine", 3);
  EXPECT_NE(CrashDuring("SELECT x,y FROM ots_", [&] { storage_.LoadKVR("\\G\\big"); }), "");
  ASSERT_EQ(list_.Count(), 1);
  EXPECT_EQ(list_.Get(0).Name, "mine");
  EXPECT_EQ(list_.Get(0).Count(), 3);

  // Backup: the folder is not marked complete (no backup log).
  EXPECT_NE(CrashDuring("SELECT * FROM ots_", [&] { storage_.Backup((backups / "cut").string()); }), "");
  EXPECT_FALSE(fs::exists(backups / "cut" / "backup_log.txt"));

  // Restore: reported as failed (an error or its failure result); the data before it stay.
  storage_.Execute({"DELETE FROM kvr WHERE kvrname='k'"});
  int restored = kBackupDone;
  const std::string error =
      CrashDuring("INSERT INTO", [&] { restored = storage_.Restore((backups / "complete").string()); });
  EXPECT_TRUE(!error.empty() || restored == kRestoreFailed) << restored;
  list_.Clear();
  EXPECT_EQ(storage_.LoadKVR("\\G\\k"), kStorageNotFound);
  ASSERT_NE(storage_.LoadKVR("\\G\\big"), kStorageNotFound);
  EXPECT_EQ(list_.Get(0).Count(), kMaxKVRPoints);

  // And a restore that runs to its end brings the backup back.
  EXPECT_NE(storage_.Restore((backups / "complete").string()), kRestoreFailed);
  list_.Clear();
  ASSERT_NE(storage_.LoadKVR("\\G\\k"), kStorageNotFound);
  EXPECT_EQ(list_.Get(0).Count(), 7);

  storage_.Execute({"DROP DATABASE IF EXISTS " + db_});
  fs::remove_all(backups);
}

}  // namespace
}  // namespace tarvo::testing
