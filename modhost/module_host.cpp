/*
 * Loads module libraries with dlopen and calls their exported functions on a KVR list. Call first
 * looks the name up in every loaded library through FindLoaded. Only when none defines it does
 * Call open the named file, check its contract version and look the name up there. Each load
 * attempt appends one TLibrary to libraries_, empty for a failure, so LoadedEntries mirrors the
 * attempts; libraries stay open until UnloadAll or destruction.
 */
#include "modhost/module_host.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <exception>

#include "core/app_paths.h"
#include "core/file_io.h"
#include "core/kvr_list.h"
#include "core/module_abi.h"

namespace tarvo {

namespace {

// dlerror returns null when no error is pending, which becomes an empty string here.
std::string LoaderMessage() {
  const char* text = dlerror();
  return text ? text : "";
}

// ELF32_ST_TYPE and ELF64_ST_TYPE are the same mask.
bool IsFunctionType(unsigned type) { return type == STT_FUNC || type == STT_GNU_IFUNC; }

// The function the library itself defines under that name, or nullptr. dlsym also
// searches the library's dependencies (the C library, libkvrcore, ...); a name found
// there, or a data symbol, is not a module function of this library.
void* OwnFunction(void* handle, const std::string& name) {
  void* address = dlsym(handle, name.c_str());
  if (!address) return nullptr;
  struct link_map* own = nullptr;
  // The library's own link map, compared below with the map of the object that holds the address.
  if (dlinfo(handle, RTLD_DI_LINKMAP, &own) != 0) return nullptr;
  Dl_info info{};
  void* symbolEntry = nullptr;
  // The symbol entry may be null, in which case only the owner check below applies.
  if (dladdr1(address, &info, &symbolEntry, RTLD_DL_SYMENT) == 0) return nullptr;
  const auto* symbol = static_cast<const ElfW(Sym)*>(symbolEntry);
  struct link_map* owner = nullptr;
  if (dladdr1(address, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) == 0) return nullptr;
  if (owner != own) return nullptr;
  if (symbol && !IsFunctionType(ELF64_ST_TYPE(symbol->st_info))) return nullptr;
  return address;
}

TModuleCallResult Failure(TModuleCallStatus status, std::string detail = {}) {
  // Every failure carries code 1, which RunExtFunction returns.
  return {status, 1, std::move(detail)};
}

// True when the library tells the module contract version this host was built with.
bool BuiltForThisHost(void* handle) {
  auto version = reinterpret_cast<TModuleAbiVersionFunction>(OwnFunction(handle, kModuleAbiVersionSymbol));
  // Fails for a library with no version function or with a different version.
  return version != nullptr && version() == kModuleAbiVersion;
}

}  // namespace

const char* ModuleCallStatusName(TModuleCallStatus status) {
  switch (status) {
    case TModuleCallStatus::Called: return "called";
    case TModuleCallStatus::FileNotFound: return "file not found";
    case TModuleCallStatus::DoesNotLoad: return "does not load";
    case TModuleCallStatus::NoSuchFunction: return "no such function";
    case TModuleCallStatus::WrongAbi: return "built for another module contract";
    case TModuleCallStatus::ModuleRaised: return "module raised an error";
  }
  return "unknown";
}

TModuleHost::TModuleHost(std::string appFolder) : appFolder_(std::move(appFolder)) {}

TModuleHost::~TModuleHost() { UnloadAll(); }

int32_t TModuleHost::RunExtFunction(TKVRList& list, const std::string& modulePath,
                                    const std::string& functionName) {
  return Call(list, modulePath, functionName).Code;
}

TModuleCallResult TModuleHost::Call(TKVRList& list, const std::string& modulePath,
                                    const std::string& functionName) {
  // A name that any loaded library defines is called from that library, even when modulePath names
  // another file.
  void* function = FindLoaded(functionName);
  if (!function) {
    const std::string fullPath = AppPath(appFolder_, modulePath);
    if (!FileExists(fullPath)) return Failure(TModuleCallStatus::FileNotFound, fullPath);
    // Clears any pending loader error, so LoaderMessage reports this dlopen's failure.
    dlerror();
    // RTLD_NOW resolves every symbol at load time, so missing imports fail here rather than during
    // a call; RTLD_LOCAL keeps this library's symbols out of later libraries' symbol lookups.
    TLibrary library(dlopen(fullPath.c_str(), RTLD_NOW | RTLD_LOCAL));
    if (!library.get()) {
      libraries_.emplace_back();  // an empty entry records a failed load
      return Failure(TModuleCallStatus::DoesNotLoad, LoaderMessage());
    }
    // The library is not moved into the list, so its destructor closes it on return.
    if (!BuiltForThisHost(library.get())) {
      libraries_.emplace_back();  // closed again: nothing of it is called
      return Failure(TModuleCallStatus::WrongAbi, fullPath);
    }
    void* handle = libraries_.emplace_back(std::move(library)).get();
    function = OwnFunction(handle, functionName);
    // The library stays loaded and recorded even when the name is missing, so later calls can find
    // other names in it.
    if (!function) return Failure(TModuleCallStatus::NoSuchFunction, fullPath);
  }
  auto moduleFunction = reinterpret_cast<TModuleFunction>(function);
  try {
    // The module's return value becomes Code unchanged.
    return {TModuleCallStatus::Called, moduleFunction(&list), {}};
  } catch (const std::exception& e) {
    return Failure(TModuleCallStatus::ModuleRaised, e.what());
  } catch (...) {
    return Failure(TModuleCallStatus::ModuleRaised);
  }
}

TModuleHost::TLibrary::~TLibrary() { Close(); }

void TModuleHost::TLibrary::Close() {
  // std::exchange clears the handle first, so a second Close, or the destructor after UnloadAll,
  // does nothing.
  if (handle_) dlclose(std::exchange(handle_, nullptr));
}

void* TModuleHost::FindLoaded(const std::string& functionName) const {
  for (const TLibrary& library : libraries_) {
    if (!library.get()) continue;
    if (void* function = OwnFunction(library.get(), functionName)) return function;
  }
  return nullptr;
}

void TModuleHost::UnloadAll() {
  // Closing in an explicit loop before clear() makes dlclose run in load order.
  for (TLibrary& library : libraries_) library.Close();  // in load order
  libraries_.clear();
}

std::vector<bool> TModuleHost::LoadedEntries() const {
  std::vector<bool> entries;
  entries.reserve(libraries_.size());
  for (const TLibrary& library : libraries_) entries.push_back(library.get() != nullptr);
  return entries;
}

}  // namespace tarvo
