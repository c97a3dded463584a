/*
 * Walks a folder tree depth first into nested TFolderEntry lists. ScanFolderTree makes one
 * FolderScanner per call; Read identifies a folder and guards against cycles, then ReadOpen lists
 * it and calls Read again for each subfolder. The open_ stack of device and inode pairs is the
 * only state shared across the recursion.
 */
#include "core/folder_scan.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <set>
#include <system_error>
#include <utility>

#include "core/errors.h"
#include "core/name_order.h"
#include "core/text_codec.h"

namespace fs = std::filesystem;

namespace tarvo {

namespace {

using TFolderIdentity = std::pair<dev_t, ino_t>;

bool EntryLess(const TFolderEntry& a, const TFolderEntry& b) { return NameLess(a.Name, b.Name); }

class FolderScanner {
 public:
  explicit FolderScanner(const TFolderScanOptions& options) : options_(options) {}

  // Lists folder into children; returns whether entries were found in it. A folder that
  // is open along the current path, or cannot be identified, is not entered.
  bool Read(const fs::path& folder, std::vector<TFolderEntry>& children) {
    // ::stat follows links, so a link to a folder gets its target's identity; when stat fails the
    // folder is not entered and children is left unchanged.
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return false;
    const TFolderIdentity identity{info.st_dev, info.st_ino};
    // Only folders on the current path are checked, so a folder reached through two sibling links
    // is entered both times; the push and pop around ReadOpen keep open_ equal to that path.
    if (std::find(open_.begin(), open_.end(), identity) != open_.end()) return false;
    open_.push_back(identity);
    const bool hasEntries = ReadOpen(folder, children);
    open_.pop_back();
    return hasEntries;
  }

 private:
  bool ReadOpen(const fs::path& folder, std::vector<TFolderEntry>& children) {
    const std::vector<std::string> listed = ReadHiddenNames(folder.string());
    const std::set<std::string> hiddenNames(listed.begin(), listed.end());
    std::vector<TFolderEntry> folders, files;
    bool hasEntries = false;
    std::error_code ec;
    // When the folder cannot be opened, ec is set, the loop never runs and children becomes empty.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      TFolderEntry entry;
      entry.Name = it->path().filename().string();
      entry.Hidden = entry.Name.starts_with('.') || hiddenNames.count(entry.Name) > 0;
      if (entry.Hidden && options_.SkipHidden) continue;
      // Set before the broken-link, .svn and Keep checks, so a folder whose entries are all
      // dropped by them still reports entries.
      hasEntries = true;
      std::error_code typeError;
      // exists follows the link, so it is false only when the target is missing.
      if (it->is_symlink(typeError) && !fs::exists(it->path(), typeError)) continue;  // broken
      entry.IsFolder = it->is_directory(typeError);
      if (entry.IsFolder && entry.Name == ".svn") continue;
      if (entry.IsFolder) entry.HasEntries = Read(it->path(), entry.Children);
      if (options_.Keep && !options_.Keep(entry)) continue;
      (entry.IsFolder ? folders : files).push_back(std::move(entry));
    }
    std::sort(folders.begin(), folders.end(), EntryLess);
    std::sort(files.begin(), files.end(), EntryLess);
    // children is replaced, not appended to.
    children = std::move(folders);
    std::move(files.begin(), files.end(), std::back_inserter(children));
    return hasEntries;
  }

  const TFolderScanOptions& options_;
  std::vector<TFolderIdentity> open_;  // the folders along the current path
};

}  // namespace

std::vector<TFolderEntry> ScanFolderTree(const std::string& folder, const TFolderScanOptions& options) {
  std::vector<TFolderEntry> children;
  FolderScanner(options).Read(folder, children);
  return children;
}

std::vector<std::string> ReadHiddenNames(const std::string& folder) {
  const fs::path listFile = fs::path(folder) / ".hidden";
  std::error_code ec;
  if (!fs::is_regular_file(listFile, ec)) return {};
  std::vector<std::string> names;
  try {
    names = ReadTextLines(listFile.string());
  } catch (const FileError&) {
    return {};
  }
  // Only lines that are exactly empty are dropped.
  std::erase(names, std::string());
  return names;
}

}  // namespace tarvo
