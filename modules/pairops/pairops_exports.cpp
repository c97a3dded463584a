// The module functions of pairops: each takes the host's working list, uses the two
// KVRs at its top as operands and returns a module result code. Exceptions, arithmetic
// faults included, never cross this boundary: GuardModuleCall turns them into 1.

#include "modules/pairops/pairops_exports.h"

#include "core/module_abi.h"
#include "modules/pairops/filtering.h"
#include "modules/pairops/frame.h"
#include "modules/pairops/interval_extremes.h"
#include "modules/pairops/pairwise.h"
#include "modules/pairops/point_sets.h"
#include "modules/pairops/record_editing.h"

namespace {

using tarvo::GuardModuleCall;
using tarvo::TKVRList;
namespace po = tarvo::pairops;

// RunPair runs compute on the list, and GuardModuleCall turns anything it throws into code 1. The
// name passed is the export's own name in every call below.
int32_t Pair(TKVRList* list, const char* name, po::PairFunction compute) {
  return tarvo::GuardModuleCall(list, [&](TKVRList& l) { return po::RunPair(l, name, compute); });
}

// The same wrapper over RunPairPushFirst. Only EFMaximPoints and EFVyrezkaX use it.
int32_t PairPushFirst(TKVRList* list, const char* name, po::PairFunction compute) {
  return tarvo::GuardModuleCall(list, [&](TKVRList& l) { return po::RunPairPushFirst(l, name, compute); });
}

}  // namespace

// The four arithmetic exports compute on KVR 1's X grid, with KVR 0 read through interpolation.
KVR_MODULE_FUNCTION EFSumm(TKVRList* list) { return Pair(list, "EFSumm", po::Summ); }
KVR_MODULE_FUNCTION EFMultiply(TKVRList* list) { return Pair(list, "EFMultiply", po::Multiply); }
KVR_MODULE_FUNCTION EFPower(TKVRList* list) { return Pair(list, "EFPower", po::PowerOf); }
KVR_MODULE_FUNCTION EFDiv(TKVRList* list) { return Pair(list, "EFDiv", po::Div); }

// List-level functions such as SummPoints are passed to GuardModuleCall directly. They read the
// list themselves instead of going through the pair runner.
KVR_MODULE_FUNCTION EFSummPoints(TKVRList* list) { return GuardModuleCall(list, po::SummPoints); }
KVR_MODULE_FUNCTION EFMinimPoints(TKVRList* list) { return Pair(list, "EFMinimPoints", po::MinimPoints); }
KVR_MODULE_FUNCTION EFMaximPoints(TKVRList* list) {
  return PairPushFirst(list, "EFMaximPoints", po::MaximPoints);
}
// EFVyrezka keeps the points of KVR 1 that lie within KVR 0's first and last X.
KVR_MODULE_FUNCTION EFVyrezka(TKVRList* list) { return Pair(list, "EFVyrezka", po::Vyrezka); }
KVR_MODULE_FUNCTION EFVyrezkaX(TKVRList* list) { return PairPushFirst(list, "EFVyrezkaX", po::VyrezkaX); }
KVR_MODULE_FUNCTION EFFiltr(TKVRList* list) { return Pair(list, "EFFiltr", po::Filtr); }
KVR_MODULE_FUNCTION EFClasses(TKVRList* list) { return Pair(list, "EFClasses", po::Classes); }
KVR_MODULE_FUNCTION EFFurieOBR(TKVRList* list) { return GuardModuleCall(list, po::FurieOBR); }
KVR_MODULE_FUNCTION EFMovePoints(TKVRList* list) { return Pair(list, "EFMovePoints", po::MovePoints); }

// The record-editing exports: FillFromKVR and Append go through the pair runner, while AppendWC
// and the Replace and Change functions edit the list directly.
KVR_MODULE_FUNCTION EFFillFromKVR(TKVRList* list) { return Pair(list, "EFFillFromKVR", po::FillFromKVR); }
KVR_MODULE_FUNCTION EFAppend(TKVRList* list) { return Pair(list, "EFAppend", po::Append); }
KVR_MODULE_FUNCTION EFAppendWC(TKVRList* list) { return GuardModuleCall(list, po::AppendWC); }
KVR_MODULE_FUNCTION EBReplaceHeader(TKVRList* list) { return GuardModuleCall(list, po::ReplaceHeader); }
KVR_MODULE_FUNCTION EBReplaceAttrib(TKVRList* list) { return GuardModuleCall(list, po::ReplaceAttrib); }
KVR_MODULE_FUNCTION EBReplaceData(TKVRList* list) { return GuardModuleCall(list, po::ReplaceData); }
KVR_MODULE_FUNCTION EBChangeData(TKVRList* list) { return GuardModuleCall(list, po::ChangeData); }
// EBMidInterv is the only EB-prefixed export that goes through the pair runner.
KVR_MODULE_FUNCTION EBMidInterv(TKVRList* list) { return Pair(list, "EBMidInterv", po::MidInterv); }
