/*
 * Tests TModuleMenu, which scans the Modules folder of an application folder into a tree of menu
 * items, fills a table of module paths and function names, and reads or extends
 * Languages/Modules.ini for captions and hints. Each test builds a TempAppFolder, constructs a
 * menu over its path and calls Build before it inspects Root, Table, CurrentModule or the
 * translation file on disk. The tests cover item kinds, tags, images and visibility, restricted
 * mode and excluded names, the arguments of a chosen function, the defaults written to a new or
 * existing file, and the mask matcher MatchesMask.
 */
#include "modhost/module_menu.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/text_codec.h"
#include "modhost/app_folder.h"
#include "modhost/module_tree.h"

namespace tarvo {
namespace {

using testing::TempAppFolder;
using Kind = TModuleMenuItemKind;
using Names = std::vector<std::string>;

// Only direct children are read, in their stored order, so a comparison checks both the order and
// the translated display text.
Names Captions(const TModuleMenuItem& item) {
  Names out;
  for (const auto& child : item.Items) out.push_back(child.Caption);
  return out;
}

// Matches Name, the file or folder name such as "pairops.dll", not the caption; throwing lets
// gtest report a missing item as a failure of that test instead of reaching an invalid reference.
const TModuleMenuItem& Child(const TModuleMenuItem& item, const std::string& name) {
  for (const auto& child : item.Items)
    if (child.Name == name) return child;
  throw std::runtime_error("no item " + name);
}

// Modules/
//   .private/z.dll   hidden folder      A/x.dll, A/readme.txt      Empty/
//   .svn/entries.dll, old.svn/y.dll     excluded folders
//   broken.dll (text), job.mrs, notes.txt, pairops.dll, secret.dll (listed in .hidden)
class ModuleMenuTreeTest : public ::testing::Test {
 protected:
  // Going by the assertions, the content string picks the library written: "first" exports
  // OnlyFirst and Shared, "second" exports OnlySecond and Shared, and "probe" gives the six
  // functions seen under secret.dll.
  void SetUp() override {
    app.AddModule("Modules/.private/z.dll", "probe");
    app.AddModule("Modules/A/x.dll", "second");
    app.AddFile("Modules/A/readme.txt", "text");
    app.AddFolder("Modules/Empty");
    app.AddModule("Modules/.svn/entries.dll", "probe");
    app.AddModule("Modules/old.svn/y.dll", "probe");
    // Plain text under a ".dll" name still becomes a Module item with a table slot, but its
    // function list stays empty.
    app.AddFile("Modules/broken.dll", "not a library");
    app.AddFile("Modules/job.mrs", "macro");
    app.AddFile("Modules/notes.txt", "text");
    app.AddModule("Modules/pairops.dll", "first");
    app.AddModule("Modules/secret.dll", "probe");
    // .hidden names one entry per line; secret.dll appears in an unrestricted build and drops out
    // only in restricted mode.
    app.AddFile("Modules/.hidden", "secret.dll\n");
  }

