#pragma once

// The module contract: what a module library exports and what host and module may
// expect of each other. See tests/modhost/example_module for a complete module.
//
// A module function takes the host's working list and returns a module result code
// (TModuleResult; other positive values are undescribed failures):
//
//   KVR_MODULE_FUNCTION EFSumm(tarvo::TKVRList* list) {
//     return tarvo::GuardModuleCall(list, [](tarvo::TKVRList& l) { return Summ(l); });
//   }
//
// Ownership and lifetime:
// - The host owns the list and every KVR in it, also those a module pushed: a KVR a
//   module makes (AddNew, Insert0) belongs to the list at once and is freed by the
//   host, after the module has returned and possibly after the module is unloaded.
// - A module keeps no pointer or reference to the list, its KVRs, attributes or points
//   between calls: the host may change or free any of them in between.
// - Host and modules share one build of the core library (one allocator, one layout
//   of TKVR and TKVRList); a change of that layout changes kModuleAbiVersion.
//
// Exports: a module is built with tarvo_module() (cmake/TarvoTargets.cmake) from a
// list of its function names, one per line. The build adds KVRModuleAbiVersion, and the
// version script keeps everything else (std:: templates, type information) hidden.
// The host refuses a library whose KVRModuleAbiVersion is missing or differs.
//
// No exception may cross the extern "C" boundary: wrap every body in GuardModuleCall.

#include <cstdint>

#include "core/kvr_list.h"

#define KVR_MODULE_FUNCTION extern "C" __attribute__((visibility("default"))) int32_t

namespace tarvo {

// The layout of the data model and the calling contract modules are built against.
inline constexpr int32_t kModuleAbiVersion = 2;
// The exported function that tells a library's kModuleAbiVersion.
inline constexpr const char* kModuleAbiVersionSymbol = "KVRModuleAbiVersion";

// Result codes of module functions, as the module menu reports them.
enum class TModuleResult : int32_t {
  Success = 0,
  TooFewKVRs = 1,      // the list is empty or has too few KVRs; also any failed call
  NoMarkedKVRs = 2,    // no (or too few) marked KVRs
  EmptyKVR = 3,        // a KVR without points met
  DivisionByZero = 4,
};

constexpr int32_t ResultCode(TModuleResult result) { return static_cast<int32_t>(result); }

using TModuleFunction = int32_t (*)(TKVRList*);
using TModuleAbiVersionFunction = int32_t (*)();

// Runs body(*list) and returns its result; a null list and any exception give
// TModuleResult::TooFewKVRs (1). body returns int32_t or TModuleResult.
template <typename Body>
int32_t GuardModuleCall(TKVRList* list, Body&& body) noexcept {
  if (list == nullptr) return ResultCode(TModuleResult::TooFewKVRs);
  try {
    return static_cast<int32_t>(body(*list));
  } catch (...) {
    return ResultCode(TModuleResult::TooFewKVRs);
  }
}

// The same guard for a body that needs no list.
template <typename Body>
int32_t GuardModuleCall(Body&& body) noexcept {
  try {
    return static_cast<int32_t>(body());
  } catch (...) {
    return ResultCode(TModuleResult::TooFewKVRs);
  }
}

}  // namespace tarvo
