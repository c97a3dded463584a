#pragma once

// The frame of the LAS module: its host services and the guard of its module functions.

#include "core/errors.h"
#include "core/host_services.h"
#include "core/kvr_list.h"
#include "core/module_abi.h"

namespace tarvo::las {

// The host services of the list; throws TarvoError when the list has none.
inline IHostServices& Host(const TKVRList& list) {
  if (list.Application == nullptr) throw TarvoError("The working list has no host services");
  return *list.Application;
}

// Runs a module function's body: a null list gives 1, any exception gives 1.
template <typename Body>
int32_t RunModuleFunction(TKVRList* list, Body&& body) noexcept {
  return GuardModuleCall(list, body);
}

}  // namespace tarvo::las
