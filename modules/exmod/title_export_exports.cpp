// Module function of the logging title export.
#include "core/module_abi.h"
#include "modules/exmod/title_export.h"

KVR_MODULE_FUNCTION AFExportTitle(tarvo::TKVRList* list) {
  return tarvo::GuardModuleCall(list, tarvo::exmod::ExportTitle);
}
