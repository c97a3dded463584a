#pragma once

#include <cerrno>
#include <unistd.h>

#include <cstddef>

#include "core/file_io.h"

namespace tarvo::testing {

// Makes the writes of the file layer (WriteFileAtomic) fail while it lives: after
// `allowed` bytes went through, every write fails as the kind says. One at a time.
class WriteFault {
 public:
  enum class Kind {
    NoSpace,       // ENOSPC
    NoPermission,  // EACCES
    Short,         // the device takes no more: the write returns 0
  };

  explicit WriteFault(Kind kind, size_t allowed = 0) {
    kind_ = kind;
    left_ = allowed;
    previous_ = SetWriteFunctionForTests(&FaultyWrite);
  }
  ~WriteFault() { SetWriteFunctionForTests(previous_); }
  WriteFault(const WriteFault&) = delete;
  WriteFault& operator=(const WriteFault&) = delete;

 private:
  static ssize_t FaultyWrite(int fd, const void* data, size_t size) {
    if (left_ > 0) {
      const size_t n = size < left_ ? size : left_;
      left_ -= n;
      return ::write(fd, data, n);
    }
    switch (kind_) {
      case Kind::NoSpace: errno = ENOSPC; return -1;
      case Kind::NoPermission: errno = EACCES; return -1;
      case Kind::Short: return 0;
    }
    return -1;
  }

  static inline Kind kind_ = Kind::NoSpace;
  static inline size_t left_ = 0;
  TWriteFunction previous_;
};

}  // namespace tarvo::testing
