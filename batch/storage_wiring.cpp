#include "batch/storage_wiring.h"

#include "engine/engine.h"

namespace tarvo {

// WIRING POINT for the storage layer: create its IStorageLink here (it binds the
// storage commands into engine.Commands()) and return it. Until then kvrbatch runs
// without storage and the storage commands fail like unknown commands.
std::unique_ptr<IStorageLink> CreateStorageLink(TEngine& engine) {
  (void)engine;
  return nullptr;
}

}  // namespace tarvo
