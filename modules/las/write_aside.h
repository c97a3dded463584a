#pragma once

#include <string>
#include <string_view>

namespace tarvo::las {

// Writes bytes to a new file beside path and renames it over path only when it is
// complete, so an existing file is replaced whole or not at all. The new file gets
// the mode of the file it replaces (or the usual mode under the umask). Throws
// FileError; the aside file is removed on every failure.
void WriteFileAside(const std::string& path, std::string_view bytes);

}  // namespace tarvo::las
