// One of two test modules exporting the same name.
#include "core/module_abi.h"
#include "unload_log.h"

RECORD_UNLOAD("first")

KVR_MODULE_FUNCTION Shared(tarvo::TKVRList*) { return 11; }
KVR_MODULE_FUNCTION OnlyFirst(tarvo::TKVRList*) { return 12; }
