// Module functions of report saving and archiving.

#include "core/module_abi.h"
#include "modules/exmod/archive.h"

// Each exported function hands the list to its exmod function through GuardModuleCall; the three
// differ only in the function passed.
KVR_MODULE_FUNCTION AFSave(tarvo::TKVRList* list) {
  return tarvo::GuardModuleCall(list, tarvo::exmod::SaveReport);
}

KVR_MODULE_FUNCTION AFCompact(tarvo::TKVRList* list) {
  return tarvo::GuardModuleCall(list, tarvo::exmod::CompactReport);
}

KVR_MODULE_FUNCTION AFExpand(tarvo::TKVRList* list) {
  return tarvo::GuardModuleCall(list, tarvo::exmod::ExpandReports);
}
