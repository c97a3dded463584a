#include "engine/macro_tree.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "core/errors.h"
#include "core/text_codec.h"
#include "engine/macro_parser.h"

namespace fs = std::filesystem;

namespace tarvo {

namespace {

// Letter case folded for sorting: ASCII and the Cyrillic alphabet.
std::u16string FoldCase(const std::string& utf8) {
  std::u16string s = Utf8ToUtf16(utf8);
  for (char16_t& c : s) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    else if (c >= 0x0410 && c <= 0x042F) c = static_cast<char16_t>(c + 32);
    else if (c == 0x0401) c = 0x0451;
  }
  return s;
}

// The names listed in a folder's ".hidden" file, one a line.
std::vector<std::string> ReadHiddenList(const fs::path& listFile) {
  std::vector<std::string> names;
  std::ifstream in(listFile, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) names.push_back(line);
  }
  return names;
}

// hasEntries: the entry is a folder with entries of its own in the tree (also ones
// that are not listed themselves).
bool IsListed(const TMacroTreeNode& node, bool hasEntries) {
  return hasEntries || node.Name.find('.') == std::string::npos ||
         node.Name.find(".mrs") != std::string::npos;
}

// Lists folder into parent.Children; returns whether the folder has any entry in the
// tree (hidden entries count only when they are not skipped; excluded ones are in the
// tree, only never listed).
bool ScanFolder(const fs::path& folder, const std::string& macroPrefix,
                const TMacroTreeOptions& options, TMacroTreeNode& parent) {
  const std::vector<std::string> hidden = ReadHiddenList(folder / ".hidden");
  const std::set<std::string> hiddenNames(hidden.begin(), hidden.end());
  std::vector<TMacroTreeNode> folders, files;
  bool hasEntries = false;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    TMacroTreeNode node;
    node.Name = entry.path().filename().string();
    node.Hidden = node.Name.front() == '.' || hiddenNames.count(node.Name) > 0;
    if (node.Hidden && options.SkipHidden) continue;
    hasEntries = true;
    if (std::find(options.ExcludedNames.begin(), options.ExcludedNames.end(), node.Name) !=
        options.ExcludedNames.end())
      continue;
    node.IsFolder = entry.is_directory(ec);
    const std::string path = macroPrefix + "\\" + node.Name;
    bool nodeHasEntries = false;
    if (node.IsFolder)
      nodeHasEntries = ScanFolder(entry.path(), path, options, node);
    else if (node.Name.find(".mrs") != std::string::npos)
      node.MacroPath = path;
    if (!IsListed(node, nodeHasEntries)) continue;
    (node.IsFolder ? folders : files).push_back(std::move(node));
  }
  auto byName = [](const TMacroTreeNode& a, const TMacroTreeNode& b) {
    return FoldCase(a.Name) < FoldCase(b.Name);
  };
  std::sort(folders.begin(), folders.end(), byName);
  std::sort(files.begin(), files.end(), byName);
  parent.Children = std::move(folders);
  for (auto& f : files) parent.Children.push_back(std::move(f));
  return hasEntries;
}

}  // namespace

TMacroTreeNode ScanMacroTree(const std::string& appFolder, const TMacroTreeOptions& options) {
  const fs::path root = fs::path(appFolder) / "Macro";
  std::error_code ec;
  fs::create_directories(root, ec);
  TMacroTreeNode tree;
  tree.Name = "Macro";
  tree.IsFolder = true;
  ScanFolder(root, "\\Macro", options, tree);
  return tree;
}

std::string MacroHint(const std::string& file) {
  std::vector<std::string> lines;
  try {
    lines = ReadMacroDescription(file);
  } catch (const std::exception&) {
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
  if (!entry.has_filename()) entry = entry.parent_path();
  const std::string name = entry.filename().string();
  if (!name.empty() && name.front() == '.') return true;
  const std::string folder = entry.parent_path().string();
  auto it = lists_.find(folder);
  if (it == lists_.end()) {
    const std::vector<std::string> names = ReadHiddenList(entry.parent_path() / ".hidden");
    it = lists_.emplace(folder, std::set<std::string>(names.begin(), names.end())).first;
  }
  return it->second.count(name) > 0;
}

void SetEntryHidden(const std::string& entryPath, bool hidden) {
  const fs::path entry(entryPath);
  const fs::path listFile = entry.parent_path() / ".hidden";
  const std::string name = entry.filename().string();
  std::vector<std::string> names = ReadHiddenList(listFile);
  std::erase(names, name);
  if (hidden) names.push_back(name);
  std::ofstream out(listFile, std::ios::binary | std::ios::trunc);
  for (const auto& n : names) out << n << '\n';
  if (!out) throw FileError("Не удалось записать файл " + listFile.string());
}

}  // namespace tarvo
