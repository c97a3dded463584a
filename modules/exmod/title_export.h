#pragma once

// The title part of a logging report, written to the report file of KVR 0.

#include <cstdint>

#include "core/kvr_list.h"

namespace tarvo::exmod {

// Writes the template "zaglk.txt" (when present), the logging and probe data, the
// average speeds and the depth-mark table to the report file named after KVR 0 as the
// call starts, replacing it. Required: "RC1" with "Каротаж", "InitKar" with
// "Скважинный прибор", "Init", "SPEED" and "RC3"; without one it throws before
// anything is changed. Returns 0.
int32_t ExportTitle(TKVRList& list);

}  // namespace tarvo::exmod
