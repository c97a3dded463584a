// One of two test modules exporting the same name.
#include "core/module_abi.h"
#include "unload_log.h"

RECORD_UNLOAD("second")

KVR_MODULE_FUNCTION Shared(tarvo::TKVRList*) { return 21; }
KVR_MODULE_FUNCTION OnlySecond(tarvo::TKVRList*) { return 22; }
