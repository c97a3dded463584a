// A test module built for another module contract: the host must not call it.
#include "core/module_abi.h"

extern "C" __attribute__((visibility("default"))) int32_t KVRModuleAbiVersion() {
  return tarvo::kModuleAbiVersion + 1;
}

KVR_MODULE_FUNCTION Seven(tarvo::TKVRList*) { return 7; }
