#pragma once

// Sketch of the engine object the other layers use. The engine issue owns this file
// and may add to it; the members below are the contract other layers code against.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/command_table.h"
#include "engine/storage_link.h"

namespace tarvo {

class IHostServices;
class TKVRList;
class TModuleHost;

// One running program: settings, message table, engine state, command table,
// working list and module host. No globals: several engines may live in one process.
class TEngine {
 public:
  TEngine(std::string appFolder, IHostServices& host);
  ~TEngine();

  const std::string& AppFolder() const;
  IHostServices& Host();
  TMDFunctionList& Commands();
  TKVRList& List();  // exists from Startup to Shutdown
  TModuleHost& Modules();

  // The storage layer attaches itself before Startup (it also binds its commands).
  void AttachStorage(IStorageLink* storage);

  // The command dispatcher: returns the handler's result, or -1 after it has
  // reported a failure itself.
  int32_t RunCommand(const std::string& name, const TCommandArgs& args);
};

}  // namespace tarvo
