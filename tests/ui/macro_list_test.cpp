// The macro list window over the macro menu, driven through its actions.

#include <QAction>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/text_codec.h"
#include "ui/macro_list_window.h"
#include "ui_fixture.h"

namespace tarvo::testing {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;
using Form = ui::TFormListMacro;

// Reads the file in binary mode, so the \r\n line breaks and CP1251 bytes of saved macros are
// compared exactly as written, with no newline translation. A file that is missing or empty yields
// an empty string.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class MacroList : public UiTest {
 protected:
  void SetUp() override {
    app.WriteMacro("a.mrs", {"IClone()"}, "Первый");
    app.WriteMacro("b.mrs", {"IMoveToFirst(2)", "  ICreateKVR(x,y)  "});
    app.WriteMacro("sub/c.mrs", {"EXIT"});
    app.WriteMacro("sub/h.mrs", {"EXIT"});
    // The folder's .hidden file lists file names, one per line. Naming h.mrs here is what gives
    // sub/h.mrs the HiddenMacro image, and the Show action later rewrites this file.
    app.Write("Macro/sub/.hidden", "h.mrs\n");
    ASSERT_TRUE(Start());  // "-d": hidden entries are listed
    host.messages.clear();  // the storage cannot be reached
  }
  std::unique_ptr<Form> Open() {
    // The window is a child of the main window and gets an empty second argument. Showing it
    // selects the first tree node. The returned pointer deletes the window when the test's scope
    // ends.
    auto form = std::make_unique<Form>(Window(), "");
    form->show();
    return form;
  }
  // The node with this caption path ("sub/c.mrs").
  static QTreeWidgetItem* Node(Form& form, const QString& path) {
    // Matches the caption path one segment at a time, from the top level down. For "sub/c.mrs" the
    // first pass scans the top-level items for "sub" and the second scans that node's children for
    // "c.mrs".
    const QStringList parts = path.split('/');
    QTreeWidget* tree = form.TreeViewListMacro();
    QTreeWidgetItem* item = nullptr;
    for (const QString& part : parts) {
      // While no segment has matched yet, item is null, so the candidates come from the tree's top
      // level rather than from a node's children.
      const int n = item ? item->childCount() : tree->topLevelItemCount();
      QTreeWidgetItem* next = nullptr;
      // The scan stops at the first caption that matches, so if two captions were equal the
      // earlier node would be used.
      for (int i = 0; i < n && next == nullptr; ++i) {
        QTreeWidgetItem* child = item ? item->child(i) : tree->topLevelItem(i);
        if (child->text(0) == part) next = child;
      }
      // Any segment that matches nothing gives nullptr for the whole path. The delete test relies
      // on this to show that a removed macro's node is gone.
      if (next == nullptr) return nullptr;
      item = next;
    }
    return item;
  }
  static void Select(Form& form, const QString& path) {
    QTreeWidgetItem* item = Node(form, path);
    // A failed ASSERT inside a void helper returns only from this helper, not from the test. The
    // test goes on, but it is still marked as failed.
    ASSERT_NE(item, nullptr) << path.toStdString();
    // Making the node current drives the window's selection handling, which loads the macro or, on
    // the way out of a modified one, asks whether to save it.
    form.TreeViewListMacro()->setCurrentItem(item);
  }
  // Reads the image index kept in column 0 under Form::ImageRole. The result is dereferenced
  // directly, so this is only for paths that exist.
  static int Image(Form& form, const QString& path) { return Node(form, path)->data(0, Form::ImageRole).toInt(); }
  // Replaces the edit's text as typing does (marking it modified).
  static void Type(QPlainTextEdit* edit, const QString& text) {
    // Selecting everything and then inserting goes through editing, so the whole text is replaced
    // in one step.
    edit->selectAll();
    edit->insertPlainText(text);
  }
  // Looks the action up by its object name through the window's Action accessor.
  static bool Enabled(Form& form, const char* action) { return form.Action(action)->isEnabled(); }
};

