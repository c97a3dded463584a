/*
 * Lists each pairops export with its name, its function taking a TKVRList and returning an int32_t
 * status, and whether it pushes a "KVR" result, so tests can loop over every export instead of
 * naming each one.
 */
#pragma once

// The module's 21 exports as a table for the tests.

#include <cstdint>

#include "core/kvr_list.h"
#include "modules/pairops/pairops_exports.h"

namespace tarvo::pairops::testing {

struct ExportEntry {
  const char* name;
  int32_t (*function)(TKVRList*);
  bool pushesKvrResult;  // pushes a result named "KVR" commented with the export's name
};

// inline constexpr gives one definition shared by every test file that includes this header; five
// entries, from EFAppendWC through EBChangeData, push no KVR result.
inline constexpr ExportEntry kExports[] = {
    {"EFSumm", EFSumm, true},
    {"EFMultiply", EFMultiply, true},
    {"EFPower", EFPower, true},
    {"EFDiv", EFDiv, true},
    {"EFSummPoints", EFSummPoints, true},
    {"EFMinimPoints", EFMinimPoints, true},
    {"EFMaximPoints", EFMaximPoints, true},
    {"EFVyrezka", EFVyrezka, true},
    {"EFVyrezkaX", EFVyrezkaX, true},
    {"EFFiltr", EFFiltr, true},
    {"EFClasses", EFClasses, true},
    {"EFFurieOBR", EFFurieOBR, true},
    {"EFMovePoints", EFMovePoints, true},
    {"EFFillFromKVR", EFFillFromKVR, true},
    {"EFAppend", EFAppend, true},
    {"EFAppendWC", EFAppendWC, false},
    {"EBReplaceHeader", EBReplaceHeader, false},
    {"EBReplaceAttrib", EBReplaceAttrib, false},
    {"EBReplaceData", EBReplaceData, false},
    {"EBChangeData", EBChangeData, false},
    {"EBMidInterv", EBMidInterv, true},
};

}  // namespace tarvo::pairops::testing
