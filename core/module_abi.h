#pragma once

// What a module library needs to export module functions.
//
// A module function takes the host's working list and returns a module result code:
// 0 success, 1 too few KVRs or a failed call, 2 no (or too few) marked KVRs,
// 3 an empty KVR met, 4 division by zero, 5 and above other failures.
//
//   KVR_MODULE_FUNCTION EFSumm(tarvo::TKVRList* list) {
//     return tarvo::GuardModuleCall([&] { return Summ(*list); });
//   }
//
// Modules are built with -fvisibility=hidden, so they export their module functions
// and nothing else. No exception may cross the extern "C" boundary: wrap every body
// in GuardModuleCall, which turns any exception into result 1.

#include <cstdint>
#include <exception>

#include "core/kvr_list.h"

#define KVR_MODULE_FUNCTION extern "C" __attribute__((visibility("default"))) int32_t

namespace tarvo {

using TModuleFunction = int32_t (*)(TKVRList*);

template <typename Body>
int32_t GuardModuleCall(Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return 1;
  }
}

}  // namespace tarvo
