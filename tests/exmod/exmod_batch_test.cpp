// The module loaded by the console runner from the application folder of the build.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/kvr.h"
#include "support/run_program.h"

namespace tarvo::exmod {
namespace {

namespace fs = std::filesystem;

TEST(ExmodBatchTest, ImportCsvThroughKvrbatch) {
  const fs::path dir = tarvo::testing::MakeFolderWithBuiltApp("exmod_batch_");
  const fs::path app = dir / "app";
  // Semicolon-separated rows with CR LF endings and a decimal point; they should come back as two
  // points.
  std::ofstream(dir / "a.csv", std::ios::binary) << "1;2\r\n3;4.5\r\n";

  // The command names the module path with escaped backslashes, and the function to run inside it.
  const int status = tarvo::testing::RunProgram({std::string(TARVO_APP_BUILD_DIR) + "/kvrbatch", "--app-dir", app.string(),
                                 "--file", (dir / "a.csv").string(), "-c",
                                 "IRunExtFunction(\\Modules\\exmod.dll,AFImportCSV)"});
  EXPECT_EQ(status, 0);
  TKVR kvr("", 0, "", "");
  // The imported KVR is expected to be saved as Projects/0.kvr under the app folder.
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
