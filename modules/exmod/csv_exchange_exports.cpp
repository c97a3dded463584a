// Module functions of the CSV and text exchange.
#include "core/module_abi.h"
#include "modules/exmod/csv_exchange.h"

using tarvo::GuardModuleCall;
using tarvo::TKVRList;

// Each export passes its list and the matching body to GuardModuleCall; the exported result is
// whatever GuardModuleCall makes of the body's result or its exception.
KVR_MODULE_FUNCTION AFImportCSV(TKVRList* list) { return GuardModuleCall(list, tarvo::exmod::ImportCSV); }
KVR_MODULE_FUNCTION AFExportCSV(TKVRList* list) { return GuardModuleCall(list, tarvo::exmod::ExportCSV); }
KVR_MODULE_FUNCTION AFImportTxt(TKVRList* list) { return GuardModuleCall(list, tarvo::exmod::ImportTxt); }
KVR_MODULE_FUNCTION AFExportTxt(TKVRList* list) { return GuardModuleCall(list, tarvo::exmod::ExportTxt); }
