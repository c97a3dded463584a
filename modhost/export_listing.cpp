/*
 * Reads the exported function names of a module library directly from its ELF file with libelf,
 * without loading it. ElfFile owns the file descriptor and the libelf handle. SharedObjectIdentity
 * checks the ELF kind (and the shared-object type when asked) and returns class and machine, which
 * ListExportedNames compares with the running program's, read once from /proc/self/exe. Each
 * SHT_DYNSYM section is then scanned by AppendDynamicNames, which keeps the names IsModuleFunction
 * accepts, and the result is sorted and deduplicated.
 */
#include "modhost/export_listing.h"

#include "core/module_abi.h"

#include <fcntl.h>
#include <gelf.h>
#include <libelf.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>

namespace tarvo {

namespace {

class ElfFile {
 public:
  explicit ElfFile(const std::string& path) {
    // libelf requires elf_version before any other call; the static runs it once per process, and
    // if it fails every ElfFile stays empty.
    static const bool initialised = elf_version(EV_CURRENT) != EV_NONE;
    if (!initialised) return;
    fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return;
    // elf_begin may return null or a handle of a non-ELF kind; SharedObjectIdentity rejects both.
    elf_ = elf_begin(fd_, ELF_C_READ, nullptr);
  }
  ~ElfFile() {
    if (elf_) elf_end(elf_);
    if (fd_ >= 0) close(fd_);
  }
  ElfFile(const ElfFile&) = delete;
  ElfFile& operator=(const ElfFile&) = delete;

  Elf* get() const { return elf_; }

 private:
  int fd_ = -1;
  Elf* elf_ = nullptr;
};

struct ElfIdentity {
  int elfClass = ELFCLASSNONE;
  int machine = EM_NONE;
  bool operator==(const ElfIdentity&) const = default;
};

std::optional<ElfIdentity> SharedObjectIdentity(Elf* elf, bool requireShared) {
  if (!elf || elf_kind(elf) != ELF_K_ELF) return std::nullopt;
  GElf_Ehdr header;
  if (!gelf_getehdr(elf, &header)) return std::nullopt;
  // The type is checked only for libraries, not for the host executable.
  if (requireShared && header.e_type != ET_DYN) return std::nullopt;
  return ElfIdentity{gelf_getclass(elf), header.e_machine};
}

// Class and machine of the running program: a library built for another one cannot
// load here, so it lists nothing.
const std::optional<ElfIdentity>& HostIdentity() {
  // If /proc/self/exe cannot be read, this is nullopt and ListExportedNames skips the class and
  // machine comparison.
  static const std::optional<ElfIdentity> identity = [] {
    ElfFile self("/proc/self/exe");
    return SharedObjectIdentity(self.get(), false);
  }();
  return identity;
}

bool IsModuleFunction(const GElf_Sym& symbol, const char* name) {
  const int type = GELF_ST_TYPE(symbol.st_info);
  if (type != STT_FUNC && type != STT_GNU_IFUNC) return false;
  if (GELF_ST_BIND(symbol.st_info) != STB_GLOBAL) return false;
  const int visibility = GELF_ST_VISIBILITY(symbol.st_other);
  if (visibility != STV_DEFAULT && visibility != STV_PROTECTED) return false;
  // Undefined entries are imports, not functions this library defines.
  if (symbol.st_shndx == SHN_UNDEF) return false;
  if (!name || !*name) return false;
  if (std::string_view(name) == kModuleAbiVersionSymbol) return false;  // the contract's mark
  // Names starting with "_Z" are C++ mangled names.
  return std::string_view(name).substr(0, 2) != "_Z";
}

void AppendDynamicNames(Elf* elf, Elf_Scn* section, const GElf_Shdr& sectionHeader,
                        std::vector<std::string>& names) {
  // A zero entry size would divide by zero below, so such a section is skipped.
  if (sectionHeader.sh_entsize == 0) return;
  Elf_Data* data = elf_getdata(section, nullptr);
  if (!data) return;
  const size_t count = sectionHeader.sh_size / sectionHeader.sh_entsize;
  for (size_t i = 0; i < count; ++i) {
    GElf_Sym symbol;
    // Scanning stops at the first entry gelf_getsym cannot read.
    if (!gelf_getsym(data, static_cast<int>(i), &symbol)) break;
    const char* name = elf_strptr(elf, sectionHeader.sh_link, symbol.st_name);
    if (IsModuleFunction(symbol, name)) names.emplace_back(name);
  }
}

}  // namespace

std::optional<std::vector<std::string>> ListExportedNames(const std::string& path) {
  ElfFile file(path);
  const auto identity = SharedObjectIdentity(file.get(), true);
  if (!identity || (HostIdentity() && *identity != *HostIdentity())) return std::nullopt;

  bool hasDynamicSymbols = false;
  std::vector<std::string> names;
  for (Elf_Scn* section = elf_nextscn(file.get(), nullptr); section;
       section = elf_nextscn(file.get(), section)) {
    GElf_Shdr sectionHeader;
    if (!gelf_getshdr(section, &sectionHeader) || sectionHeader.sh_type != SHT_DYNSYM) continue;
    hasDynamicSymbols = true;
    AppendDynamicNames(file.get(), section, sectionHeader, names);
  }
  // A library with no dynamic symbol table gives nullopt, while a table with no module function in
  // it gives an empty list.
  if (!hasDynamicSymbols) return std::nullopt;
  std::sort(names.begin(), names.end());
  // Names repeated across dynamic symbol sections are removed after sorting.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

}  // namespace tarvo
