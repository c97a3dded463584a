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

// The two lines the program prints once the connection succeeds; tests put them in front of the
// output they expect from each command.
const std::string kConnected = "Подключаюсь к СУБД MySQL.\nПодключился к СУБД MySQL!\n";

// Each test gets a fresh program folder root_ in the temp directory, named after its own database;
// TearDown drops that database and removes the folder.
class StbakTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Removing first clears anything left by an earlier run that used the same name (the name
    // comes from the process id), so no old backup or settings file leaks into this test.
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override {
    TKVRStorage storage;
    // The database is dropped only if a connection succeeds, so tests that never wrote settings,
    // or that pointed the program at a dead port, still tear down without failing.
    if (ConnectTestStorage(storage, db_)) storage.Execute({"DROP DATABASE " + db_});
    fs::remove_all(root_);
  }
  // TarvoKVR.ini of the program folder, pointing at the test server.
  void WriteSettings(unsigned port = TestServer::FromEnv().Port) {
    // The port parameter lets a test aim the program at a port where nothing listens
    // (FailedConnectionIsAFailure passes 1), while host, login and password still come from the
    // environment.
    TestServer s = TestServer::FromEnv();
    TIniFile ini((root_ / "TarvoKVR.ini").string());
    ini.WriteString("StorageDB", "Host", s.Host);
    ini.WriteInteger("StorageDB", "Port", static_cast<int>(port));
    ini.WriteString("StorageDB", "Login", s.User);
    ini.WriteString("StorageDB", "Password", s.Password);
    ini.WriteString("StorageDB", "Name", db_);
    ini.UpdateFile();
  }
  // Feeds input to the program as its standard input and clears out_ and err_ first, so each check
  // sees only this run's output; terminal says whether that input counts as an interactive
  // terminal, which decides whether restore asks for confirmation.
  int Run(const std::vector<std::string>& args, const std::string& input = "", bool terminal = false) {
    std::istringstream in(input);
    out_.str("");
    err_.str("");
    return RunStbak(args, root_.string(), {in, out_, err_, terminal});
  }
  // The names of the items in the root group of the test database.
  std::vector<std::string> RootNames() {
    TKVRStorage storage;
    EXPECT_TRUE(ConnectTestStorage(storage, db_));
    std::vector<std::string> names;
    // parent_id=-1 marks items of the root group, and ordering by id gives them in the order they
    // were made.
    for (const auto& row : storage.Query("SELECT kvrname FROM kvr WHERE parent_id=-1 ORDER BY id").Rows)
      names.push_back(row.at(0));
    return names;
  }
  void MakeGroup(const std::string& path) {
    TKVRStorage storage;
    ASSERT_TRUE(ConnectTestStorage(storage, db_));
    storage.MakeGroup(path);
  }
  // A backup of the test database holding the root group A.
  fs::path BackupWithGroupA() {
    // The backup is taken while A exists, then A is replaced by B, so RootNames tells the two
    // states apart: {"B"} before a restore and {"A"} after one.
    WriteSettings();
    MakeGroup("\\A\\");
    const fs::path dir = root_ / "copy";
    EXPECT_EQ(Run({"-backup", dir.string()}), 0) << err_.str();
    TKVRStorage storage;
    EXPECT_TRUE(ConnectTestStorage(storage, db_));
    storage.DeleteGroup("\\A\\");
    storage.MakeGroup("\\B\\");
    return dir;
  }

  std::string db_ = TestDatabaseName("_stbak");
  fs::path root_ = fs::temp_directory_path() / ("tarvo_stbak_" + db_);
  std::ostringstream out_, err_;
};

TEST_F(StbakTest, UsageForHelpAndBareCallBadUsageOtherwise) {
  // An empty argument list, --help and -h all print the usage to stdout with status 0.
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{{}, {"--help"}, {"-h"}}) {
    EXPECT_EQ(Run(args), 0);
    EXPECT_EQ(out_.str(), kStbakUsage);
  }
  // Wrong case, no dash, trailing text on the switch, extra words, a missing folder and an unknown
  // flag are all status 2, with the usage on stderr and nothing on stdout.
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {"-Backup"}, {"backup"}, {"-backup2"}, {"-backup", "a", "b"}, {"-restore"}, {"-restore", "--yes"},
           {"-restore", "a", "b"}, {"-restore", "a", "--force"}}) {
    EXPECT_EQ(Run(args), 2) << args[0];
    EXPECT_EQ(out_.str(), "") << args[0];
    EXPECT_NE(err_.str().find(kStbakUsage), std::string::npos) << args[0];
  }
}

TEST_F(StbakTest, FailedConnectionIsAFailure) {
  // Nothing listens on port 1, so the second line of kConnected is replaced by the failure line,
  // and the status is 1.
  WriteSettings(1);
  EXPECT_EQ(Run({"-backup"}), 1);
  EXPECT_EQ(out_.str(), "Подключаюсь к СУБД MySQL.\nПодключиться к СУБД не удалось!\n");
  EXPECT_NE(err_.str(), "");  // the client library's reason
}

TEST_F(StbakTest, AsksForTheFolderAndBacksUp) {
  WriteSettings();
  // An empty answer to the folder prompt ends with status 0 and no backup: the output stops right
  // after the prompt.
  EXPECT_EQ(Run({"-backup"}, "\n"), 0);
  EXPECT_EQ(out_.str(), kConnected + "Укажите каталог:\n");

  fs::path dir = root_ / "копия";
  // The answer ends with CR LF, and backup_log.txt is then found in "копия" itself, so the CR is
  // not taken into the folder name.
  EXPECT_EQ(Run({"-backup"}, dir.string() + "\r\n"), 0);
  EXPECT_EQ(out_.str(), kConnected + "Укажите каталог:\nСоздаю BackUp в: " + dir.string() + "\nBackUp создан!\n");
  // A fresh database holds just these two tables, one name per line of the log.
  EXPECT_EQ(ReadTextLines((dir / "backup_log.txt").string()), (std::vector<std::string>{"kvr", "kvrh"}));
}

