#pragma once

// The two module functions of las.dll, for the module and for the tests and the
// benchmark that link its object code.

#include "core/module_abi.h"

// Asks for LAS files and pushes one marked KVR per curve (the file's first curve on top).
KVR_MODULE_FUNCTION AFImportLAS(tarvo::TKVRList* list);
// Writes the marked KVRs into one LAS 2.0 file; 2 when none is marked.
KVR_MODULE_FUNCTION AFExportLAS(tarvo::TKVRList* list);
