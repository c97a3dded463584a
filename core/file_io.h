#pragma once

#include <sys/types.h>

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "kvrcore_global.h"

namespace tarvo {

// Writes a whole file so that a failure never leaves it half-written: the parts are
// written, in order, to a temporary file beside path ("<name>.tmp~"), flushed to the
// disk, and renamed over path; the folder is flushed too. On any failure (no space, no
// permission, a short write) the temporary file is removed, path keeps its previous
// content (or stays absent), and FileError names path and the cause.
KVRCORE_EXPORT void WriteFileAtomic(const std::string& path, std::initializer_list<std::string_view> parts);
inline void WriteFileAtomic(const std::string& path, std::string_view bytes) {
  WriteFileAtomic(path, {bytes});
}

// The one function through which WriteFileAtomic writes its bytes, with the contract of
// ::write (bytes written, or -1 with errno set; 0 for a device that takes no more).
using TWriteFunction = ssize_t (*)(int fd, const void* data, size_t size);
// For tests only: replaces the write function of the whole process (nullptr restores
// ::write) and returns the previous one, so a test can make writes fail.
KVRCORE_EXPORT TWriteFunction SetWriteFunctionForTests(TWriteFunction write);

}  // namespace tarvo