  TempAppFolder app;
  // Members are constructed in declaration order, so app exists before menu takes its path; the
  // files are added in SetUp, before any test calls Build.
  TModuleMenu menu{app.Path()};
};

TEST_F(ModuleMenuTreeTest, TreeItemsAndModuleTable) {
  menu.Build();
  const TModuleMenuItem& root = menu.Root();
  EXPECT_EQ(root.Kind, Kind::Root);
  EXPECT_TRUE(root.Visible);
  // Module captions lose ".dll" ("broken", "pairops") while other names keep theirs ("job.mrs");
  // .txt files and the .svn folders are absent, and .private stays because the build is
  // unrestricted.
  EXPECT_EQ(Captions(root), (Names{".private", "A", "Empty", "broken", "job.mrs", "pairops", "secret"}));

  // A module's tag is its index in Table().ModulePaths (z.dll 0, x.dll 1, broken.dll 2,
  // pairops.dll 3, secret.dll 4); non-modules get 0, items with children kSubMenuImage, the rest
  // -1, and the empty folder is a Leaf.
  const struct {
    const char* name;
    Kind kind;
    int tag;
    int image;
    size_t children;
  } expected[] = {
      {".private", Kind::Folder, 0, kSubMenuImage, 1}, {"A", Kind::Folder, 0, kSubMenuImage, 1},
      {"Empty", Kind::Leaf, 0, -1, 0},                 {"broken.dll", Kind::Module, 2, -1, 0},
      {"job.mrs", Kind::Leaf, 0, -1, 0},               {"pairops.dll", Kind::Module, 3, kSubMenuImage, 2},
      {"secret.dll", Kind::Module, 4, kSubMenuImage, 6},
  };
  for (const auto& e : expected) {
    const TModuleMenuItem& item = Child(root, e.name);
    EXPECT_EQ(item.Kind, e.kind) << e.name;
    EXPECT_EQ(item.Tag, e.tag) << e.name;
    EXPECT_EQ(item.ImageIndex, e.image) << e.name;
    EXPECT_EQ(item.Items.size(), e.children) << e.name;
  }

  const TModuleMenuItem& x = Child(Child(root, "A"), "x.dll");
  EXPECT_EQ(x.Kind, Kind::Module);
  EXPECT_EQ(x.Tag, 1);
  ASSERT_EQ(x.Items.size(), 2u);
  // Function tags are indexes in the module's function list, so Shared, second after OnlySecond,
  // gets 1.
  EXPECT_EQ(x.Items[1].Kind, Kind::Function);
  EXPECT_EQ(x.Items[1].Name, "Shared");
  EXPECT_EQ(x.Items[1].Tag, 1);
  EXPECT_EQ(x.Items[1].ImageIndex, kFunctionImage);

  const TModuleTable& table = menu.Table();
  // Paths are relative to the application folder, with a leading backslash and backslash
  // separators, in tree order including the hidden folder.
  EXPECT_EQ(table.ModulePaths, (Names{"\\Modules\\.private\\z.dll", "\\Modules\\A\\x.dll",
                                      "\\Modules\\broken.dll", "\\Modules\\pairops.dll",
                                      "\\Modules\\secret.dll"}));
  ASSERT_EQ(table.FunctionNames.size(), 5u);
  // The table keeps one function list per module, so broken.dll keeps its slot at index 2 with an
  // empty list.
  EXPECT_TRUE(table.FunctionNames[2].empty());
  EXPECT_EQ(table.FunctionNames[3], (Names{"OnlyFirst", "Shared"}));
}

TEST_F(ModuleMenuTreeTest, RestrictedModeLeavesHiddenEntriesOutAndHidesTheRoot) {
  // Restricted mode drops the dot-folder and the .hidden entry from both tree and table, leaving
  // three paths, and also makes the root invisible.
  menu.Build({.RestrictedMode = true});
  EXPECT_FALSE(menu.Root().Visible);
  EXPECT_EQ(Captions(menu.Root()), (Names{"A", "Empty", "broken", "job.mrs", "pairops"}));
  EXPECT_EQ(menu.Table().ModulePaths,
            (Names{"\\Modules\\A\\x.dll", "\\Modules\\broken.dll", "\\Modules\\pairops.dll"}));
}

TEST_F(ModuleMenuTreeTest, ExcludedNamesAreInvisibleIgnoringCase) {
  // Excluded items stay in the tree with Visible false, unlike restricted mode, where they are
  // left out.
  menu.Build({.ExcludedNames = {"a", "JOB.MRS"}});
  EXPECT_FALSE(Child(menu.Root(), "A").Visible);
  EXPECT_FALSE(Child(menu.Root(), "job.mrs").Visible);
  EXPECT_TRUE(Child(menu.Root(), "Empty").Visible);
  // Invisible items are not translated, so the file gets no defaults for them.
  EXPECT_EQ(app.Read("Languages/Modules.ini").find("[A]"), std::string::npos);
}

TEST_F(ModuleMenuTreeTest, ChosenFunctionGivesTheCommandArguments) {
  menu.Build();
  // CurrentModule is 0 after Build; ModuleOpened then stores the opened item's tag, 3 for
  // pairops.dll.
  EXPECT_EQ(menu.CurrentModule(), 0);
  menu.ModuleOpened(Child(menu.Root(), "pairops.dll"));
  EXPECT_EQ(menu.CurrentModule(), 3);
  // The result pairs the current module's path with its function at that index (1 is Shared);
  // indexes outside 0..1 give an empty list rather than throwing.
  EXPECT_EQ(menu.FunctionCommandArgs(1), (Names{"\\Modules\\pairops.dll", "Shared"}));
  EXPECT_TRUE(menu.FunctionCommandArgs(2).empty());
  EXPECT_TRUE(menu.FunctionCommandArgs(-1).empty());
}

TEST(ModuleMenu, MissingModuleFolderIsCreatedAndGivesTheRootOnly) {
  TempAppFolder app;
  TModuleMenu menu(app.Path());
  // Build creates the missing Modules folder; with no translation the root caption stays empty.
  menu.Build();
  EXPECT_TRUE(std::filesystem::is_directory(app / "Modules"));
  EXPECT_TRUE(menu.Root().Items.empty());
  EXPECT_TRUE(menu.Table().ModulePaths.empty());
  EXPECT_EQ(menu.Root().Caption, "");
}

// Only a leaf whose name holds ".dll" in lower case is a module, even an empty folder.
TEST(ModuleMenu, ModuleItemsNeedLowerCaseDllInALeafName) {
  TempAppFolder app;
  app.AddModule("Modules/UPPER.DLL", "probe");
  app.AddFolder("Modules/empty.dll");
  app.AddModule("Modules/lower.dll", "first");
  TModuleMenu menu(app.Path());
  menu.Build();
  // ".dll" is matched case-sensitively, so UPPER.DLL is a Leaf, while the folder empty.dll counts
  // as a Module and takes table index 0 with no functions.
  EXPECT_EQ(Child(menu.Root(), "UPPER.DLL").Kind, Kind::Leaf);
  EXPECT_EQ(Child(menu.Root(), "empty.dll").Kind, Kind::Module);
  EXPECT_EQ(menu.Table().ModulePaths, (Names{"\\Modules\\empty.dll", "\\Modules\\lower.dll"}));
  EXPECT_TRUE(menu.Table().FunctionNames[0].empty());
}

// Modules/A/x.dll, Modules/job.mrs, Modules/pairops.dll
class ModuleMenuTranslationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.AddModule("Modules/A/x.dll", "second");
    app.AddFile("Modules/job.mrs", "macro");
    app.AddModule("Modules/pairops.dll", "first");
  }

