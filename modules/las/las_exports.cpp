// Module functions of the LAS exchange.
#include "modules/las/las_exports.h"

#include "core/module_abi.h"
#include "modules/las/las_export.h"
#include "modules/las/las_import.h"

using tarvo::GuardModuleCall;
using tarvo::TKVRList;

// Each function only hands the list and its body to GuardModuleCall and returns what that call
// gives back.
KVR_MODULE_FUNCTION AFImportLAS(TKVRList* list) { return GuardModuleCall(list, tarvo::las::ImportLAS); }
KVR_MODULE_FUNCTION AFExportLAS(TKVRList* list) { return GuardModuleCall(list, tarvo::las::ExportLAS); }
