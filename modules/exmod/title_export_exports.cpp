// Module function of the logging title export.
#include "modules/exmod/exmod_frame.h"
#include "modules/exmod/title_export.h"

KVR_MODULE_FUNCTION AFExportTitle(tarvo::TKVRList* list) {
  return tarvo::exmod::RunModuleFunction(list, tarvo::exmod::ExportTitle);
}
