#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "modhost/kvrmodhost_global.h"

namespace tarvo {

// One kept entry of the module folder tree.
struct TModuleTreeNode {
  std::string Name;  // entry name ("Modules" for the root)
  bool IsFolder = false;
  std::vector<TModuleTreeNode> Children;  // folders first, then files, each by name
};

// Reads the folder tree below folder, fully expanded: folders are kept unless their
// path matches "*.svn", files only when it matches "*.mrs" or "*.dll" (ignoring case).
// Hidden entries (a name starting with "." or listed in the folder's ".hidden" file)
// are left out when skipHidden is set. Unreadable folders read as empty; a folder is
// never entered twice along one path (symbolic-link loops).
KVRMODHOST_EXPORT TModuleTreeNode ReadModuleTree(const std::string& folder,
                                                 const std::string& rootName, bool skipHidden);

// Windows file mask matching ignoring ASCII letter case: '*' any run, '?' one character.
KVRMODHOST_EXPORT bool MatchesMask(std::string_view text, std::string_view mask);

}  // namespace tarvo
