// Module functions of the graduation, reference and calibration records.
#include "modules/exmod/exmod_frame.h"
#include "modules/exmod/records.h"

using tarvo::TKVRList;
using tarvo::exmod::RunModuleFunction;

KVR_MODULE_FUNCTION AFGrad(TKVRList* list) { return RunModuleFunction(list, tarvo::exmod::Grad); }
KVR_MODULE_FUNCTION AFEtalon(TKVRList* list) { return RunModuleFunction(list, tarvo::exmod::Etalon); }
KVR_MODULE_FUNCTION AFCalibr(TKVRList* list) { return RunModuleFunction(list, tarvo::exmod::Calibr); }
