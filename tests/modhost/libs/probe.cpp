// A test module: results passed through, an exception after a push, and symbols that
// are no module functions (data, weak, C++ and hidden ones).
#include <stdexcept>

#include "core/module_abi.h"
#include "unload_log.h"

RECORD_UNLOAD("probe")

KVR_MODULE_FUNCTION Seven(tarvo::TKVRList*) { return 7; }
KVR_MODULE_FUNCTION MinusThree(tarvo::TKVRList*) { return -3; }
KVR_MODULE_FUNCTION CountItems(tarvo::TKVRList* list) { return list->Count(); }

// Deliberately unguarded: the host must turn the exception into result 1.
KVR_MODULE_FUNCTION PushThenThrow(tarvo::TKVRList* list) {
  list->AddNew("Pushed", "before the error");
  throw std::runtime_error("module failure");
}
KVR_MODULE_FUNCTION ReadMissingIndex(tarvo::TKVRList* list) { return list->Get(99).Count(); }
KVR_MODULE_FUNCTION ThrowNonStd(tarvo::TKVRList*) { throw 42; }

extern "C" {
__attribute__((visibility("default"))) int ProbeData = 5;
}
extern "C" __attribute__((visibility("default"), weak)) int32_t WeakFunction(tarvo::TKVRList*) { return 0; }
__attribute__((visibility("default"))) int32_t CppFunction(tarvo::TKVRList*) { return 0; }
extern "C" int32_t HiddenFunction(tarvo::TKVRList*) { return 0; }