  TempAppFolder app;
  TModuleMenu menu{app.Path()};
};

TEST_F(ModuleMenuTranslationTest, FirstRunWritesDefaults) {
  // With no file present, Build writes one in CRLF: [Info] gets Name and Name_Hint for each
  // top-level item, then each folder and module gets a section of its children and a _Hint
  // section, with an empty line after the groups of a level.
  menu.Build();
  EXPECT_EQ(app.Read("Languages/Modules.ini"),
            "[Info]\r\n"
            "A=A\r\nA_Hint=A\r\n"
            "job.mrs=job.mrs\r\njob.mrs_Hint=job.mrs\r\n"
            "pairops.dll=pairops.dll\r\npairops.dll_Hint=pairops.dll\r\n"
            "\r\n"
            "[A]\r\nx.dll=x.dll\r\n"
            "[A_Hint]\r\nx.dll=x.dll\r\n"
            "\r\n"
            "[x.dll]\r\nOnlySecond=OnlySecond\r\nShared=Shared\r\n"
            "[x.dll_Hint]\r\nOnlySecond=OnlySecond\r\nShared=Shared\r\n"
            "\r\n"
            "[pairops.dll]\r\nOnlyFirst=OnlyFirst\r\nShared=Shared\r\n"
            "[pairops.dll_Hint]\r\nOnlyFirst=OnlyFirst\r\nShared=Shared\r\n"
            "\r\n");
  const TModuleMenuItem& root = menu.Root();
  EXPECT_EQ(root.Caption, "");
  EXPECT_EQ(root.Hint, "");
  // Captions drop ".dll" even though the written default for pairops.dll keeps the full file name.
  EXPECT_EQ(Captions(root), (Names{"A", "job.mrs", "pairops"}));
  EXPECT_EQ(Child(root, "pairops.dll").Hint, "pairops");

  // A second run finds every entry and leaves the file as it is.
  const std::string written = app.Read("Languages/Modules.ini");
  // A fresh menu over the same folder finds every key it needs, so the file stays byte for byte
  // the same.
  TModuleMenu again(app.Path());
  again.Build();
  EXPECT_EQ(app.Read("Languages/Modules.ini"), written);
}

