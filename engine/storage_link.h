#pragma once

#include "core/storage_settings.h"

namespace tarvo {

// The engine's view of the storage layer: the front end attaches one before start-up,
// the engine connects it during start-up and closes it at shutdown. The storage layer
// binds its commands into the command table itself.
class IStorageLink {
 public:
  virtual ~IStorageLink() = default;
  // Returns false when the server cannot be reached; the program runs on without storage.
  virtual bool Connect(const TStorageSettings& settings) = 0;
  virtual void Close() = 0;
};

}  // namespace tarvo
