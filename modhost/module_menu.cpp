/*
 * Builds the module menu and the module table from the Modules folder of the application folder.
 * Build resets all state and scans the folder tree through ReadModuleTree. MenuBuilder then turns
 * the tree into menu items, appending each library it meets to the table, and Translate sets the
 * captions last. A module item's Tag is its index into the table. ModuleOpened stores that index
 * as the current module, and FunctionCommandArgs reads it back together with a function item's
 * Tag.
 */
#include "modhost/module_menu.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "core/app_paths.h"
#include "core/errors.h"
#include "core/ini_file.h"
#include "modhost/export_listing.h"
#include "modhost/menu_translation.h"
#include "modhost/module_tree.h"

namespace tarvo {

namespace fs = std::filesystem;

namespace {

const char kRootName[] = "Modules";

// Compares whole strings: std::equal given both ranges returns false on different lengths. For
// example ".SVN" equals ".svn", but ".svn2" does not.
bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

class MenuBuilder {
 public:
  MenuBuilder(const TModuleMenuOptions& options, TModuleTable& table)
      : options_(options), table_(table) {}

  // Adds the items of node's children under parent. modulePath and folder name the node
  // as a module path ("\Modules\A") and as a native folder.
  void AddChildren(const TFolderEntry& node, TModuleMenuItem& parent,
                   const std::string& modulePath, const fs::path& folder) {
    for (const TFolderEntry& child : node.Children) {
      TModuleMenuItem item;
      item.Name = item.Caption = child.Name;
      // Excluded entries are still built, numbered and kept in the tree; they are only created
      // invisible.
      item.Visible = !IsExcluded(child.Name);
      const std::string childPath = modulePath + "\\" + child.Name;
      // An entry with children becomes a folder. A childless entry whose name contains ".dll"
      // becomes a module. Anything else keeps the default Leaf kind and has no action.
      if (!child.Children.empty()) {
        item.Kind = TModuleMenuItemKind::Folder;
        AddChildren(child, item, childPath, folder / child.Name);
      } else if (child.Name.find(".dll") != std::string::npos) {
        AddModule(item, childPath, folder / child.Name);
      }
      parent.Items.push_back(std::move(item));
    }
  }

 private:
  bool IsExcluded(const std::string& name) const {
    return std::any_of(options_.ExcludedNames.begin(), options_.ExcludedNames.end(),
                       [&](const std::string& excluded) { return EqualsIgnoringCase(excluded, name); });
  }

  // A library that cannot be listed keeps its module number and gets no function items.
  void AddModule(TModuleMenuItem& item, const std::string& modulePath, const fs::path& file) {
    item.Kind = TModuleMenuItemKind::Module;
    // The tag is the table size before this library is appended below, so it equals the library's
    // index: the third library met gets Tag 2.
    item.Tag = static_cast<int>(table_.ModulePaths.size());
    // A library that cannot be listed yields no names, but it still gets its table row so later
    // module numbers stay in step.
    std::vector<std::string> names = ListExportedNames(file.string()).value_or(std::vector<std::string>{});
    for (size_t i = 0; i < names.size(); ++i) {
      TModuleMenuItem function;
      function.Kind = TModuleMenuItemKind::Function;
      function.Name = function.Caption = names[i];
      // Matches the function's position in FunctionNames of this module, which FunctionCommandArgs
      // indexes with it.
      function.Tag = static_cast<int>(i);
      function.ImageIndex = kFunctionImage;
      item.Items.push_back(std::move(function));
    }
    table_.ModulePaths.push_back(modulePath);
    table_.FunctionNames.push_back(std::move(names));
  }

  const TModuleMenuOptions& options_;
  TModuleTable& table_;
};

// Translates the menu and writes the added defaults. Neither a file that cannot be read
// (the menu keeps the entry names) nor one that cannot be written is reported.
void Translate(TModuleMenuItem& root, const std::string& appFolder, bool readOnly) {
  const std::string path = AppPath(appFolder, "\\Languages\\Modules.ini");
  // Any std::exception from reading, translating or writing is swallowed, so Build never fails
  // here.
  try {
    TIniFile ini(path);
    // Returns without writing when TranslateModuleMenu reports false or in read-only mode.
    // Otherwise the Languages folder is created first so UpdateFile has somewhere to write; a
    // failure to create it is ignored.
    if (!TranslateModuleMenu(root, ini) || readOnly) return;
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    ini.UpdateFile();
  } catch (const std::exception&) {
  }
}

}  // namespace

TModuleMenu::TModuleMenu(std::string appFolder) : appFolder_(std::move(appFolder)) {}

void TModuleMenu::Build(const TModuleMenuOptions& options) {
  const fs::path folder = AppPath(appFolder_, std::string("\\") + kRootName);
  std::error_code ec;
  // A failure to create the folder is ignored through ec, and the scan below still runs.
  if (!options.ReadOnly) fs::create_directories(folder, ec);

  // Everything is reset before scanning, so a rebuild numbers modules from 0 again and the current
  // module cannot point into an old table.
  table_ = {};
  currentModule_ = 0;
  root_ = {};
  root_.Kind = TModuleMenuItemKind::Root;
  root_.Name = kRootName;
  root_.Caption = root_.Hint = "Модули";

  const TFolderEntry tree = ReadModuleTree(folder.string(), kRootName, options.RestrictedMode);
  MenuBuilder(options, table_).AddChildren(tree, root_, std::string("\\") + kRootName, folder);
  Translate(root_, appFolder_, options.ReadOnly);
  // Set after translation, so only the restricted-mode flag decides whether the root shows.
  root_.Visible = !options.RestrictedMode;
}

void TModuleMenu::ModuleOpened(const TModuleMenuItem& moduleItem) {
  // Items of any other kind leave the current module unchanged.
  if (moduleItem.Kind == TModuleMenuItemKind::Module) currentModule_ = moduleItem.Tag;
}

std::vector<std::string> TModuleMenu::FunctionCommandArgs(int functionIndex) const {
  // A negative current module turns into a huge size_t and fails the range check below. Example:
  // with two modules, current module 1 and functionIndex 0, the result is {ModulePaths[1],
  // FunctionNames[1][0]}.
  const auto module = static_cast<size_t>(currentModule_);
  if (module >= table_.ModulePaths.size()) return {};
  const std::vector<std::string>& names = table_.FunctionNames[module];
  if (functionIndex < 0 || static_cast<size_t>(functionIndex) >= names.size()) return {};
  return {table_.ModulePaths[module], names[static_cast<size_t>(functionIndex)]};
}

}  // namespace tarvo
