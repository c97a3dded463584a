// Module function of the logging protocol.
#include "modules/exmod/exmod_frame.h"
#include "modules/exmod/protocol.h"

KVR_MODULE_FUNCTION AFSaveProtokol(tarvo::TKVRList* list) {
  return tarvo::exmod::RunModuleFunction(list, tarvo::exmod::SaveProtokol);
}
