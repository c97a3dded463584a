// Module functions of the joining of KVRs and of logging records.

#include "core/module_abi.h"
#include "modules/exmod/unite.h"

KVR_MODULE_FUNCTION AFUnitePKVR(tarvo::TKVRList* list) {
  return tarvo::GuardModuleCall(list, tarvo::exmod::UnitePKVR);
}

KVR_MODULE_FUNCTION AFUniteRKVR(tarvo::TKVRList* list) {
  return tarvo::GuardModuleCall(list, tarvo::exmod::UniteRKVR);
}

KVR_MODULE_FUNCTION AFUniteKar(tarvo::TKVRList* list) {
  return tarvo::GuardModuleCall(list, tarvo::exmod::UniteKar);
}
