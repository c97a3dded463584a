#include "modhost/export_listing.h"

#include <gtest/gtest.h>

#include "modhost/app_folder.h"

namespace tarvo {
namespace {

using Names = std::vector<std::string>;

std::string Built(const std::string& module) {
  return std::string(MODHOST_TEST_MODULES_DIR) + "/" + module + ".dll";
}

TEST(ListExportedNames, DefinedGlobalFunctionsSortedByName) {
  // Data, weak, C++ and hidden symbols of the probe library are left out.
  EXPECT_EQ(ListExportedNames(Built("probe")),
            (Names{"CountItems", "MinusThree", "PushThenThrow", "ReadMissingIndex", "Seven",
                   "ThrowNonStd"}));
  EXPECT_EQ(ListExportedNames(Built("first")), (Names{"OnlyFirst", "Shared"}));
  // Listing does not load: a library with an unresolved symbol still lists its exports.
  EXPECT_EQ(ListExportedNames(Built("unresolved")), Names{"NeedsMissing"});
}

TEST(ListExportedNames, FailsForFilesThatAreNoSharedObject) {
  testing::TempAppFolder app;
  app.AddFile("text.dll", "MZ not a library");
  app.AddFile("empty.dll", "");
  app.AddFolder("folder.dll");
  for (const char* name : {"text.dll", "empty.dll", "folder.dll", "missing.dll"})
    EXPECT_FALSE(ListExportedNames((app / name).string()).has_value()) << name;
}

}  // namespace
}  // namespace tarvo