TEST_F(MacroList, TreeMirrorsTheMenuAndFolderSelectionKeepsThePreviousMacro) {
  auto form = Open();
  QTreeWidget* tree = form->TreeViewListMacro();
  // There are three top-level nodes: the folder and the two top-level macros. The next line
  // expects the folder to come first.
  ASSERT_EQ(tree->topLevelItemCount(), 3);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), "sub");
  EXPECT_EQ(Image(*form, "sub"), Form::FolderCollapsed);
  EXPECT_EQ(Image(*form, "a.mrs"), Form::MacroImage);
  EXPECT_EQ(Image(*form, "sub/h.mrs"), Form::HiddenMacro);
  // Expanding the folder switches its image, so the image follows the expansion state and not only
  // the node kind.
  tree->expandItem(Node(*form, "sub"));
  EXPECT_EQ(Image(*form, "sub"), Form::FolderExpanded);
  // The first node is selected when the window shows: a folder, so nothing is read.
  EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0));
  EXPECT_FALSE(Enabled(*form, "RunAction"));

  Select(*form, "a.mrs");
  // The title, status text and SelectedMacro all carry the path with backslashes, rooted at
  // \Macro. The status text adds a leading "...".
  EXPECT_EQ(form->windowTitle(), "Список макросов - \\Macro\\a.mrs");
  EXPECT_EQ(form->MemoHeadMacro()->toPlainText(), "Первый");
  EXPECT_EQ(form->MemoDataMacro()->toPlainText(), "IClone()");
  EXPECT_EQ(form->StatusText(), "...\\Macro\\a.mrs");
  EXPECT_EQ(form->SelectedMacro(), "\\Macro\\a.mrs");
  // A readable, visible macro enables these four actions. Save stays off until a memo is edited,
  // and Show stays off because the macro is not hidden.
  for (const char* name : {"RunAction", "DeleteAction", "SaveAsAction", "HideAction"})
    EXPECT_TRUE(Enabled(*form, name)) << name;
  EXPECT_FALSE(Enabled(*form, "SaveAction"));
  EXPECT_FALSE(Enabled(*form, "ShowAction"));

  // Selecting a folder disables both memos but leaves the last macro's text in them, as the next
  // checks show.
  Select(*form, "sub");
  EXPECT_FALSE(form->MemoHeadMacro()->isEnabled());
  EXPECT_FALSE(form->MemoDataMacro()->isEnabled());
  EXPECT_EQ(form->MemoDataMacro()->toPlainText(), "IClone()");
  EXPECT_FALSE(Enabled(*form, "RunAction"));
  // Only browsing took place, so the shared flag that marks the macros as changed is still false.
  EXPECT_FALSE(Engine().State().Windows.MacrosChanged);
}

TEST_F(MacroList, ModifiedCodeIsSavedTrimmedWhenTheSelectionMovesOn) {
  auto form = Open();
  Select(*form, "b.mrs");
  // The typed code has padded lines and blank lines. The saved bytes checked below show each line
  // trimmed and the empty lines dropped.
  Type(form->MemoDataMacro(), "   IClone()  \n\n  \nISelectAllKVR()\n");
  EXPECT_TRUE(Enabled(*form, "SaveAction"));
  // This answers the "apply changes" question that appears because the selection leaves a modified
  // macro.
  host.answers = {IHostServices::Answer::Yes};
  Select(*form, "a.mrs");
  EXPECT_EQ(host.questions, Strings{"Применить изменения в текущем макросе ?"});
  // b.mrs has no description, so the file starts with the marker line. The lines are joined by
  // \r\n, with no break after the last one.
  EXPECT_EQ(ReadBytes(app.File("Macro/b.mrs")), "<--- Begin Macro --->\r\nIClone()\r\nISelectAllKVR()");

  // "Сохранить" writes the description as well; a "No" writes nothing.
  Type(form->MemoHeadMacro(), "Новое описание");
  // Save writes the head memo as well. It is encoded to CP1251 and placed above the marker line,
  // and afterwards the action is disabled again.
  form->Action("SaveAction")->trigger();
  EXPECT_EQ(ReadBytes(app.File("Macro/a.mrs")), Utf8ToCp1251("Новое описание\r\n<--- Begin Macro --->\r\nIClone()"));
  EXPECT_FALSE(Enabled(*form, "SaveAction"));
  Type(form->MemoDataMacro(), "ICreateKVR(lost,)");
  // Answering No to the prompt that comes on leaving the modified a.mrs keeps the earlier bytes on
  // disk.
  host.answers = {IHostServices::Answer::No};
  Select(*form, "b.mrs");
  EXPECT_EQ(ReadBytes(app.File("Macro/a.mrs")), Utf8ToCp1251("Новое описание\r\n<--- Begin Macro --->\r\nIClone()"));

  // "Сохранить как..." forces the extension and reports the change.
  host.saveFiles = {app.File("Macro/copy.txt")};
  // The save dialog returns copy.txt, but the file is written as copy.mrs, so the extension is
  // replaced with .mrs.
  form->Action("SaveAsAction")->trigger();
  EXPECT_EQ(ReadBytes(app.File("Macro/copy.mrs")), "<--- Begin Macro --->\r\nIClone()\r\nISelectAllKVR()");
  EXPECT_TRUE(Engine().State().Windows.MacrosChanged);
}

