#pragma once

// The module's 21 exports, declared for tests that link the module's object code.

#include <cstdint>

#include "core/kvr_list.h"

extern "C" {
int32_t EFSumm(tarvo::TKVRList*);
int32_t EFMultiply(tarvo::TKVRList*);
int32_t EFPower(tarvo::TKVRList*);
int32_t EFDiv(tarvo::TKVRList*);
int32_t EFSummPoints(tarvo::TKVRList*);
int32_t EFMinimPoints(tarvo::TKVRList*);
int32_t EFMaximPoints(tarvo::TKVRList*);
int32_t EFVyrezka(tarvo::TKVRList*);
int32_t EFVyrezkaX(tarvo::TKVRList*);
int32_t EFFiltr(tarvo::TKVRList*);
int32_t EFClasses(tarvo::TKVRList*);
int32_t EFFurieOBR(tarvo::TKVRList*);
int32_t EFMovePoints(tarvo::TKVRList*);
int32_t EFFillFromKVR(tarvo::TKVRList*);
int32_t EFAppend(tarvo::TKVRList*);
int32_t EFAppendWC(tarvo::TKVRList*);
int32_t EBReplaceHeader(tarvo::TKVRList*);
int32_t EBReplaceAttrib(tarvo::TKVRList*);
int32_t EBReplaceData(tarvo::TKVRList*);
int32_t EBChangeData(tarvo::TKVRList*);
int32_t EBMidInterv(tarvo::TKVRList*);
}

namespace tarvo::pairops::testing {

struct ExportEntry {
  const char* name;
  int32_t (*function)(TKVRList*);
  bool pushesKvrResult;  // pushes a result named "KVR" commented with the export's name
};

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
