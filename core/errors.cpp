/*
 * Builds the messages of the error classes whose constructors take structured arguments rather
 * than a ready text.
 */
#include "core/errors.h"

#include <cstring>

namespace tarvo {

ListIndexError::ListIndexError(long long index)
    : TarvoError("List index out of bounds (" + std::to_string(index) + ")") {}

namespace {

std::string FileErrorText(FileError::Operation operation, const std::string& path, int error) {
  const char* head = "";
  switch (operation) {
    case FileError::Operation::Open: head = "Cannot open file \""; break;
    case FileError::Operation::Create: head = "Cannot create file \""; break;
    case FileError::Operation::Read: head = "Read error in file \""; break;
    case FileError::Operation::Write: head = "Write error in file \""; break;
    case FileError::Operation::CreateFolder: head = "Cannot create folder \""; break;
    case FileError::Operation::FlushFolder: head = "Cannot flush folder \""; break;
  }
  // The cause is the text strerror gives for error, placed after the quoted path and a period.
  return head + path + "\". " + std::strerror(error);
}

}  // namespace

FileError::FileError(Operation operation, const std::string& path, int error)
    : TarvoError(FileErrorText(operation, path, error)) {}

}  // namespace tarvo
