#pragma once

#include <string>
#include <string_view>

#include "kvrcore_global.h"

namespace tarvo {

// Folder of a program file path, without a trailing separator.
KVRCORE_EXPORT std::string FolderOf(const std::string& programPath);
// Full path of the running program (/proc/self/exe).
KVRCORE_EXPORT std::string CurrentProgramPath();

// Turns a path written with backslashes relative to the application folder
// ("\Macro\a\b.mrs", "\Modules\pairops.dll") into a native path under appFolder.
// When the exact path does not exist it is resolved component by component ignoring
// letter case (Windows file names are case-insensitive and macros rely on it);
// components that match nothing are kept as written.
KVRCORE_EXPORT std::string AppPath(const std::string& appFolder, std::string_view windowsPath);
// The same for any path: backslashes become '/', and the case-insensitive fallback
// applies to the whole path (absolute, or relative to the current directory).
KVRCORE_EXPORT std::string NativePath(std::string_view path);

// Replaces each of \ / : * ? " < > | by a blank (a KVR name made a file name).
KVRCORE_EXPORT std::string SafeFileName(std::string_view name);

}  // namespace tarvo