TEST_F(ModuleMenuTranslationTest, CaptionsAndHintsComeFromTheFile) {
  // The file uses bare LF; "Modules" captions the root and, with no Modules_Hint, also gives its
  // hint; "A=Null" hides folder A; a trailing ".dll" is cut from a translated caption too.
  const std::string ini =
      "[Info]\n"
      "Modules=Модули\n"
      "A=Null\n"
      "job.mrs=Макрос\n"
      "job.mrs_Hint=Запуск макроса\n"
      "pairops.dll=Арифметика v1.2.dll\n"
      "[pairops.dll]\n"
      "OnlyFirst=Первая\n"
      "Shared=Сумма\n"
      "[pairops.dll_Hint]\n"
      "Shared=Сумма двух KVR. Результат в KVR 0\n";
  app.AddFile("Languages/Modules.ini", ini);
  menu.Build();
  const TModuleMenuItem& root = menu.Root();
  EXPECT_EQ(root.Caption, "Модули");
  EXPECT_EQ(root.Hint, "Модули");
  EXPECT_FALSE(Child(root, "A").Visible);
  EXPECT_EQ(Child(root, "job.mrs").Caption, "Макрос");
  EXPECT_EQ(Child(root, "job.mrs").Hint, "Запуск макроса");
  const TModuleMenuItem& pairops = Child(root, "pairops.dll");
  EXPECT_EQ(pairops.Caption, "Арифметика v1.2");
  EXPECT_EQ(pairops.Hint, "Арифметика v1.2");
  EXPECT_EQ(Captions(pairops), (Names{"Первая", "Сумма"}));
  EXPECT_EQ(Child(pairops, "Shared").Hint, "Сумма двух KVR. Результат в KVR 0");
  // OnlyFirst has no key in [pairops.dll_Hint], so its hint falls back to its caption.
  EXPECT_EQ(Child(pairops, "OnlyFirst").Hint, "Первая");
  // Everything was found (the hidden folder is not looked into): the file is untouched.
  EXPECT_EQ(app.Read("Languages/Modules.ini"), ini);
}

TEST_F(ModuleMenuTranslationTest, MissingEntriesAreAddedToAnExistingFile) {
  // pairops.dll=Null hides that module, so no sections are added for it; only x.dll inside A lacks
  // its two sections.
  const std::string existing =
      "[Info]\r\nModules=Модули\r\nA=Папка\r\nA_Hint=Папка A\r\njob.mrs=Макрос\r\n"
      "pairops.dll=Null\r\n\r\n[A]\r\nx.dll=Икс\r\n[A_Hint]\r\nx.dll=Модуль икс\r\n\r\n";
  app.AddFile("Languages/Modules.ini", existing);
  menu.Build();
  EXPECT_EQ(Child(Child(menu.Root(), "A"), "x.dll").Caption, "Икс");
  // The file is written back in Windows-1251, the new groups appended at its end.
  EXPECT_EQ(app.Read("Languages/Modules.ini"),
            Utf8ToCp1251(existing) +
                "[x.dll]\r\nOnlySecond=OnlySecond\r\nShared=Shared\r\n"
                "[x.dll_Hint]\r\nOnlySecond=OnlySecond\r\nShared=Shared\r\n\r\n");
}

// Defaults go into an existing file; only the last child of a level ends its hint group
// with an empty line, and a caption is hidden by "Null" only in exactly that spelling.
TEST(ModuleMenu, DefaultsAddedToAnExistingFile) {
  const struct {
    const char* existing;
    const char* expected;
    Names captions;
  } cases[] = {
      {"[Info]\r\nModules=Модули\r\n",
       "[Info]\r\nModules=Модули\r\njob.mrs=job.mrs\r\njob.mrs_Hint=job.mrs\r\n"
       "pairops.dll=pairops.dll\r\npairops.dll_Hint=pairops.dll\r\n\r\n"
       "[pairops.dll]\r\nOnlyFirst=OnlyFirst\r\nShared=Shared\r\n"
       "[pairops.dll_Hint]\r\nOnlyFirst=OnlyFirst\r\nShared=Shared\r\n\r\n",
       {"job.mrs", "pairops"}},
      // The new entry is not the last of its level: no empty line after the new group.
      {"[Info]\r\njob.mrs=null\r\npairops.dll=Арифметика\r\n[pairops.dll]\r\nShared=Сумма\r\n",
       "[Info]\r\njob.mrs=null\r\npairops.dll=Арифметика\r\n"
       "[pairops.dll]\r\nShared=Сумма\r\nOnlyFirst=OnlyFirst\r\n"
       "[pairops.dll_Hint]\r\nOnlyFirst=OnlyFirst\r\n",
       {"null", "Арифметика"}},
      // The last child is hidden, so nothing written ends a group.
      {"[Info]\r\npairops.dll=Null\r\n",
       "[Info]\r\npairops.dll=Null\r\njob.mrs=job.mrs\r\njob.mrs_Hint=job.mrs\r\n",
       {"job.mrs", "pairops.dll"}},
  };
  // A fresh folder per case keeps one case's written file from leaking into the next; expected
  // text goes through Utf8ToCp1251 because the file is written back in that encoding.
  for (const auto& c : cases) {
    TempAppFolder app;
    app.AddFile("Modules/job.mrs", "macro");
    app.AddModule("Modules/pairops.dll", "first");
    app.AddFile("Languages/Modules.ini", c.existing);
    TModuleMenu menu(app.Path());
    menu.Build();
    EXPECT_EQ(app.Read("Languages/Modules.ini"), Utf8ToCp1251(c.expected)) << c.existing;
    EXPECT_EQ(Captions(menu.Root()), c.captions) << c.existing;
  }
}

