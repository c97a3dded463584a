// Module function of the logging protocol.
#include "core/module_abi.h"
#include "modules/exmod/protocol.h"

KVR_MODULE_FUNCTION AFSaveProtokol(tarvo::TKVRList* list) {
  return tarvo::GuardModuleCall(list, tarvo::exmod::SaveProtokol);
}
