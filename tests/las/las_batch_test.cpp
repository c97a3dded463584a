// The module run by the console runner of the build, as an operator would script it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/kvr.h"
#include "support/run_program.h"

namespace tarvo::las::testing {
namespace {

namespace fs = std::filesystem;

TEST(LasBatchTest, ImportAndExportThroughKvrbatch) {
  const fs::path dir = tarvo::testing::MakeFolderWithBuiltApp("las_batch_");
  const fs::path app = dir / "app";
  const std::string sample = std::string(TARVO_TEST_DATA_DIR) + "/las/1.2_sample.las";
  const std::string out = (dir / "out.las").string();

  const int status = tarvo::testing::RunProgram({std::string(TARVO_APP_BUILD_DIR) + "/kvrbatch", "--app-dir", app.string(), "--file",
                                 sample, "-c", "IRunExtFunction(\\Modules\\las.dll,AFImportLAS)", "--file", out, "-c",
                                 "IRunExtFunction(\\Modules\\las.dll,AFExportLAS)"});
  // kvrbatch runs as a child process: the sample is imported, then the list is exported to
  // out.las, each -c command following its --file.
  EXPECT_EQ(status, 0);
  TKVR kvr("", 0, "", "");
  // The import is read back from the Projects folder of the app copy, where the first KVR is
  // 0.kvr.
  ASSERT_NO_THROW(kvr.LoadFromFile((app / "Projects" / "0.kvr").string()));
  EXPECT_EQ(kvr.Name, "DT");
  EXPECT_EQ(kvr.Comment, "ANY ET AL OIL WELL #12");
  TKVRValues points;
  kvr.GetValues(points);
  // The sample's first three rows: depth falls by 0.125 from 1670 and DT stays 123.45.
  EXPECT_EQ(points, (TKVRValues{{1670, 123.45}, {1669.875, 123.45}, {1669.75, 123.45}}));
  std::ifstream in(out, std::ios::binary);
  const std::string written(std::istreambuf_iterator<char>(in), {});
  // The export wrote an ILD curve with the OHMM unit.
  EXPECT_NE(written.find(" ILD.OHMM"), std::string::npos);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tarvo::las::testing
