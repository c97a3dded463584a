// kvrbatch --storage against the private storage server.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "batch/kvrbatch_fixture.h"
#include "core/ini_file.h"
#include "storage/storage_fixture.h"

namespace tarvo {
namespace {

using nlohmann::json;

// Points the application's TarvoKVR.ini at the test server taken from the environment, using a
// database named for this test. Run then reaches that server through the ini file.
class KvrbatchStorage : public Kvrbatch {
 protected:
  void SetUp() override {
    const testing::TestServer s = testing::TestServer::FromEnv();
    TIniFile ini((app_ / "TarvoKVR.ini").string());
    ini.WriteString("StorageDB", "Host", s.Host);
    ini.WriteInteger("StorageDB", "Port", static_cast<int>(s.Port));
    ini.WriteString("StorageDB", "Login", s.User);
    ini.WriteString("StorageDB", "Password", s.Password);
    ini.WriteString("StorageDB", "Name", db_);
    // The StorageDB values only reach the file, where the spawned kvrbatch reads them, once
    // UpdateFile is called.
    ini.UpdateFile();
  }
  void TearDown() override {
    TKVRStorage storage;
    // The database is dropped only if a connection succeeds, so a test that never reached the
    // server still tears down quietly.
    if (testing::ConnectTestStorage(storage, db_)) storage.Execute({"DROP DATABASE " + db_});
  }
  std::string db_ = testing::TestDatabaseName("_batch");
};

TEST_F(KvrbatchStorage, StorageGroupListsGroupsFirstThenKVRs) {
  // All KVR are selected and saved into group \Runs\, and then a subgroup 2024 is made inside it.
  ASSERT_EQ(Run({"-c", "IInsertConst(1)", "-c", "ICreateKVR(Гамма,каротаж)", "-c", "ISelectAllKVR()",
                 "-c", "ISaveSTKVR(\\Runs\\)", "-c", "IMakeSTGroup(\\Runs\\2024\\)"})
                .status,
            0);
  const BatchRun text = Run({"--storage", "\\Runs\\"});
  ASSERT_EQ(text.status, 0) << text.err;
  // Groups come before KVRs. A group row shows only its name, with a trailing backslash.
  EXPECT_EQ(text.out,
            "Group \\Runs\\\n"
            "  Kind   Name     Comment  X  Y  Points\n"
            "  group  2024\\\n"
            "  KVR    Const=1  Const    X  Y       1\n"
            "  KVR    Гамма    каротаж  X  Y       0\n");
  // A path without its backslashes names the same group.
  const json doc = json::parse(Run({"--storage", "Runs", "--json"}).out);
  EXPECT_EQ(doc["group"], "\\Runs\\");
  // Three items: the group 2024, then Const=1 with one point, then Гамма.
  ASSERT_EQ(doc["items"].size(), 3u);
  EXPECT_EQ(doc["items"][0]["kind"], "group");
  EXPECT_EQ(doc["items"][1]["points"], 1);
  EXPECT_EQ(doc["items"][2]["name"], "Гамма");

  const BatchRun root = Run({"--storage", "\\"});
  EXPECT_NE(root.out.find("  group  Runs\\\n"), std::string::npos) << root.out;

  // A group that does not exist gives exit 1, an empty stdout, and the path in the message.
  const BatchRun missing = Run({"--storage", "\\Runs\\1999\\"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_NE(missing.err.find("--storage \\Runs\\1999\\: no such group"), std::string::npos) << missing.err;
}

TEST_F(KvrbatchStorage, UnreachableStorageIsAFailureWithItsReason) {
  TIniFile ini((app_ / "TarvoKVR.ini").string());
  // Port 1 is written so the connection fails. The run must end with 1 and give the reason.
  ini.WriteInteger("StorageDB", "Port", 1);
  ini.UpdateFile();
  const BatchRun run = Run({"--storage", "\\"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot connect to the storage"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace tarvo
