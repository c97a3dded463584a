// Every module library built with tarvo_module() exports exactly the functions of its
// export list and the module contract's version: no std:: templates, no type
// information, no library internals.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "core/module_abi.h"
#include "support/elf_symbols.h"

namespace tarvo {
namespace {

std::string Trimmed(std::string s) {
  s.erase(std::min(s.find('#'), s.size()));
  const size_t first = s.find_first_not_of(" \t\r");
  const size_t last = s.find_last_not_of(" \t\r");
  return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

std::vector<std::string> NonEmptyLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    if (std::string t = Trimmed(line); !t.empty()) lines.push_back(t);
  return lines;
}

TEST(ModuleExports, EveryModuleExportsItsListAndTheContractVersionOnly) {
  const std::vector<std::string> modules = NonEmptyLines(TARVO_MODULE_LIST_FILE);
  ASSERT_GE(modules.size(), 3u) << "pairops, exmod and the example module at least";
  for (const std::string& entry : modules) {
    const size_t eq = entry.find('=');
    ASSERT_NE(eq, std::string::npos) << entry;
    const std::string library = entry.substr(0, eq);
    std::vector<std::string> expected = NonEmptyLines(entry.substr(eq + 1));
    expected.emplace_back(kModuleAbiVersionSymbol);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(testing::DefinedDynamicSymbols(library), expected) << library;
  }
}

}  // namespace
}  // namespace tarvo
