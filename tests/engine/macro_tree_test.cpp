/*
 * Tests the scan of the application's Macro folder into a tree for the macro menu. ScanMacroTree
 * lists folders first and then files, each group in name order, and gives each .mrs file its
 * backslash macro path. Hidden entries are left out unless asked for. SetUp builds one shared
 * layout, including a .hidden file that names secret.mrs. The last test checks that ReadModuleTree
 * from the module host orders the same names in the same way.
 */
#include "engine/macro_tree.h"
#include "engine_fixture.h"
#include "modhost/module_tree.h"

namespace tarvo::testing {
namespace {

using Strings = std::vector<std::string>;

// Collects the names of a node's direct children in tree order.
Strings ChildNames(const TMacroTreeNode& node) {
  Strings out;
  for (const auto& c : node.Children) out.push_back(c.Name);
  return out;
}

class MacroTree : public ::testing::Test {
 protected:
  void SetUp() override {
    app.WriteMacro("b.mrs", {});
    app.WriteMacro("A.mrs", {}, "Первая строка\r\nвторая");
    app.Write("Macro/notes.txt", "x");
    app.Write("Macro/README", "x");
    app.WriteMacro("zeta/inner.mrs", {});
    app.WriteMacro("Alpha/deep/x.mrs", {});
    app.Write("Macro/empty.d/.keep", "");  // only a hidden entry below it
    app.Write("Macro/data.d/x.txt", "x");  // a dotted folder is listed for its entries
    // A .svn folder, which is never listed.
    app.WriteMacro(".svn/entries.mrs", {});
    // A leading dot makes this file hidden.
    app.WriteMacro(".private.mrs", {});
    app.WriteMacro("secret.mrs", {});
    // Hides secret.mrs by naming it in the folder's .hidden file.
    app.Write("Macro/.hidden", "secret.mrs\n");
  }
  TempAppFolder app;
};

TEST_F(MacroTree, FoldersFirstThenFilesByNameWithMacroPaths) {
  const TMacroTreeNode tree = ScanMacroTree(app.Path());
  // notes.txt is left out, but README, which has no extension, is listed. empty.d, .svn,
  // .private.mrs and secret.mrs do not appear. A.mrs comes before b.mrs because case is folded.
  EXPECT_EQ(ChildNames(tree), (Strings{"Alpha", "data.d", "zeta", "A.mrs", "b.mrs", "README"}));
  const TMacroTreeNode& alpha = tree.Children[0];
  EXPECT_TRUE(alpha.IsFolder);
  EXPECT_EQ(alpha.Children[0].Children[0].MacroPath, "\\Macro\\Alpha\\deep\\x.mrs");
  // data.d is listed, but x.txt does not become a child.
  EXPECT_TRUE(tree.Children[1].Children.empty());
  EXPECT_EQ(tree.Children[3].MacroPath, "\\Macro\\A.mrs");
  EXPECT_FALSE(tree.Children[5].Runnable());
}

TEST_F(MacroTree, HiddenEntriesAreListedOnlyWhenAskedForAndSvnNever) {
  TMacroTreeOptions all;
  all.SkipHidden = false;
  // With hidden entries shown, empty.d appears, and .private.mrs sorts ahead of A.mrs. The Hidden
  // flag marks .private.mrs and secret.mrs.
  const TMacroTreeNode tree = ScanMacroTree(app.Path(), all);
  EXPECT_EQ(ChildNames(tree), (Strings{"Alpha", "data.d", "empty.d", "zeta", ".private.mrs", "A.mrs",
                                       "b.mrs", "README", "secret.mrs"}));
  EXPECT_TRUE(tree.Children[4].Hidden);
  EXPECT_TRUE(tree.Children[8].Hidden);
  EXPECT_FALSE(tree.Children[5].Hidden);

  // After the flags are swapped, b.mrs drops out of the default scan and secret.mrs appears.
  SetEntryHidden(app.File("Macro/b.mrs"), true);
  SetEntryHidden(app.File("Macro/secret.mrs"), false);
  EXPECT_EQ(ChildNames(ScanMacroTree(app.Path())),
            (Strings{"Alpha", "data.d", "zeta", "A.mrs", "README", "secret.mrs"}));
}

TEST_F(MacroTree, MissingMacroFolderIsCreated) {
  std::filesystem::remove_all(app.File("Macro"));
  // Scanning a missing folder creates it and returns no children.
  EXPECT_TRUE(ScanMacroTree(app.Path()).Children.empty());
  EXPECT_TRUE(std::filesystem::is_directory(app.File("Macro")));
}

TEST_F(MacroTree, HintIsTheDescription) {
  // The description's CRLF becomes LF. A file with no description and a missing file both give an
  // empty hint.
  EXPECT_EQ(MacroHint(app.File("Macro/A.mrs")), "Первая строка\nвторая");
  EXPECT_EQ(MacroHint(app.File("Macro/b.mrs")), "");
  EXPECT_EQ(MacroHint(app.File("Macro/none.mrs")), "");
}

// The macro menu and the module menu order names alike: case folded for Latin and
// Cyrillic, Ё after Е, names equal but for case upper case first.
TEST(MacroAndModuleTrees, ListTheSameNamesInTheSameOrder) {
  TempAppFolder app;
  for (const char* name : {"b.mrs", "a.mrs", "A.mrs", "ёж.mrs", "Еж.mrs", "9.mrs", "10.mrs", "Ёлка/x.mrs",
                           "яма/x.mrs", "Абв/x.mrs"})
    app.WriteMacro(name, {});
  const TMacroTreeNode macros = ScanMacroTree(app.Path());
  Strings moduleNames;
  for (const auto& entry : ReadModuleTree(app.File("Macro"), "Macro", true).Children)
    moduleNames.push_back(entry.Name);
  // Folders come first. Within each group, "10" sorts before "9" because the order follows
  // characters, not numbers. "A" comes before "a", and "Е" before "Ё".
  EXPECT_EQ(ChildNames(macros), (Strings{"Абв", "Ёлка", "яма", "10.mrs", "9.mrs", "A.mrs", "a.mrs", "b.mrs",
                                         "Еж.mrs", "ёж.mrs"}));
  EXPECT_EQ(moduleNames, ChildNames(macros));
}

}  // namespace
}  // namespace tarvo::testing
