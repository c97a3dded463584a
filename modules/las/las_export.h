#pragma once

#include <cstdint>

#include "core/kvr_list.h"

namespace tarvo::las {

// Body of AFExportLAS: writes the marked KVRs (in list order) into one LAS 2.0 file
// chosen with the save dialog, replacing it only when the new file is complete.
// 2 when no KVR is marked, 3 when every marked KVR is empty, 0 when cancelled or
// written, 1 (after a message) when the KVRs or the file do not allow it.
int32_t ExportLAS(TKVRList& list);

}  // namespace tarvo::las
