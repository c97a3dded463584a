/*
 * Builds the macro folder tree for menus and the macro list, and keeps the hidden marks of its
 * entries. ScanMacroTree creates <appFolder>/Macro when it is missing. It lets ScanFolderTree walk
 * that folder with IsListed as the filter. MacroNode then turns the scanned entries into nodes
 * recursively, giving each macro file its backslash-joined macro path. THiddenEntries reads the
 * per-folder ".hidden" name lists, and SetEntryHidden rewrites them.
 */
#include "engine/macro_tree.h"

#include <algorithm>
#include <filesystem>

#include "core/file_io.h"
#include "core/folder_scan.h"
#include "engine/macro_parser.h"

namespace fs = std::filesystem;

namespace tarvo {

namespace {

// A file is a macro when its name contains ".mrs".
bool IsMacroName(const std::string& name) { return name.find(".mrs") != std::string::npos; }

// Listed are entries with entries below them (also ones not listed themselves), entries
// without "." in their name and macros; excluded names never.
bool IsListed(const TFolderEntry& entry, const TMacroTreeOptions& options) {
  // Exclusion compares whole names exactly and comes first, so an excluded folder is dropped even
  // when it has entries below it.
  if (std::find(options.ExcludedNames.begin(), options.ExcludedNames.end(), entry.Name) !=
      options.ExcludedNames.end())
    return false;
  return entry.HasEntries || entry.Name.find('.') == std::string::npos || IsMacroName(entry.Name);
}

// The macro tree node of a scanned entry whose macro path is path.
TMacroTreeNode MacroNode(TFolderEntry& entry, const std::string& path) {
  TMacroTreeNode node;
  // The entry's name is moved out, so the scanned tree is consumed. Each child's path is built
  // from child.Name before the recursive call moves that name.
  node.Name = std::move(entry.Name);
  node.IsFolder = entry.IsFolder;
  node.Hidden = entry.Hidden;
  // Folders never get a macro path, even one named like "x.mrs".
  if (!node.IsFolder && IsMacroName(node.Name)) node.MacroPath = path;
  for (TFolderEntry& child : entry.Children)
    node.Children.push_back(MacroNode(child, path + "\\" + child.Name));
  return node;
}

}  // namespace

TMacroTreeNode ScanMacroTree(const std::string& appFolder, const TMacroTreeOptions& options) {
  const fs::path rootFolder = fs::path(appFolder) / "Macro";
  std::error_code ec;
  // A failure to create the folder is not reported here.
  fs::create_directories(rootFolder, ec);
  TFolderScanOptions scan;
  scan.SkipHidden = options.SkipHidden;
  scan.Keep = [&options](const TFolderEntry& entry) { return IsListed(entry, options); };
  // The root is wrapped as an entry named "Macro", so it gets the path "\Macro" and its children
  // get "\Macro\name".
  TFolderEntry root{"Macro", true, false, false, ScanFolderTree(rootFolder.string(), scan)};
  return MacroNode(root, "\\Macro");
}

std::string MacroHint(const std::string& file) {
  std::vector<std::string> lines;
  try {
    lines = ReadMacroDescription(file);
  } catch (const std::exception&) {
    // Any read failure yields an empty hint instead of an exception.
    return {};
  }
  std::string hint;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) hint.push_back('\n');
    hint += lines[i];
  }
  return hint;
}

bool THiddenEntries::IsHidden(const std::string& entryPath) {
  fs::path entry(entryPath);
  // A path that ends in a separator has an empty filename, so "dir/sub/" is treated as "dir/sub".
  if (!entry.has_filename()) entry = entry.parent_path();
  const std::string name = entry.filename().string();
  // Dot names count as hidden without reading any list.
  if (!name.empty() && name.front() == '.') return true;
  const std::string folder = entry.parent_path().string();
  auto it = lists_.find(folder);
  if (it == lists_.end()) {
    const std::vector<std::string> names = ReadHiddenNames(folder);
    // Each folder's list is cached on its first query, so this object does not see later changes
    // to the ".hidden" file, SetEntryHidden's included.
    it = lists_.emplace(folder, std::set<std::string>(names.begin(), names.end())).first;
  }
  return it->second.count(name) > 0;
}

void SetEntryHidden(const std::string& entryPath, bool hidden) {
  const fs::path entry(entryPath);
  const fs::path listFile = entry.parent_path() / ".hidden";
  const std::string name = entry.filename().string();
  std::vector<std::string> names = ReadHiddenNames(entry.parent_path().string());
  // Every copy of the name is removed first, so duplicates collapse. Showing leaves the name out,
  // and hiding appends it once at the end.
  std::erase(names, name);
  if (hidden) names.push_back(name);
  std::string text;
  for (const auto& n : names) text += n + '\n';
  // The whole list is rewritten, one name per line, each line ended by a line feed.
  WriteFileAtomic(listFile.string(), text);
}

}  // namespace tarvo
