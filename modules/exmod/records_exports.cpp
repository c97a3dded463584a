// Module functions of the graduation, reference and calibration records.
#include "core/module_abi.h"
#include "modules/exmod/records.h"

using tarvo::GuardModuleCall;
using tarvo::TKVRList;

KVR_MODULE_FUNCTION AFGrad(TKVRList* list) { return GuardModuleCall(list, tarvo::exmod::Grad); }
KVR_MODULE_FUNCTION AFEtalon(TKVRList* list) { return GuardModuleCall(list, tarvo::exmod::Etalon); }
KVR_MODULE_FUNCTION AFCalibr(TKVRList* list) { return GuardModuleCall(list, tarvo::exmod::Calibr); }
