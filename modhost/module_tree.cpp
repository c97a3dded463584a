/*
 * Reads the module folder tree. ReadModuleTree hands ScanFolderTree a keep filter, and that filter
 * decides each entry through the case-insensitive MatchesMask.
 */
#include "modhost/module_tree.h"

#include <cctype>

namespace tarvo {

namespace {

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool KeepsEntry(const TFolderEntry& entry) {
  if (entry.IsFolder) return !MatchesMask(entry.Name, "*.svn");
  return MatchesMask(entry.Name, "*.mrs") || MatchesMask(entry.Name, "*.dll");
}

}  // namespace

// Greedy wildcard match with one backtrack point: on a mismatch after a '*', the star is retried
// one character further into the text. Example: for "A.SVN" against "*.svn", '.' fails at 'A', so
// the star takes 'A' and ".svn" then matches ignoring case. Any trailing '*'s match an empty rest.
bool MatchesMask(std::string_view text, std::string_view mask) {
  size_t t = 0, m = 0;
  size_t starMask = std::string_view::npos, starText = 0;
  while (t < text.size()) {
    if (m < mask.size() && mask[m] == '*') {
      starMask = m++;
      starText = t;
    } else if (m < mask.size() && (mask[m] == '?' || Lower(mask[m]) == Lower(text[t]))) {
      ++m;
      ++t;
    } else if (starMask != std::string_view::npos) {
      m = starMask + 1;
      t = ++starText;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

TFolderEntry ReadModuleTree(const std::string& folder, const std::string& rootName, bool skipHidden) {
  TFolderScanOptions options;
  options.SkipHidden = skipHidden;
  options.Keep = KeepsEntry;
  return TFolderEntry{rootName, true, false, false, ScanFolderTree(folder, options)};
}

}  // namespace tarvo
