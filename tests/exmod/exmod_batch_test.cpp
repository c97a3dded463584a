// The module loaded by the console runner from the application folder of the build.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>

#include "core/kvr.h"

extern char** environ;

namespace tarvo::exmod {
namespace {

namespace fs = std::filesystem;

int RunProgram(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ExmodBatchTest, ImportCsvThroughKvrbatch) {
  std::string pattern = (fs::temp_directory_path() / "exmod_batch_XXXXXX").string();
  const fs::path dir = mkdtemp(pattern.data());
  const fs::path app = dir / "app";
  fs::create_directories(app);
  fs::create_directory_symlink(fs::path(TARVO_APP_BUILD_DIR) / "Modules", app / "Modules");
  std::ofstream(dir / "a.csv", std::ios::binary) << "1;2\r\n3;4.5\r\n";

  const int status = RunProgram({std::string(TARVO_APP_BUILD_DIR) + "/kvrbatch", "--app-dir", app.string(),
                                 "--file", (dir / "a.csv").string(), "-c",
                                 "IRunExtFunction(\\Modules\\exmod.dll,AFImportCSV)"});
  EXPECT_EQ(status, 0);
  TKVR kvr("", 0, "", "");
  ASSERT_NO_THROW(kvr.LoadFromFile((app / "Projects" / "0.kvr").string()));
  EXPECT_EQ(kvr.Name, "a.csv");
  EXPECT_EQ(kvr.Comment, "Импорт CSV файла");
  TKVRValues points;
  kvr.GetValues(points);
  EXPECT_EQ(points, (TKVRValues{{1, 2}, {3, 4.5}}));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tarvo::exmod
