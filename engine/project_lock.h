#pragma once

#include <string>

#include "core/errors.h"
#include "engine/kvrengine_global.h"

namespace tarvo {

// Raised by start-up when another program (or another engine in this process) holds
// the project folder.
class KVRENGINE_EXPORT ProjectLockedError : public TarvoError {
 public:
  using TarvoError::TarvoError;
};

// An advisory lock on a project folder: whoever loads the folder holds it until it
// has saved, so two programs never overwrite each other's project. The lock is a
// flock on the file ".lock" in the folder and goes away with the process.
class KVRENGINE_EXPORT TProjectLock {
 public:
  TProjectLock() = default;
  ~TProjectLock();
  TProjectLock(const TProjectLock&) = delete;
  TProjectLock& operator=(const TProjectLock&) = delete;

  // Creates the folder when missing and takes the lock. Throws ProjectLockedError when
  // it is held elsewhere, FileError when the lock file cannot be created.
  void Acquire(const std::string& folder);
  void Release();
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace tarvo
