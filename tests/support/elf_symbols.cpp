/*
 * Opens a file with libelf, walks its sections and, from each dynamic symbol table, collects the
 * names of symbols that are both defined and of global or weak binding, then sorts them. If
 * libelf, the file or the ELF header fails, the function returns whatever was gathered so far,
 * which is then empty.
 */
#include "support/elf_symbols.h"

#include <fcntl.h>
#include <gelf.h>
#include <libelf.h>
#include <unistd.h>

#include <algorithm>

namespace tarvo::testing {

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
    // A zero entry size gives a count of 0, so a malformed header skips the section instead of
    // dividing by zero.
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

}  // namespace tarvo::testing
