// The macro menu with its hint panel and the module menu.

#include <QDockWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <filesystem>

#include "ui_fixture.h"

namespace tarvo::testing {
namespace {

namespace fs = std::filesystem;

// The search is depth first. Each action's own text is checked before its submenu is searched, the
// first match wins, and nullptr means no match at any depth.
QAction* FindAction(QMenu* menu, const QString& text) {
  for (QAction* a : menu->actions()) {
    if (a->text() == text) return a;
    if (a->menu() != nullptr)
      if (QAction* found = FindAction(a->menu(), text)) return found;
  }
  return nullptr;
}

TEST_F(UiTest, MacroMenuMirrorsTheFolderAndShowsDescriptions) {
  app.WriteMacro("top.mrs", {"ICreateKVR(Top,x)"}, "Первая строка\r\nВторая строка");
  app.WriteMacro("sub/inner.mrs", {"ICreateKVR(Inner,x)"});
  app.Write("Macro/notes.txt", "not a macro");
  ASSERT_TRUE(Start());
  ui::TMainForm& w = Window();
  ASSERT_EQ(w.MacroPaths().size(), 2u);
  EXPECT_EQ(w.MacroPaths()[0], "\\Macro\\sub\\inner.mrs");
  // Files without the .mrs extension get no menu entry, and the subfolder's macro is listed first.
  EXPECT_EQ(FindAction(w.MacroRunMenu(), "notes.txt"), nullptr);

  QAction* top = FindAction(w.MacroRunMenu(), "top.mrs");
  ASSERT_NE(top, nullptr);
  w.show();
  // The action's data is the macro's index in MacroPaths, and GetMacroInfo takes that index.
  w.GetMacroInfo(top->data().toInt());
  EXPECT_TRUE(w.HintPanel()->isVisible());
  auto* memo = w.HintPanel()->findChild<QPlainTextEdit*>("MultiHintMemo");
  EXPECT_EQ(memo->toPlainText(), "Первая строка\nВторая строка");
  // The memo's height follows the description's two lines: 2 × 13 + 8 = 34.
  EXPECT_EQ(memo->height(), 2 * 13 + 8);
  // Index 0 is sub/inner.mrs, which has no description, so the panel hides.
  w.GetMacroInfo(0);  // no description
  EXPECT_FALSE(w.HintPanel()->isVisible());

  host.statusTexts.clear();
  top->trigger();
  EXPECT_EQ(Names(), std::vector<std::string>{"Top"});
  // The run first shows the IRunMacro call and then each command inside the macro.
  EXPECT_EQ(host.statusTexts, (std::vector<std::string>{"IRunMacro(\\Macro\\top.mrs)", "ICreateKVR(Top,x)"}));

  // A click while another macro is running from the menu is ignored.
  Engine().State().Windows.MenuBusy = true;
  // With the busy flag set, the click adds no KVR. The flag is cleared again by hand right after.
  top->trigger();
  Engine().State().Windows.MenuBusy = false;
  EXPECT_EQ(List().Count(), 1);
}

TEST_F(UiTest, MacroDeletedAfterTheMenuWasBuiltIsReportedByTheDispatcher) {
  app.WriteMacro("gone.mrs", {"ICreateKVR(X,x)"});
  ASSERT_TRUE(Start());
  fs::remove(app.File("Macro/gone.mrs"));
  host.messages.clear();
  // The menu still holds the deleted macro's entry, and the failure comes back as one message
  // naming the failed call. Both flags are left cleared afterwards.
  FindAction(Window().MacroRunMenu(), "gone.mrs")->trigger();
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], "Ошибка выполнения функции: IRunMacro(\\Macro\\gone.mrs)");
  EXPECT_FALSE(Engine().State().Macro.SuppressErrors);
  EXPECT_FALSE(Engine().State().Windows.MenuBusy);
}

TEST_F(UiTest, ModuleMenuRunsFunctionsAndReportsTheirResult) {
  fs::create_directories(app.File("Modules"));
  fs::copy_file(fs::path(TARVO_APP_BUILD_DIR) / "Modules" / "pairops.dll", app.File("Modules/pairops.dll"));
  ASSERT_TRUE(Start());
  QMenu* modules = Window().ModulesMenu();
  ASSERT_EQ(modules->actions().size(), 1);
  QMenu* pairops = modules->actions().front()->menu();
  ASSERT_NE(pairops, nullptr);
  // Emitting aboutToShow fills the module's submenu. The function may be listed under its
  // translated caption or under its own name.
  emit pairops->aboutToShow();
  QAction* summ = FindAction(pairops, "Сумма");
  if (summ == nullptr) summ = FindAction(pairops, "EFSumm");
  ASSERT_NE(summ, nullptr);
  host.messages.clear();
  summ->trigger();
  EXPECT_EQ(host.statusTexts.back(), "IRunExtFunction(\\Modules\\pairops.dll,EFSumm)");
  // No KVRs are loaded, so the function fails and exactly one message is shown.
  ASSERT_EQ(host.messages.size(), 1u);  // an empty list: the error reporter's message
  EXPECT_EQ(host.messages[0], "Список KVR пуст или\r\nнедостаточное количество KVR !");
}

}  // namespace
}  // namespace tarvo::testing
