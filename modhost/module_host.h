#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

class TKVRList;

// Loads module libraries on first use and calls their functions (IRunExtFunction).
// Sketch of the interface the engine uses; the module host owns the details.
class __attribute__((visibility("default"))) TModuleHost {
 public:
  explicit TModuleHost(std::string appFolder);
  ~TModuleHost();  // unloads every loaded library, in load order

  // Finds functionName in the loaded libraries (load order) or loads
  // appFolder + modulePath, and calls it with the list. Returns the module's result,
  // or 1 for every failure of the call itself (missing file, failed load, no such
  // function, an exception from the module).
  int32_t RunExtFunction(TKVRList& list, const std::string& modulePath,
                         const std::string& functionName);

  // Unloads every loaded library in load order; called at shutdown after the working
  // list is destroyed.
  void UnloadAll();
};

}  // namespace tarvo
