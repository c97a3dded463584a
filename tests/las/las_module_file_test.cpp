// The built module file exports the two module functions and nothing else.
#include <gtest/gtest.h>

#include "modhost/export_listing.h"

namespace tarvo::las::testing {
namespace {

TEST(LasModuleFile, ExportsExactlyTheModuleFunctions) {
  const std::string path = std::string(TARVO_APP_BUILD_DIR) + "/Modules/las.dll";
  EXPECT_EQ(ListExportedNames(path), (std::vector<std::string>{"AFExportLAS", "AFImportLAS"})) << path;
}

}  // namespace
}  // namespace tarvo::las::testing
