// The built module file: its dynamic symbol table holds the 21 module functions and
// nothing else, and a function found with dlsym works on a host list.

#include <dlfcn.h>
#include <fcntl.h>
#include <gelf.h>
#include <libelf.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/module_abi.h"
#include "exports.h"
#include "working_list.h"

namespace tarvo::pairops::testing {
namespace {

const std::string kModulePath = std::string(TARVO_APP_BUILD_DIR) + "/Modules/pairops.dll";

// Names of the defined global and weak symbols in the file's dynamic symbol table.
std::vector<std::string> DefinedDynamicSymbols(const std::string& path) {
  std::vector<std::string> names;
  if (elf_version(EV_CURRENT) == EV_NONE) return names;
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return names;
  Elf* elf = elf_begin(fd, ELF_C_READ, nullptr);
  for (Elf_Scn* scn = nullptr; elf && (scn = elf_nextscn(elf, scn)) != nullptr;) {
    GElf_Shdr shdr;
    if (gelf_getshdr(scn, &shdr) == nullptr || shdr.sh_type != SHT_DYNSYM) continue;
    Elf_Data* data = elf_getdata(scn, nullptr);
    const size_t count = shdr.sh_entsize ? shdr.sh_size / shdr.sh_entsize : 0;
    for (size_t i = 0; data && i < count; ++i) {
      GElf_Sym sym;
      if (gelf_getsym(data, static_cast<int>(i), &sym) == nullptr || sym.st_shndx == SHN_UNDEF) continue;
      const int bind = GELF_ST_BIND(sym.st_info);
      if (bind != STB_GLOBAL && bind != STB_WEAK) continue;
      names.emplace_back(elf_strptr(elf, shdr.sh_link, sym.st_name));
    }
  }
  if (elf) elf_end(elf);
  close(fd);
  std::sort(names.begin(), names.end());
  return names;
}

TEST(PairopsModuleFile, ExportsExactlyTheModuleFunctions) {
  std::vector<std::string> expected;
  for (const ExportEntry& e : kExports) expected.emplace_back(e.name);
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
