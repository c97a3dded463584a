// Compiled into every module library by tarvo_module(): tells the host which module
// contract the library was built against.
#include "core/module_abi.h"

extern "C" __attribute__((visibility("default"))) int32_t KVRModuleAbiVersion() {
  return tarvo::kModuleAbiVersion;
}
