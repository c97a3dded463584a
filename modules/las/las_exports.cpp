// Module functions of the LAS exchange.
#include "modules/las/las_exports.h"

#include "modules/las/las_export.h"
#include "modules/las/las_import.h"
#include "modules/las/las_module.h"

using tarvo::TKVRList;
using tarvo::las::RunModuleFunction;

KVR_MODULE_FUNCTION AFImportLAS(TKVRList* list) { return RunModuleFunction(list, tarvo::las::ImportLAS); }
KVR_MODULE_FUNCTION AFExportLAS(TKVRList* list) { return RunModuleFunction(list, tarvo::las::ExportLAS); }
