// Module functions of the title sheets.

#include "core/module_abi.h"
#include "modules/exmod/titles.h"

// Each export passes the list and its sheet function to GuardModuleCall and returns what that call
// returns.
KVR_MODULE_FUNCTION AFPrintTitle(tarvo::TKVRList* list) {
  return tarvo::GuardModuleCall(list, tarvo::exmod::PrintTitle);
}

KVR_MODULE_FUNCTION AFPrintInklTitle(tarvo::TKVRList* list) {
  return tarvo::GuardModuleCall(list, tarvo::exmod::PrintInklTitle);
}
