#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/kvrengine_global.h"

namespace tarvo {

// One entry of the macro folder tree as menus and the macro list show it.
struct TMacroTreeNode {
  std::string Name;       // the file or folder name
  std::string MacroPath;  // "\Macro\sub\x.mrs" for runnable entries, else empty
  bool IsFolder = false;
  bool Hidden = false;    // hidden entry; listed only when hidden entries are asked for
  std::vector<TMacroTreeNode> Children;  // folders first, then files, each by name

  bool Runnable() const { return !MacroPath.empty(); }
};

struct TMacroTreeOptions {
  // Hidden entries (names starting with "." or listed in the folder's ".hidden" file)
  // are left out; the program's restricted mode asks for that.
  bool SkipHidden = true;
  // Entries of these names are never listed (".svn").
  std::vector<std::string> ExcludedNames{".svn"};
};

// Scans <appFolder>/Macro (created when missing) into its tree. The root node is the
// folder "Macro" itself. Listed are entries with entries below them, entries without
// "." in their name and entries whose name contains ".mrs"; the latter are runnable.
KVRENGINE_EXPORT TMacroTreeNode ScanMacroTree(const std::string& appFolder,
                                              const TMacroTreeOptions& options = {});

// The description of a macro file as a hint text (its lines before the marker joined
// with line feeds); empty when the file cannot be read or has no description.
KVRENGINE_EXPORT std::string MacroHint(const std::string& file);

// Tells hidden entries (a name starting with "." or listed in the folder's ".hidden"
// file) by their native paths; each folder's list is read once per object.
class KVRENGINE_EXPORT THiddenEntries {
 public:
  bool IsHidden(const std::string& entryPath);

 private:
  std::map<std::string, std::set<std::string>> lists_;  // folder -> names listed
};

// Hides or shows an entry by editing its folder's ".hidden" file.
KVRENGINE_EXPORT void SetEntryHidden(const std::string& entryPath, bool hidden);

}  // namespace tarvo
