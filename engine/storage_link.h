#pragma once

#include <string>

namespace tarvo {

// Connection settings of the storage, from the "StorageDB" section of TarvoKVR.ini.
struct StorageSettings {
  std::string Host = "localhost";
  std::string Login = "root";
  std::string Password;
  std::string Name = "KVRST";
  std::string Port = "3306";
};

// The engine's view of the storage layer: the front end attaches one before start-up,
// the engine connects it during start-up and closes it at shutdown. The storage layer
// binds its commands into the command table itself.
class IStorageLink {
 public:
  virtual ~IStorageLink() = default;
  // Returns false when the server cannot be reached; the program runs on without storage.
  virtual bool Connect(const StorageSettings& settings) = 0;
  virtual void Close() = 0;
};

}  // namespace tarvo