TEST_F(MacroList, LoadingDropsEndOfFileMarksAndHonoursReadOnlyFiles) {
  // The trailing \x1a byte after the last line does not reach the code memo, as the next check
  // shows.
  app.Write("Macro/eof.mrs", "<--- Begin Macro --->\r\nIClone()\r\n\x1a");
  // With no marker line, the whole text goes to the head memo with its \r\n turned into \n and the
  // final break dropped, and the code memo stays empty.
  app.Write("Macro/nomarker.mrs", "just text\r\nIClone()\r\n");
  // With the write bit removed, a.mrs loads with a read-only code memo.
  fs::permissions(app.File("Macro/a.mrs"), fs::perms::owner_read | fs::perms::group_read);
  // The menu is rebuilt so that the files written here appear in the list the window shows.
  Window().CreateMacDinaMenu();
  auto form = Open();
  Select(*form, "eof.mrs");
  EXPECT_EQ(form->MemoDataMacro()->toPlainText(), "IClone()");
  Select(*form, "nomarker.mrs");
  EXPECT_EQ(form->MemoHeadMacro()->toPlainText(), "just text\nIClone()");
  EXPECT_EQ(form->MemoDataMacro()->toPlainText(), "");
  Select(*form, "a.mrs");
  EXPECT_TRUE(form->MemoDataMacro()->isReadOnly());
  // b.mrs vanishes after the menu was built, so selecting its node gives exactly one read-error
  // message.
  fs::remove(app.File("Macro/b.mrs"));
  Select(*form, "b.mrs");
  EXPECT_EQ(host.messages, Strings{"Ошибка чтения !"});
}

TEST_F(MacroList, DeleteAsksUnlessTheFileIsReadOnly) {
  auto form = Open();
  // A file that is not writable is reported as a delete error at once, without any question, and
  // it stays on disk.
  fs::permissions(app.File("Macro/a.mrs"), fs::perms::owner_read);
  Select(*form, "a.mrs");
  form->Action("DeleteAction")->trigger();
  EXPECT_EQ(host.messages, Strings{"Ошибка удаления !"});
  EXPECT_TRUE(host.questions.empty());
  EXPECT_TRUE(fs::exists(app.File("Macro/a.mrs")));

  Select(*form, "b.mrs");
  form->Action("DeleteAction")->trigger();  // "No" is preselected
  ASSERT_EQ(host.questions.size(), 1u);
  // The question carries the full path of the file after a \r\n.
  EXPECT_EQ(host.questions[0], "Удалить макрос ?\r\n" + app.File("Macro/b.mrs"));
  EXPECT_EQ(host.defaults[0], IHostServices::Answer::No);
  EXPECT_TRUE(fs::exists(app.File("Macro/b.mrs")));
  host.answers = {IHostServices::Answer::Yes};
  // With Yes queued, the file is removed, its node leaves the tree, and the macros-changed flag is
  // set.
  form->Action("DeleteAction")->trigger();
  EXPECT_FALSE(fs::exists(app.File("Macro/b.mrs")));
  EXPECT_EQ(Node(*form, "b.mrs"), nullptr);
  EXPECT_TRUE(Engine().State().Windows.MacrosChanged);
}

TEST_F(MacroList, HideAndShowEditTheHiddenList) {
  auto form = Open();
  // A hidden macro offers Show and not Hide.
  Select(*form, "sub/h.mrs");
  EXPECT_TRUE(Enabled(*form, "ShowAction"));
  EXPECT_FALSE(Enabled(*form, "HideAction"));
  // Show removes the name from sub/.hidden, which stays on disk but is left empty.
  form->Action("ShowAction")->trigger();
  EXPECT_EQ(Image(*form, "sub/h.mrs"), Form::MacroImage);
  EXPECT_EQ(ReadBytes(app.File("Macro/sub/.hidden")), "");
  Select(*form, "sub");
  // Hiding a folder writes its name, ending in \n, into the .hidden file of the parent folder, not
  // into the folder's own.
  form->Action("HideAction")->trigger();
  EXPECT_EQ(ReadBytes(app.File("Macro/.hidden")), "sub\n");
  // A hidden folder has its own collapsed and expanded images, and Show is then enabled for it.
  form->TreeViewListMacro()->collapseItem(Node(*form, "sub"));
  EXPECT_EQ(Image(*form, "sub"), Form::HiddenFolderCollapsed);
  form->TreeViewListMacro()->expandItem(Node(*form, "sub"));
  EXPECT_EQ(Image(*form, "sub"), Form::HiddenFolderExpanded);
  EXPECT_TRUE(Enabled(*form, "ShowAction"));
}

