// Module functions of the CSV and text exchange.
#include "modules/exmod/csv_exchange.h"
#include "modules/exmod/exmod_frame.h"

using tarvo::TKVRList;
using tarvo::exmod::RunModuleFunction;

KVR_MODULE_FUNCTION AFImportCSV(TKVRList* list) { return RunModuleFunction(list, tarvo::exmod::ImportCSV); }
KVR_MODULE_FUNCTION AFExportCSV(TKVRList* list) { return RunModuleFunction(list, tarvo::exmod::ExportCSV); }
KVR_MODULE_FUNCTION AFImportTxt(TKVRList* list) { return RunModuleFunction(list, tarvo::exmod::ImportTxt); }
KVR_MODULE_FUNCTION AFExportTxt(TKVRList* list) { return RunModuleFunction(list, tarvo::exmod::ExportTxt); }