// A nested folder named "Info" keeps the nested rule: its children's hints go to the
// section "Info_Hint", not to "_Hint" keys of the top level.
TEST(ModuleMenu, NestedFolderNamedInfoUsesItsOwnHintSection) {
  TempAppFolder app;
  app.AddModule("Modules/Info/x.dll", "second");
  TModuleMenu menu(app.Path());
  menu.Build();
  EXPECT_EQ(app.Read("Languages/Modules.ini"),
            "[Info]\r\nInfo=Info\r\nInfo_Hint=Info\r\nx.dll=x.dll\r\n\r\n"
            "[Info_Hint]\r\nx.dll=x.dll\r\n\r\n"
            "[x.dll]\r\nOnlySecond=OnlySecond\r\nShared=Shared\r\n"
            "[x.dll_Hint]\r\nOnlySecond=OnlySecond\r\nShared=Shared\r\n\r\n");

  // Build runs again on the same menu and rereads the file; x.dll_Hint in [Info] is not used for
  // the nested item, whose hint comes from [Info_Hint].
  app.AddFile("Languages/Modules.ini",
              "[Info]\r\nInfo=Сведения\r\nx.dll=Икс\r\nx.dll_Hint=Не та подсказка\r\n"
              "[Info_Hint]\r\nx.dll=Модуль икс\r\n");
  menu.Build();
  const TModuleMenuItem& x = Child(Child(menu.Root(), "Info"), "x.dll");
  EXPECT_EQ(x.Caption, "Икс");
  EXPECT_EQ(x.Hint, "Модуль икс");
}

TEST_F(ModuleMenuTranslationTest, UnwritableTranslationFileIsNotReported) {
  app.AddFolder("Languages/Modules.ini");  // neither readable nor writable as a file
  // A folder at the file's path makes both reading and writing fail; Build still fills the tree
  // with default captions.
  EXPECT_NO_THROW(menu.Build());
  EXPECT_EQ(Captions(menu.Root()), (Names{"A", "job.mrs", "pairops"}));
}

TEST(ModuleMenu, FoldersOfTheSameNameShareTheirSections) {
  TempAppFolder app;
  app.AddModule("Modules/A/Tools/x.dll", "first");
  app.AddModule("Modules/B/Tools/y.dll", "second");
  app.AddFile("Languages/Modules.ini", "[Tools]\nx.dll=Икс\ny.dll=Игрек\n");
  TModuleMenu menu(app.Path());
  // Sections are keyed by the folder name alone, so both Tools folders read [Tools], and each uses
  // only the key of its own child.
  menu.Build();
  EXPECT_EQ(Captions(Child(Child(menu.Root(), "A"), "Tools")), Names{"Икс"});
  EXPECT_EQ(Captions(Child(Child(menu.Root(), "B"), "Tools")), Names{"Игрек"});
}

// '*' spans any run including '/', and the mask must cover the whole text, so "/m/x.svn/y" fails
// "*.svn"; '?' is one character and an empty text matches "*".
TEST(MatchesMask, WindowsMasksIgnoringCase) {
  const struct {
    const char* text;
    const char* mask;
    bool matches;
  } cases[] = {
      {"/m/pairops.dll", "*.dll", true}, {"/m/PAIROPS.DLL", "*.dll", true},
      {"/m/a.dll.bak", "*.dll", false},  {"/m/.svn", "*.svn", true},
      {"/m/x.svn/y", "*.svn", false},    {"a.mrs", "?.mrs", true},
      {"ab.mrs", "?.mrs", false},        {"", "*", true},
      {"abc", "a*c*", true},             {"abc", "a*d", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MatchesMask(c.text, c.mask), c.matches) << c.text << " ~ " << c.mask;
}

}  // namespace
}  // namespace tarvo
