#pragma once

#include <string>
#include <string_view>

#include "core/folder_scan.h"
#include "modhost/kvrmodhost_global.h"

namespace tarvo {

// Reads the folder tree below folder, fully expanded, into a root entry named rootName:
// folders are kept unless their name matches "*.svn", files only when it matches "*.mrs"
// or "*.dll" (ignoring case). Hidden entries are left out when skipHidden is set; the
// rest as ScanFolderTree (core/folder_scan.h) lists them.
KVRMODHOST_EXPORT TFolderEntry ReadModuleTree(const std::string& folder, const std::string& rootName,
                                              bool skipHidden);

// Windows file mask matching ignoring ASCII letter case: '*' any run, '?' one character.
KVRMODHOST_EXPORT bool MatchesMask(std::string_view text, std::string_view mask);

}  // namespace tarvo
