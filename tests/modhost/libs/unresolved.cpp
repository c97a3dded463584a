// A test module that does not load: it needs a symbol no library defines.
#include "core/module_abi.h"

extern "C" int32_t SymbolDefinedNowhere();

KVR_MODULE_FUNCTION NeedsMissing(tarvo::TKVRList*) { return SymbolDefinedNowhere(); }