// A folder that cannot be made is no backup: no "BackUp создан!", and the exit status
// tells a script.
TEST_F(StbakTest, FolderThatCannotBeMadeIsNotReportedAsDone) {
  WriteSettings();
  // root_/two does not exist, and the backup cannot make this folder.
  fs::path dir = root_ / "two" / "levels";
  EXPECT_EQ(Run({"-backup", dir.string()}), 1);
  EXPECT_EQ(out_.str(), kConnected + "Создаю BackUp в: " + dir.string() + "\n");
  // The error text names the folder, so a script's log shows which path failed.
  EXPECT_NE(err_.str().find(dir.string()), std::string::npos) << err_.str();
  EXPECT_FALSE(fs::exists(dir));
}

TEST_F(StbakTest, RestoreAsksOnATerminal) {
  const fs::path dir = BackupWithGroupA();
  // On a terminal the program asks; the answer "нет" gives status 1 and the cancel message, and
  // the root still holds only B.
  EXPECT_EQ(Run({"-restore", dir.string()}, "нет\n", true), 1);
  EXPECT_EQ(out_.str(), kConnected +
                            "Восстановить хранилище из резервной копии? Все текущие данные будут заменены. "
                            "(да/нет): Восстановление отменено. Хранилище не изменено.\n");
  EXPECT_EQ(RootNames(), std::vector<std::string>{"B"});

  // The answer "да" restores the backup, and A is back in place of B.
  EXPECT_EQ(Run({"-restore", dir.string()}, "да\n", true), 0) << err_.str();
  EXPECT_NE(out_.str().find("Восстановление завершено !\n"), std::string::npos) << out_.str();
  EXPECT_EQ(RootNames(), std::vector<std::string>{"A"});
}

// Nothing is changed unless the folder holds a backup and the restore was confirmed.
TEST_F(StbakTest, RestoreRefusalsChangeNothing) {
  const fs::path dir = BackupWithGroupA();

  // With neither a terminal nor --yes, restore refuses instead of waiting for an answer.
  EXPECT_EQ(Run({"-restore", dir.string()}), 1);  // no terminal, no --yes
  EXPECT_NE(err_.str().find("только с ключом --yes"), std::string::npos) << err_.str();

  // root_ holds the settings but no backup_log.txt.
  EXPECT_EQ(Run({"-restore", root_.string(), "--yes"}), 1);  // no backup_log.txt
  EXPECT_NE(err_.str().find("нет файла backup_log.txt"), std::string::npos) << err_.str();
  // out_ stays empty, so this check comes before the program connects.
  EXPECT_EQ(out_.str(), "");

  // The log still lists kvrh, but its file is gone.
  fs::remove(dir / "kvrh.sql");  // a damaged backup
  EXPECT_EQ(Run({"-restore", dir.string(), "--yes"}), 1);
  EXPECT_NE(err_.str().find("Поврежденная резервная копия. Восстановление невозможно !\n"
                            "Хранилище оставлено таким, каким было до восстановления."),
            std::string::npos)
      << err_.str();
  // After all three refusals the root still holds only B.
  EXPECT_EQ(RootNames(), std::vector<std::string>{"B"});
}

// The program itself, as a nightly script runs it: backup, then restore with --yes.
TEST_F(StbakTest, BacksUpAndRestoresFromAScript) {
  // The program reads TarvoKVR.ini beside itself: run a copy in its own folder.
  fs::copy_file(STBAK_PROGRAM, root_ / "stbak");
  // The copy runs from root_, so a lib link beside it points at the lib folder beside the built
  // program.
  fs::create_directory_symlink(fs::path(STBAK_PROGRAM).parent_path() / "lib", root_ / "lib");
  WriteSettings();
  MakeGroup("\\Night\\");
  const fs::path dir = root_ / "backup";
  auto run = [&](const std::string& args) {
    // Standard input comes from /dev/null, so there is neither a terminal nor an answer; both
    // output streams go to out.txt, which run reads back after the program ends.
    const std::string script = "cd '" + root_.string() + "' && ./stbak " + args + " > out.txt 2>&1 </dev/null";
    const int status = std::system(script.c_str());
    std::ifstream out(root_ / "out.txt");
    // A program ended by a signal maps to -1, which never equals the expected status 0.
    return std::make_pair(WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                          std::string((std::istreambuf_iterator<char>(out)), {}));
  };
  auto [backupStatus, backupText] = run("-backup '" + dir.string() + "'");
  EXPECT_EQ(backupStatus, 0) << backupText;
  EXPECT_NE(backupText.find("BackUp создан!"), std::string::npos) << backupText;
  EXPECT_TRUE(fs::exists(dir / "kvr.sql"));

  // Later is made after the backup, so a full restore must drop it and leave only Night.
  MakeGroup("\\Later\\");
  auto [restoreStatus, restoreText] = run("-restore '" + dir.string() + "' --yes");
  EXPECT_EQ(restoreStatus, 0) << restoreText;
  EXPECT_NE(restoreText.find("Восстановление завершено !"), std::string::npos) << restoreText;
  EXPECT_EQ(RootNames(), std::vector<std::string>{"Night"});
}

}  // namespace
}  // namespace tarvo::testing
