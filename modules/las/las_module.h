#pragma once

// The frame of the LAS module: its host services. Its module functions run under
// GuardModuleCall (core/module_abi.h).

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

}  // namespace tarvo::las
