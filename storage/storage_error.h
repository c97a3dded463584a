#pragma once

#include <string>

#include "core/errors.h"
#include "storage/kvrstorage_global.h"

namespace tarvo {

// A database error: a refused statement, a lost or missing connection, a missing
// table. The message carries the server's text and, for statements, the statement's
// beginning; Code() is the server's or the client library's error number (0 when the
// error did not come from the server).
class KVRSTORAGE_EXPORT StorageError : public TarvoError {
 public:
  StorageError(const std::string& message, unsigned code = 0);
  unsigned Code() const { return code_; }

 private:
  unsigned code_;
};

}  // namespace tarvo
