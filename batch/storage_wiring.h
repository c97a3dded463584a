#pragma once

#include <memory>

#include "engine/storage_link.h"

namespace tarvo {

class TEngine;

// The storage layer of this program, bound into the engine's command table.
// The engine connects it at start-up.
std::unique_ptr<IStorageLink> CreateStorageLink(TEngine& engine);

}  // namespace tarvo
