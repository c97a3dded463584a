#pragma once

#include <stdexcept>
#include <string>

#include "kvrcore_global.h"

namespace tarvo {

// Base of every error the system raises inside commands. The command dispatcher and
// the module boundary catch std::exception, so any std error works as well; these
// classes only let callers and tests tell the kinds apart.
class KVRCORE_EXPORT TarvoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An index outside a list ("List index out of bounds (5)").
class KVRCORE_EXPORT ListIndexError : public TarvoError {
 public:
  explicit ListIndexError(long long index);
};

// A file that cannot be opened, created, read or written.
class KVRCORE_EXPORT FileError : public TarvoError {
 public:
  using TarvoError::TarvoError;

  // What was being done to the file.
  enum class Operation { Open, Create, Read, Write, CreateFolder, FlushFolder };
  // The one message format of failed file operations, with strerror(error) as the cause:
  //   Cannot open file "<path>". <cause>      Cannot create file "<path>". <cause>
  //   Read error in file "<path>". <cause>    Write error in file "<path>". <cause>
  //   Cannot create folder "<path>". <cause>  Cannot flush folder "<path>". <cause>
  FileError(Operation operation, const std::string& path, int error);
};

// A file whose content does not follow its format (truncated, unknown tag, ...).
class KVRCORE_EXPORT FormatError : public TarvoError {
 public:
  using TarvoError::TarvoError;
};

// A text that does not convert to the number or date asked for.
class KVRCORE_EXPORT ConvertError : public TarvoError {
 public:
  using TarvoError::TarvoError;
};

}  // namespace tarvo
