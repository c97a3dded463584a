/*
 * Shared storage-test helpers: they read the test server's settings from the environment, give
 * each test process its own database name, connect with a readable failure message, and provide
 * the StorageTest fixture with its setup and teardown. RunWatching lets a test act at a chosen
 * moment of another connection's work: a second connection polls the server's process list for the
 * statement that the watched connection is running, while the action runs on the calling thread.
 */
#include "storage/storage_fixture.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "storage/storage_error.h"

namespace tarvo::testing {

namespace {
std::string Env(const char* name, const std::string& def) {
  const char* v = std::getenv(name);
  // A variable that is set but empty counts as unset.
  return v && *v ? v : def;
}
}  // namespace

TestServer TestServer::FromEnv() {
  return {Env("TARVO_STORAGE_HOST", "127.0.0.1"),
          static_cast<unsigned>(std::stoul(Env("TARVO_STORAGE_PORT", "33061"))),
          Env("TARVO_STORAGE_USER", "root"), Env("TARVO_STORAGE_PASSWORD", "")};
}

std::string TestDatabaseName(const std::string& suffix) {
  // The process id keeps parallel test processes apart: for example, pid 4242 with suffix "_stbak"
  // gives "tarvo_t4242_stbak".
  return "tarvo_t" + std::to_string(getpid()) + suffix;
}

::testing::AssertionResult ConnectTestStorage(TKVRStorage& storage, const std::string& db) {
  TestServer s = TestServer::FromEnv();
  if (storage.Connect(s.Host, s.User, s.Password, db, s.Port))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "the storage test server at " << s.Host << ":" << s.Port
         << " cannot be reached (start it: scripts/storage-server.sh start; eval "
            "\"$(scripts/storage-server.sh env)\"): "
         << storage.LastConnectError();
}

void StorageTest::SetUp() { ASSERT_TRUE(ConnectTestStorage(storage_, db_)); }

void StorageTest::TearDown() {
  if (!storage_.Connected()) return;
  // Errors are swallowed so a teardown after a lost connection or a stopped server does not throw
  // out of the fixture.
  try {
    storage_.Execute({"DROP DATABASE IF EXISTS " + db_});
  } catch (...) {
  }
}

TKVR& StorageTest::AddMarked(const std::string& name, int points) {
  list_.AddNew(name, "");
  TKVR& kvr = list_.Get(0);
  for (int i = 0; i < points; ++i) kvr.AddXY(i, i * 0.5);
  list_.SetMarked(0, true);
  return kvr;
}


long long StorageTest::Count(const std::string& sql) { return std::stoll(storage_.SelectValue(sql)); }

std::vector<std::string> StorageTest::Children(int32_t id) {
  std::vector<std::string> names;
  TQueryResult r = storage_.Query("SELECT kvrname FROM kvr WHERE parent_id=" + std::to_string(id) +
                                  " ORDER BY id");
  for (size_t i = 0; i < r.RowCount(); ++i) names.push_back(r.Value(i, "kvrname"));
  return names;
}

std::string RunWatching(TKVRStorage& probe, const std::string& id, const std::string& prefix,
                        const std::function<void()>& hit, const std::function<void()>& action) {
  std::atomic<bool> done = false;
  std::thread watcher([&] {
    // LEFT cuts the running statement to the prefix length, so it can be compared for equality;
    // IFNULL turns an idle connection into ''.
    const std::string sql = "SELECT IFNULL(LEFT(INFO, " + std::to_string(prefix.size()) +
                            "), '') FROM information_schema.PROCESSLIST WHERE ID=" + id;
    try {
      // The loop polls with no pause until done is set, and it calls hit at most once.
      while (!done) {
        if (probe.SelectValue(sql) == prefix) {
          hit();
          return;
        }
      }
    } catch (...) {
    }
  });
  std::string error;
  try {
    action();
  } catch (const StorageError& e) {
    error = e.what();
  }
  // done is set only after action returns, so the watcher stops even if the prefix never appeared;
  // the join must come before returning, because the thread uses these locals by reference.
  done = true;
  watcher.join();
  return error;
}

}  // namespace tarvo::testing
