// The main window driven through its actions: enabling rules, moves, files, marks.

#include <QAbstractItemModel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <filesystem>
#include <fstream>

#include "engine/engine_state.h"
#include "ui/working_list_model.h"
#include "ui_fixture.h"

namespace tarvo::testing {
namespace {

namespace fs = std::filesystem;

TEST_F(UiTest, MoveRulesFollowTheFocusedRow) {
  ASSERT_TRUE(Start());
  Fill({"A", "B", "C"});
  // Focus is on the last of three rows. Actions are re-evaluated explicitly after each focus
  // change.
  Window().SetCurrentIndex(2);
  Window().UpdateActions();
  EXPECT_FALSE(Enabled("MoveToLast"));
  EXPECT_TRUE(Enabled("MoveToFirst"));
  EXPECT_TRUE(Enabled("MoveKVR"));

  // A disabled action reached anyway (a shortcut, a stale click) changes nothing.
  Trigger("MoveToLast");
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C"}));
  Trigger("MoveToFirst");
  // C moves to the front, and the status shows the command with its original index, 2.
  EXPECT_EQ(Names(), (std::vector<std::string>{"C", "A", "B"}));
  EXPECT_EQ(Window().StatusText(), "IMoveToFirst(2)");

  // The row is deleted in the list directly, and RefreshGrid brings the grid back in line. This
  // leaves C and A, with focus on C.
  List().Delete(2);
  Window().RefreshGrid();
  Window().SetCurrentIndex(0);
  Window().UpdateActions();
  // The move dialog does not offer the row right after the focused one (see the move dialog test).
  // With two rows that is the only other row, so the move action is off.
  EXPECT_FALSE(Enabled("MoveKVR"));
}

TEST_F(UiTest, EnablingTableOfMarksAndEmptyList) {
  ASSERT_TRUE(Start());
  for (const char* name : {"CloneKVR", "DeleteKVR", "SaveKVRFile", "DeleteCurrentKVR", "SelectAllKVR",
                           "UnSelectAllKVR", "InvertSelection", "MoveKVR", "WinClose", "WinCloseAll",
                           "RefreshAllKVRForm"})
    EXPECT_FALSE(Enabled(name)) << name;
  // On an empty list, only creating a new KVR is available among the list actions.
  EXPECT_TRUE(Enabled("NewKVR"));
  // The parts of later windows stay disabled.
  for (const char* name : {"Storage", "LoadStorage"}) EXPECT_FALSE(Enabled(name)) << name;
  for (const char* name : {"ShowMacroslist", "NewMacros", "StartDinamikA", "RunIfTrue"})
    EXPECT_TRUE(Enabled(name)) << name;
  for (const char* name : {"StopMacros", "StopDinamikA", "EditKVRMacroAction"}) EXPECT_FALSE(Enabled(name)) << name;

  Fill({"A", "B"});
  Trigger("SelectAllKVR");
  EXPECT_EQ(List().MarkedCount(), 2);
  // Once everything is marked, Select All turns off and Unselect All turns on. Inverting then
  // clears both marks.
  EXPECT_FALSE(Enabled("SelectAllKVR"));
  EXPECT_TRUE(Enabled("UnSelectAllKVR"));
  EXPECT_TRUE(Enabled("CloneKVR"));
  Trigger("InvertSelection");
  EXPECT_EQ(List().MarkedCount(), 0);
  EXPECT_FALSE(Enabled("DeleteKVR"));
  // The footer shows the row count, 2, not the number of marked rows.
  EXPECT_EQ(Window().FooterText(), "2");

  Trigger("StopExecution");  // "Остановить выполнение" of the client area's popup
  EXPECT_TRUE(Engine().State().Macro.StopFlag);
}

TEST_F(UiTest, DeletingTheLastRowLeavesNoFocusedRow) {
  ASSERT_TRUE(Start());
  Fill({"A", "B"});
  Window().SetCurrentIndex(1);
  // The first delete is answered No and the second Yes. The prompt's preselected answer is checked
  // to be No.
  host.answers = {IHostServices::Answer::No, IHostServices::Answer::Yes};
  Trigger("DeleteCurrentKVR");
  EXPECT_EQ(List().Count(), 2);  // "No" keeps it
  EXPECT_EQ(host.defaults.back(), IHostServices::Answer::No);
  EXPECT_EQ(host.questions.back(), "Удалить текущее KVR ?");
  Trigger("DeleteCurrentKVR");
  EXPECT_EQ(Names(), std::vector<std::string>{"A"});
  // After the last row is deleted, no row is focused in either the window or the engine state, and
  // the actions that need a focused row turn off.
  EXPECT_EQ(Window().CurrentIndex(), -1);
  EXPECT_EQ(Engine().State().Windows.CurrentIndex, -1);
  EXPECT_FALSE(Enabled("DeleteCurrentKVR"));
  EXPECT_FALSE(Enabled("SaveKVRFile"));
}

TEST_F(UiTest, TickingACheckBoxRunsAndRecordsISelectKVR) {
  ASSERT_TRUE(Start());
  Fill({"A", "B", "C"});
  Engine().State().Recording.On = true;
  QAbstractItemModel* model = Window().Grid()->model();
  // Ticking the box through the model marks the row and records ISelectKVR. Unticking it records
  // IDeselectKVR, and the ticked row becomes the focused one.
  ASSERT_TRUE(model->setData(model->index(1, 0), Qt::Checked, Qt::CheckStateRole));
  EXPECT_TRUE(List().IsMarked(1));
  EXPECT_EQ(model->data(model->index(1, 0), Qt::CheckStateRole).toInt(), Qt::Checked);
  model->setData(model->index(1, 0), Qt::Unchecked, Qt::CheckStateRole);
  EXPECT_EQ(Engine().State().Recording.Lines, (std::vector<std::string>{"ISelectKVR(1)", "IDeselectKVR(1)"}));
  EXPECT_EQ(Window().CurrentIndex(), 1);
  Engine().State().Recording.On = false;
}

TEST_F(UiTest, FailedCommandIsReportedOnceAndTheGridRefreshed) {
  ASSERT_TRUE(Start());
  Fill({"A"});
  // The row is added behind the grid's back, so the grid still shows one row until a refresh.
  List().AddNew("behind the grid's back", "");
  host.messages.clear();
  EXPECT_EQ(Window().RunCommand("IMove", {"0", "9"}), -1);
  EXPECT_EQ(host.messages.size(), 1u);
  // The failing command gives one message, and the footer's 2 shows that the grid was refreshed
  // afterwards.
  EXPECT_EQ(Window().FooterText(), "2");
}

TEST_F(UiTest, SavingMarkedKVRsBlanksNamesAndAsksBeforeOverwriting) {
  ASSERT_TRUE(Start());
  Fill({"a/b", "c", "unmarked", std::string(300, 'x')});
  // Rows 0, 1 and 3 are marked. The slash in "a/b" becomes a space, and the 300-character name is
  // saved under the fallback name.
  for (int i : {0, 1, 3}) List().SetMarked(i, true);
  const fs::path out = fs::path(app.Path()) / "out";
  fs::create_directories(out);
  host.folder = out.string();
  Window().SetCurrentIndex(0);
  Trigger("SaveKVRFile");
  EXPECT_TRUE(fs::exists(out / "a b.kvr"));
  EXPECT_TRUE(fs::exists(out / "c.kvr"));
  EXPECT_TRUE(fs::exists(out / "KVR2.kvr"));  // a name the file system refuses
  EXPECT_FALSE(fs::exists(out / "unmarked.kvr"));

  // Existing files: the save dialog proposes the name; cancelling skips the KVR.
  host.saveFiles = {(out / "other.kvr").string(), ""};
  // KVR2.kvr is removed, so only "a b" and "c" collide and open the save dialog, which proposes
  // the name without its extension. The first answer saves to other.kvr, and the empty second
  // answer skips c.
  fs::remove(out / "KVR2.kvr");
  Trigger("SaveKVRFile");
  EXPECT_EQ(host.saveDialogs, (std::vector<std::string>{"a b", "c"}));
  EXPECT_TRUE(fs::exists(out / "other.kvr"));
}

TEST_F(UiTest, LoadingTwoFilesRunsILoadFromFileForEach) {
  ASSERT_TRUE(Start());
  Fill({"one", "two"});
  const std::string a = app.File("one.kvr"), b = app.File("two.kvr");
  List().Get(0).SaveToFile(a);
  List().Get(1).SaveToFile(b);
  List().Clear();
  Window().RefreshGrid();
  host.openFiles = {a, b};
  host.statusTexts.clear();
  Trigger("LoadKVRFile");
  // One ILoadFromFile runs per chosen file, in the order the dialog returned them.
  EXPECT_EQ(host.statusTexts, (std::vector<std::string>{"ILoadFromFile(" + a + ")", "ILoadFromFile(" + b + ")"}));
  EXPECT_EQ(List().Count(), 2);
}

TEST_F(UiTest, MoveDialogOffersOthersAndPutsTheKVRInFrontOfTheChoice) {
  ASSERT_TRUE(Start());
  struct Case {
    int choice;
    std::vector<std::string> expected;
  } cases[] = {{0, {"B", "A", "C", "D"}}, {1, {"A", "C", "B", "D"}}};
  for (const Case& c : cases) {
    List().Clear();
    Fill({"A", "B", "C", "D"});
    Window().SetCurrentIndex(1);
    QStringList offered;
    WhenModal([&](QWidget* dialog) {
      auto* list = dialog->findChild<QListWidget*>("ListBox1");
      for (int i = 0; i < list->count(); ++i) offered << list->item(i)->text();
      EXPECT_TRUE(dialog->windowTitle().startsWith("(B) "));
      list->setCurrentRow(c.choice);
      dialog->findChild<QPushButton*>("OkButton")->click();
    });
    Trigger("MoveKVR");
    // The list offers neither B itself nor C, the row right after it, where a move would change
    // nothing.
    EXPECT_EQ(offered, (QStringList{"A", "D"}));
    EXPECT_EQ(Names(), c.expected) << c.choice;
  }
}

TEST_F(UiTest, HelpOpensTheManualOrTheChmFile) {
  ASSERT_TRUE(Start());
  Trigger("HelpAction");
  EXPECT_TRUE(host.opened.empty());  // no help file: a message instead
  // The count includes the message left by Start, which this test does not clear.
  EXPECT_EQ(host.messages.size(), 2u);
  app.Write("Help/index.html", "<html></html>");
  Trigger("HelpAction");
  app.Write("Help/TarvoKVR.chm", "x");
  Trigger("HelpAction");
  // Once both files exist, the .chm file is opened rather than the HTML manual.
  EXPECT_EQ(host.opened, (std::vector<std::string>{app.File("Help/index.html"), app.File("Help/TarvoKVR.chm")}));
}

}  // namespace
}  // namespace tarvo::testing
