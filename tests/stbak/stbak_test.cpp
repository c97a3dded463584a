// The console backup program: its flow in-process and the program run from a script.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/ini_file.h"
#include "core/text_codec.h"
#include "stbak/stbak_flow.h"
#include "storage/storage_fixture.h"

namespace tarvo::testing {
namespace {

namespace fs = std::filesystem;

class StbakTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override {
    TKVRStorage storage;
    if (ConnectTestStorage(storage, db_)) storage.Execute({"DROP DATABASE " + db_});
    fs::remove_all(root_);
  }
  // TarvoKVR.ini of the program folder, pointing at the test server.
  void WriteSettings(unsigned port) {
    TestServer s = TestServer::FromEnv();
    TIniFile ini((root_ / "TarvoKVR.ini").string());
    ini.WriteString("StorageDB", "Host", s.Host);
    ini.WriteInteger("StorageDB", "Port", static_cast<int>(port));
    ini.WriteString("StorageDB", "Login", s.User);
    ini.WriteString("StorageDB", "Password", s.Password);
    ini.WriteString("StorageDB", "Name", db_);
    ini.UpdateFile();
  }
  int Run(const std::vector<std::string>& args, const std::string& input = "") {
    std::istringstream in(input);
    out_.str("");
    return RunStbak(args, root_.string(), in, out_, err_);
  }

  std::string db_ = TestDatabaseName("_stbak");
  fs::path root_ = fs::temp_directory_path() / ("tarvo_stbak_" + db_);
  std::ostringstream out_, err_;
};

TEST_F(StbakTest, AnythingButBackupDoesNothing) {
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {}, {"-Backup"}, {"backup"}, {"-backup2"}, {"/backup", "-backup"}}) {
    EXPECT_EQ(Run(args), 0);
    EXPECT_EQ(out_.str(), "") << (args.empty() ? "" : args[0]);
  }
}

TEST_F(StbakTest, ReportsAFailedConnection) {
  WriteSettings(1);
  EXPECT_EQ(Run({"-backup"}), 0);
  EXPECT_EQ(out_.str(), "Подключаюсь к СУБД MySQL.\nПодключиться к СУБД не удалось!\n");
}

TEST_F(StbakTest, AsksForTheFolderAndBacksUp) {
  WriteSettings(TestServer::FromEnv().Port);
  EXPECT_EQ(Run({"-backup"}, "\n"), 0);
  EXPECT_EQ(out_.str(),
            "Подключаюсь к СУБД MySQL.\nПодключился к СУБД MySQL!\nУкажите каталог:\n");

  fs::path dir = root_ / "копия";
  EXPECT_EQ(Run({"-backup"}, dir.string() + "\r\n"), 0);
  EXPECT_EQ(out_.str(), "Подключаюсь к СУБД MySQL.\nПодключился к СУБД MySQL!\nУкажите каталог:\n"
                        "Создаю BackUp в: " + dir.string() + "\nBackUp создан!\n");
  EXPECT_EQ(ReadTextLines((dir / "backup_log.txt").string()),
            (std::vector<std::string>{"kvr", "kvrh"}));
}

// A folder that cannot be made is no backup: no "BackUp создан!", and the exit status
// tells a script.
TEST_F(StbakTest, FolderThatCannotBeMadeIsNotReportedAsDone) {
  WriteSettings(TestServer::FromEnv().Port);
  fs::path dir = root_ / "two" / "levels";
  EXPECT_EQ(Run({"-backup", dir.string()}), 1);
  EXPECT_EQ(out_.str(), "Подключаюсь к СУБД MySQL.\nПодключился к СУБД MySQL!\n"
                        "Создаю BackUp в: " + dir.string() + "\n");
  EXPECT_NE(err_.str().find(dir.string()), std::string::npos) << err_.str();
  EXPECT_FALSE(fs::exists(dir));
}

TEST_F(StbakTest, BacksUpFromAScript) {
  // The program reads TarvoKVR.ini beside itself: run a copy in its own folder.
  fs::copy_file(STBAK_PROGRAM, root_ / "stbak");
  fs::create_directory_symlink(fs::path(STBAK_PROGRAM).parent_path() / "lib", root_ / "lib");
  WriteSettings(TestServer::FromEnv().Port);
  fs::path dir = root_ / "backup";
  std::string script = "cd '" + root_.string() + "' && ./stbak -backup '" + dir.string() +
                       "' > out.txt 2>&1 </dev/null";
  int status = std::system(script.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(fs::exists(dir / "kvr.sql"));
  EXPECT_TRUE(fs::exists(dir / "backup_log.txt"));
  std::ifstream out(root_ / "out.txt");
  std::string text((std::istreambuf_iterator<char>(out)), {});
  EXPECT_NE(text.find("BackUp создан!"), std::string::npos) << text;
}

}  // namespace
}  // namespace tarvo::testing
