#pragma once

#include <string>
#include <vector>

#include "modhost/kvrmodhost_global.h"

namespace tarvo {

enum class TModuleMenuItemKind {
  Root,      // the "Modules" entry of the main menu
  Folder,    // an entry with children (a folder that holds kept entries)
  Module,    // a library: Tag is its module number
  Function,  // an exported function: Tag is its index in the module's function names
  Leaf,      // anything else (a macro file, an empty folder): no action
};

// One item of the module menu, as the GUI renders it.
struct TModuleMenuItem {
  TModuleMenuItemKind Kind = TModuleMenuItemKind::Leaf;
  std::string Name;     // untranslated entry name or exported name
  std::string Caption;
  std::string Hint;
  int Tag = 0;
  int ImageIndex = -1;  // index into the main image list; -1 none
  bool Visible = true;
  std::vector<TModuleMenuItem> Items;
};

// Image indexes of the main image list used by the module menu.
inline constexpr int kFunctionImage = 46;
inline constexpr int kSubMenuImage = 74;

// The module table: module paths and function names, indexed by module number in the
// order the scan met the libraries. A library that could not be listed keeps its number
// with an empty function list.
struct TModuleTable {
  std::vector<std::string> ModulePaths;  // "\Modules\pairops.dll", "\Modules\A\x.dll"
  std::vector<std::vector<std::string>> FunctionNames;
};

struct TModuleMenuOptions {
  bool RestrictedMode = false;  // hidden entries left out, the root invisible
  std::vector<std::string> ExcludedNames{".svn"};  // items created invisible (ignoring case)
  // Listing only: neither the Modules folder nor missing translation entries are written.
  bool ReadOnly = false;
};

// The module menu without any GUI: the tree of the Modules folder with one function
// item per exported name, translated through Languages/Modules.ini of the application
// folder (missing entries are added to that file with defaults).
class KVRMODHOST_EXPORT TModuleMenu {
 public:
  explicit TModuleMenu(std::string appFolder);

  // Builds (or rebuilds) the menu and the module table. Creates the Modules folder when
  // missing. Libraries are listed, never loaded. Never throws for a missing or
  // unwritable translation file.
  void Build(const TModuleMenuOptions& options = {});

  const TModuleMenuItem& Root() const { return root_; }
  const TModuleTable& Table() const { return table_; }

  // A module item's sub-menu was opened: its module becomes the current one.
  void ModuleOpened(const TModuleMenuItem& moduleItem);
  int CurrentModule() const { return currentModule_; }
  // The arguments of IRunExtFunction for the function at functionIndex of the current
  // module: its module path and the function name. Empty when there is no such function.
  std::vector<std::string> FunctionCommandArgs(int functionIndex) const;

 private:
  std::string appFolder_;
  TModuleMenuItem root_;
  TModuleTable table_;
  int currentModule_ = 0;
};

}  // namespace tarvo
