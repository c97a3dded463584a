// The module run by the console runner of the build, as an operator would script it.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>

#include "core/kvr.h"

extern char** environ;

namespace tarvo::las::testing {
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

TEST(LasBatchTest, ImportAndExportThroughKvrbatch) {
  std::string pattern = (fs::temp_directory_path() / "las_batch_XXXXXX").string();
  const fs::path dir = mkdtemp(pattern.data());
  const fs::path app = dir / "app";
  fs::create_directories(app);
  fs::create_directory_symlink(fs::path(TARVO_APP_BUILD_DIR) / "Modules", app / "Modules");
  const std::string sample = std::string(TARVO_TEST_DATA_DIR) + "/las/1.2_sample.las";
  const std::string out = (dir / "out.las").string();

  const int status = RunProgram({std::string(TARVO_APP_BUILD_DIR) + "/kvrbatch", "--app-dir", app.string(), "--file",
                                 sample, "-c", "IRunExtFunction(\\Modules\\las.dll,AFImportLAS)", "--file", out, "-c",
                                 "IRunExtFunction(\\Modules\\las.dll,AFExportLAS)"});
  EXPECT_EQ(status, 0);
  TKVR kvr("", 0, "", "");
  ASSERT_NO_THROW(kvr.LoadFromFile((app / "Projects" / "0.kvr").string()));
  EXPECT_EQ(kvr.Name, "DT");
  EXPECT_EQ(kvr.Comment, "ANY ET AL OIL WELL #12");
  TKVRValues points;
  kvr.GetValues(points);
  EXPECT_EQ(points, (TKVRValues{{1670, 123.45}, {1669.875, 123.45}, {1669.75, 123.45}}));
  std::ifstream in(out, std::ios::binary);
  const std::string written(std::istreambuf_iterator<char>(in), {});
  EXPECT_NE(written.find(" ILD.OHMM"), std::string::npos);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tarvo::las::testing
