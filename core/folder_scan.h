#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kvrcore_global.h"

namespace tarvo {

// One entry of a scanned folder tree.
struct TFolderEntry {
  std::string Name;
  bool IsFolder = false;    // a folder or a link to one
  bool Hidden = false;      // the name starts with "." or is listed in the folder's ".hidden"
  bool HasEntries = false;  // folders: entries were found inside, listed or not (hidden
                            // ones count only when they are not skipped)
  std::vector<TFolderEntry> Children;  // listed entries: folders first, then files, each
                                       // in NameLess order
};

struct TFolderScanOptions {
  // Hidden entries are left out; otherwise they are listed with Hidden set.
  bool SkipHidden = true;
  // Which entries are listed. It is asked after a folder's content has been read, so
  // Children and HasEntries are set. Empty: every entry is listed.
  std::function<bool(const TFolderEntry&)> Keep;
};

// Reads the tree below folder and returns its listed entries. Never listed: folders
// named ".svn", broken symbolic links, and hidden entries when options.SkipHidden. A
// folder that is already open along the current path (a link back to an ancestor) is
// listed but not entered again; a folder that cannot be read reads as empty.
KVRCORE_EXPORT std::vector<TFolderEntry> ScanFolderTree(const std::string& folder,
                                                        const TFolderScanOptions& options = {});

// The names listed in the ".hidden" file of folder, one a line, empty lines left out
// (UTF-8 or Windows-1251, a byte-order mark and any line end as ReadTextLines takes
// them); empty when the file is missing or cannot be read.
KVRCORE_EXPORT std::vector<std::string> ReadHiddenNames(const std::string& folder);

}  // namespace tarvo