TEST_F(MacroList, TranslationPaneWithCommandAndModuleTexts) {
  // EFSumm has a name under [Mod] and a hint under [Mod_Hint]. EFDiv appears only under
  // [Lone_Hint], and no [Lone] section is present.
  app.Write("Languages/Modules.ini",
            "[Mod]\r\nEFSumm=Сумма\r\n[Mod_Hint]\r\nEFSumm=Сумма двух KVR\r\n"
            "[Other]\r\n[Lone_Hint]\r\nEFDiv=Деление\r\n");
  app.WriteMacro("m.mrs", {"IMoveToFirst(2)", "IRunExtFunction(x,EFSumm)", "IRunExtFunction(x,EFDiv)"});
  Window().CreateMacDinaMenu();
  auto form = Open();
  Select(*form, "m.mrs");
  QPlainTextEdit* pane = form->MemoDataMacroN();
  EXPECT_TRUE(pane->isHidden());
  // The first trigger shows the pane with one translated line per code line. EFSumm is given its
  // hint text, and EFDiv stays untranslated.
  form->Action("TranslateAction")->trigger();
  EXPECT_FALSE(pane->isHidden());
  EXPECT_EQ(pane->toPlainText(),
            "Переместить в начало KVR (2)\nВыполнить макрофункцию (x,Сумма двух KVR)\n"
            "Выполнить макрофункцию (x,EFDiv)");
  // The second trigger hides the pane and clears its text.
  form->Action("TranslateAction")->trigger();
  EXPECT_TRUE(pane->isHidden());
  EXPECT_EQ(pane->toPlainText(), "");
}

TEST_F(MacroList, RunWhileTrueFromTheMainWindowAction) {
  app.WriteMacro("lower.mrs", {"IEditKVR(0)"});
  Window().CreateMacDinaMenu();
  int runs = 0;
  // Each run moves the first point of KVR 0 down by one. Starting from y 3, the three expected
  // runs bring it to 0.
  Engine().Commands().Bind("IEditKVR", [this, &runs](const TCommandArgs&) {
    ++runs;
    List().Get(0).Point(0).y -= 1;
    return 0;
  });
  Fill({"Cond"});
  List().Get(0).AddXY(0, 3);
  // Recording is turned on so that the whole run-while-true call is recorded as one line, with the
  // chosen macro's path as its argument.
  Engine().State().Recording.On = true;
  QString caption;
  WhenModal([&caption](QWidget* modal) {
    // The handler receives every modal widget, and it returns at once for anything that is not the
    // macro list window.
    auto* form = qobject_cast<Form*>(modal);
    if (form == nullptr) return;
    caption = form->windowTitle();
    Select(*form, "lower.mrs");
    form->Action("RunAction")->trigger();
  });
  Trigger("RunIfTrue");
  EXPECT_EQ(caption, "Список Макросов - выберите и запустите макрос, либо закройте окно для отмены действия");
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(Engine().State().Recording.Lines, Strings{"IRunIfTrue(IRunMacro,\\Macro\\lower.mrs)"});
  EXPECT_FALSE(Engine().State().Macro.RunIfTruePending);
  EXPECT_FALSE(Engine().State().Windows.MenuBusy);
  ASSERT_FALSE(host.messages.empty());
  // Calling rfind with position 0 is a prefix test: it returns 0 only if the message starts with
  // that text.
  EXPECT_EQ(host.messages[0].rfind("Выберите и запустите макрос, который будет выполнен по условию,", 0), 0u);
}

TEST_F(MacroList, ClosingWithoutRunningCancelsRunWhileTrue) {
  Fill({"Cond"});
  List().Get(0).AddXY(0, 3);
  // Closing the list without choosing a macro clears the pending flag, and y stays at 3 because
  // nothing ran.
  WhenModal([](QWidget* modal) { modal->close(); });
  Trigger("RunIfTrue");
  EXPECT_FALSE(Engine().State().Macro.RunIfTruePending);
  EXPECT_EQ(List().Get(0).Point(0).y, 3);
}

TEST_F(MacroList, MacroListActionRebuildsTheMenuWhenMacrosChanged) {
  WhenModal([this](QWidget* modal) {
    auto* form = qobject_cast<Form*>(modal);
    if (form == nullptr) return;
    Select(*form, "a.mrs");
    // The Yes is queued inside the handler, just before the delete question that it answers.
    host.answers = {IHostServices::Answer::Yes};
    form->Action("DeleteAction")->trigger();
    form->close();
  });
  Trigger("ShowMacroslist");
  // The menu was rebuilt after the window closed, so a.mrs is gone. The entries of the subfolder
  // still come before b.mrs.
  EXPECT_EQ(Window().MacroPaths(), (Strings{"\\Macro\\sub\\c.mrs", "\\Macro\\sub\\h.mrs", "\\Macro\\b.mrs"}));
}

}  // namespace
}  // namespace tarvo::testing
