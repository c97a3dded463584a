/*
 * Declares the exported module entry points of pairops. Each takes the host's working list by
 * pointer and returns the module result code, 0 for success. EFMaximPoints and EFVyrezkaX go
 * through RunPairPushFirst; the other exports go through RunPair or GuardModuleCall directly.
 */
#pragma once

// The 21 module functions of pairops, for the module itself and for the tests and
// benchmarks that link its object code.

#include "core/module_abi.h"

// The order below matches the order of the definitions in pairops_exports.cpp.
KVR_MODULE_FUNCTION EFSumm(tarvo::TKVRList* list);
KVR_MODULE_FUNCTION EFMultiply(tarvo::TKVRList* list);
KVR_MODULE_FUNCTION EFPower(tarvo::TKVRList* list);
KVR_MODULE_FUNCTION EFDiv(tarvo::TKVRList* list);
KVR_MODULE_FUNCTION EFSummPoints(tarvo::TKVRList* list);
KVR_MODULE_FUNCTION EFMinimPoints(tarvo::TKVRList* list);
KVR_MODULE_FUNCTION EFMaximPoints(tarvo::TKVRList* list);
KVR_MODULE_FUNCTION EFVyrezka(tarvo::TKVRList* list);
KVR_MODULE_FUNCTION EFVyrezkaX(tarvo::TKVRList* list);
KVR_MODULE_FUNCTION EFFiltr(tarvo::TKVRList* list);
KVR_MODULE_FUNCTION EFClasses(tarvo::TKVRList* list);
KVR_MODULE_FUNCTION EFFurieOBR(tarvo::TKVRList* list);
KVR_MODULE_FUNCTION EFMovePoints(tarvo::TKVRList* list);
KVR_MODULE_FUNCTION EFFillFromKVR(tarvo::TKVRList* list);
KVR_MODULE_FUNCTION EFAppend(tarvo::TKVRList* list);
KVR_MODULE_FUNCTION EFAppendWC(tarvo::TKVRList* list);
KVR_MODULE_FUNCTION EBReplaceHeader(tarvo::TKVRList* list);
KVR_MODULE_FUNCTION EBReplaceAttrib(tarvo::TKVRList* list);
KVR_MODULE_FUNCTION EBReplaceData(tarvo::TKVRList* list);
KVR_MODULE_FUNCTION EBChangeData(tarvo::TKVRList* list);
KVR_MODULE_FUNCTION EBMidInterv(tarvo::TKVRList* list);
