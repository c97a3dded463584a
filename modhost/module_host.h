#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "modhost/kvrmodhost_global.h"

namespace tarvo {

class TKVRList;

// How a module call ended. Every status but Called makes IRunExtFunction return 1.
enum class TModuleCallStatus {
  Called,          // the function ran and returned Code
  FileNotFound,    // no library at the application folder + module path; nothing loaded
  DoesNotLoad,     // the file exists but the dynamic loader refused it (an empty entry is kept)
  NoSuchFunction,  // no loaded library (nor the one just loaded) exports the name
  WrongAbi,        // the library was not built for this host's module contract (an empty entry is kept)
  ModuleRaised,    // the function raised an exception; whatever it changed stays changed
};

// Short English name of a status for logs ("file not found", ...).
KVRMODHOST_EXPORT const char* ModuleCallStatusName(TModuleCallStatus status);

struct TModuleCallResult {
  TModuleCallStatus Status = TModuleCallStatus::Called;
  int32_t Code = 1;    // what IRunExtFunction returns
  std::string Detail;  // loader message or exception text, for logs
};

// Loads module libraries on first use and calls their functions (IRunExtFunction).
// Keeps every load attempt in load order for the whole run; a name exported by an
// already loaded library is always taken from the first such library, whatever module
// path the call names. Libraries stay loaded until UnloadAll.
class KVRMODHOST_EXPORT TModuleHost {
 public:
  explicit TModuleHost(std::string appFolder);
  ~TModuleHost();  // unloads every loaded library, in load order
  TModuleHost(const TModuleHost&) = delete;
  TModuleHost& operator=(const TModuleHost&) = delete;

  // Finds functionName in the loaded libraries (load order) or loads
  // appFolder + modulePath, and calls it with the list. Returns the module's result,
  // or 1 for every failure of the call itself (missing file, failed load, no such
  // function, an exception from the module).
  int32_t RunExtFunction(TKVRList& list, const std::string& modulePath,
                         const std::string& functionName);
  // The same call, telling how it ended.
  TModuleCallResult Call(TKVRList& list, const std::string& modulePath,
                         const std::string& functionName);

  // Unloads every loaded library in load order; called at shutdown after the working
  // list is destroyed. The host may load libraries again afterwards.
  void UnloadAll();

  // One entry per load attempt, in load order; false marks an empty entry (a failed load).
  std::vector<bool> LoadedEntries() const;

 private:
  // A loaded library, closed when the handle is destroyed; empty for a failed load.
  class TLibrary {
   public:
    explicit TLibrary(void* handle = nullptr) : handle_(handle) {}
    ~TLibrary();
    TLibrary(TLibrary&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    TLibrary& operator=(TLibrary&&) = delete;
    TLibrary(const TLibrary&) = delete;
    TLibrary& operator=(const TLibrary&) = delete;
    void* get() const { return handle_; }
    void Close();

   private:
    void* handle_;
  };

  void* FindLoaded(const std::string& functionName) const;

  std::string appFolder_;
  std::vector<TLibrary> libraries_;  // one per load attempt, in load order
};

}  // namespace tarvo
