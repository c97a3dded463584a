#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/kvr_list.h"
#include "storage/kvr_storage.h"

namespace tarvo::testing {

// The private test server, from TARVO_STORAGE_HOST/PORT/USER/PASSWORD (as printed by
// scripts/storage-server.sh env); 127.0.0.1:33061, root without password by default.
struct TestServer {
  std::string Host;
  unsigned Port;
  std::string User;
  std::string Password;
  static TestServer FromEnv();
};

// A database of its own for every test process (ctest runs tests in parallel), made
// by Connect and dropped after the test.
std::string TestDatabaseName(const std::string& suffix = "");

// Connects storage to the test server and database db; a failure fails the test.
::testing::AssertionResult ConnectTestStorage(TKVRStorage& storage, const std::string& db);

// Runs action while probe (another connection) watches the server's process list: as
// soon as connection id runs a statement beginning with prefix, hit is called once.
// A probe that loses its server ends the watch. Returns the text of the StorageError
// action raised, empty when it raised none.
std::string RunWatching(TKVRStorage& probe, const std::string& id, const std::string& prefix,
                        const std::function<void()>& hit, const std::function<void()>& action);

class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Adds a marked KVR at the top of the working list.
  TKVR& AddMarked(const std::string& name, int points = 0);
  // The number of rows statement returns (first column of the first row).
  long long Count(const std::string& sql);
  // Names of the items directly in group id, in stored order.
  std::vector<std::string> Children(int32_t id);

  std::string db_ = TestDatabaseName();
  TKVRList list_{""};
  TKVRStorage storage_{&list_};
};

}  // namespace tarvo::testing
