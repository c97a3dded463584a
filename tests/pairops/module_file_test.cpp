// The built module file: its dynamic symbol table holds the 21 module functions and
// the module contract's version, nothing else, and a function found with dlsym works on a host list.

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/module_abi.h"
#include "exports.h"
#include "support/elf_symbols.h"
#include "working_list.h"

namespace tarvo::pairops::testing {
namespace {

using tarvo::testing::DefinedDynamicSymbols;

const std::string kModulePath = std::string(TARVO_APP_BUILD_DIR) + "/Modules/pairops.dll";

TEST(PairopsModuleFile, ExportsExactlyTheModuleFunctions) {
  std::vector<std::string> expected;
  for (const ExportEntry& e : kExports) expected.emplace_back(e.name);
  expected.emplace_back(kModuleAbiVersionSymbol);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(DefinedDynamicSymbols(kModulePath), expected) << kModulePath;
}

TEST(PairopsModuleFile, LoadedFunctionWorksOnHostList) {
  void* handle = dlopen(kModulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  for (const ExportEntry& e : kExports) EXPECT_NE(dlsym(handle, e.name), nullptr) << e.name;
  auto summ = reinterpret_cast<TModuleFunction>(dlsym(handle, "EFSumm"));
  ASSERT_NE(summ, nullptr);
  auto summOfTest = &EFSumm;
  EXPECT_NE(reinterpret_cast<void*>(summ), reinterpret_cast<void*>(summOfTest)) << "not the module's own copy";

  TKVRList list("");
  Push(list, {{-5, 1}, {5, 1}, {15, 1}});
  Push(list, {{0, 0}, {10, 10}});
  EXPECT_EQ(summ(&list), 0);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Get(0).Comment, "EFSumm");
  EXPECT_EQ(PointsOf(list.Get(0)), (TKVRValues{{-5, 1}, {5, 6}, {15, 11}}));
  // A fault inside the module comes back as 1, not as an exception.
  Push(list, {{0, 1e308}});
  Push(list, {{0, 1e308}});
  EXPECT_EQ(summ(&list), 1);
  list.Clear();
  dlclose(handle);
}

}  // namespace
}  // namespace tarvo::pairops::testing
