/*
 * Returns a TStorageModule, bound to the given engine, as the engine's storage link.
 */
#include "batch/storage_wiring.h"

#include "engine/engine.h"
#include "storage/cmd/storage_module.h"

namespace tarvo {

std::unique_ptr<IStorageLink> CreateStorageLink(TEngine& engine) {
  return std::make_unique<TStorageModule>(engine);
}

}  // namespace tarvo
