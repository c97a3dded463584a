#include "modhost/module_tree.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

namespace tarvo {

namespace fs = std::filesystem;

namespace {

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  const bool less = std::lexicographical_compare(
      a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return Lower(x) < Lower(y); });
  const bool greater = std::lexicographical_compare(
      b.begin(), b.end(), a.begin(), a.end(), [](char x, char y) { return Lower(x) < Lower(y); });
  return less || (!greater && a < b);
}

// Names listed in the folder's ".hidden" file, one per line.
std::set<std::string> HiddenNames(const fs::path& folder) {
  std::set<std::string> names;
  std::ifstream in(folder / ".hidden", std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) names.insert(line);
  }
  return names;
}

bool KeepsEntry(const fs::path& path, bool isFolder) {
  const std::string text = path.string();
  if (isFolder) return !MatchesMask(text, "*.svn");
  return MatchesMask(text, "*.mrs") || MatchesMask(text, "*.dll");
}

void ReadChildren(const fs::path& folder, bool skipHidden, std::vector<fs::path>& open,
                  TModuleTreeNode& node) {
  std::error_code ec;
  const fs::path identity = fs::canonical(folder, ec);
  if (ec || std::find(open.begin(), open.end(), identity) != open.end()) return;
  open.push_back(identity);

  const std::set<std::string> hidden = skipHidden ? HiddenNames(folder) : std::set<std::string>{};
  std::vector<TModuleTreeNode> folders, files;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path path = it->path();
    const std::string name = path.filename().string();
    if (skipHidden && (name.starts_with(".") || hidden.count(name))) continue;
    std::error_code typeError;
    const bool isFolder = it->is_directory(typeError);
    if (!KeepsEntry(path, isFolder)) continue;
    TModuleTreeNode child{name, isFolder, {}};
    if (isFolder) ReadChildren(path, skipHidden, open, child);
    (isFolder ? folders : files).push_back(std::move(child));
  }
  auto byName = [](const TModuleTreeNode& a, const TModuleTreeNode& b) {
    return LessIgnoringCase(a.Name, b.Name);
  };
  std::sort(folders.begin(), folders.end(), byName);
  std::sort(files.begin(), files.end(), byName);
  node.Children = std::move(folders);
  std::move(files.begin(), files.end(), std::back_inserter(node.Children));
  open.pop_back();
}

}  // namespace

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

TModuleTreeNode ReadModuleTree(const std::string& folder, const std::string& rootName,
                               bool skipHidden) {
  TModuleTreeNode root{rootName, true, {}};
  std::vector<fs::path> open;
  ReadChildren(folder, skipHidden, open, root);
  return root;
}

}  // namespace tarvo
