// The dynamic macro through the main window's actions, with a short timer.

#include <QAction>
#include <QTreeWidget>

#include "ui/dynamic_macro_timer.h"
#include "ui/macro_list_window.h"
#include "ui_fixture.h"

namespace tarvo::testing {
namespace {

using Strings = std::vector<std::string>;

class DynamicMacro : public UiTest {
 protected:
  void SetUp() override {
    app.WriteMacro("exit.mrs", {"EXIT"});
    app.WriteMacro("fail.mrs", {"ISelectKVR(9)"});
    ASSERT_TRUE(Start());
    host.messages.clear();  // the storage cannot be reached
    timer = ui::TDynamicMacroTimer::Of(Window());
    ASSERT_NE(timer, nullptr);
    // A short period lets each Pump(60) below span several ticks.
    timer->SetPeriod(5);
  }
  // Starts the dynamic macro through the start action, picking the macro captioned name
  // in the macro list window.
  QString PickAndStart(const QString& name) {
    QString caption;
    // The handler acts only on the macro list window and ignores any other modal.
    WhenModal([name, &caption](QWidget* modal) {
      auto* form = qobject_cast<ui::TFormListMacro*>(modal);
      if (form == nullptr) return;
      caption = form->windowTitle();
      QTreeWidget* tree = form->TreeViewListMacro();
      for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == name) tree->setCurrentItem(tree->topLevelItem(i));
      // Triggering the run action hands the picked macro back to the start command.
      form->Action("RunAction")->trigger();
    });
    Trigger("StartDinamikA");
    return caption;
  }
  ui::TDynamicMacroTimer* timer = nullptr;
};

TEST_F(DynamicMacro, ExitOnlyMacroRunsUntilStoppedAndRefreshesOnlyThen) {
  const QString caption = PickAndStart("exit.mrs");
  EXPECT_TRUE(caption.endsWith(" - выберите и запустите макрос, либо закройте окно для отмены действия"));
  // Starting shows one message asking the user to pick the macro.
  EXPECT_EQ(host.messages, Strings{"Выберите и запустите макрос, который будет выполнятся динамически"});
  EXPECT_EQ(Engine().State().Dynamic.Macro, "\\Macro\\exit.mrs");
  // Pick is cleared once a macro has been chosen.
  EXPECT_FALSE(Engine().State().Dynamic.Pick);
  EXPECT_TRUE(timer->IsActive());
  EXPECT_FALSE(Enabled("StartDinamikA"));
  EXPECT_TRUE(Enabled("StopDinamikA"));

  host.statusTexts.clear();
  Pump(60);  // several ticks
  EXPECT_TRUE(timer->IsActive());
  EXPECT_TRUE(host.statusTexts.empty());  // the runs pass no dispatcher
  // No further message appears while the EXIT runs repeat.
  EXPECT_EQ(host.messages.size(), 1u);

  Trigger("StopDinamikA");
  EXPECT_FALSE(timer->IsActive());
  EXPECT_TRUE(Engine().State().Dynamic.Stopped);
  // Stopping goes through the dispatcher, which puts the command text into the status text.
  EXPECT_EQ(host.statusTexts, Strings{"IStopDinamikMacros()"});
  EXPECT_TRUE(Enabled("StartDinamikA"));
  EXPECT_FALSE(Enabled("StopDinamikA"));
}

TEST_F(DynamicMacro, FailingFirstLineStopsAfterOneTickWithBothMessages) {
  PickAndStart("fail.mrs");
  // Cleared after the start prompt, so only the failure and stop messages are counted.
  host.messages.clear();
  Pump(60);
  ASSERT_EQ(host.messages.size(), 2u);
  // The first message names the failing line and the second reports the stop.
  EXPECT_NE(host.messages[0].find("Ошибка в строке № 1"), std::string::npos);
  EXPECT_EQ(host.messages[1], "Динамический макрос остановлен.");
  EXPECT_FALSE(timer->IsActive());
  EXPECT_TRUE(Enabled("StartDinamikA"));
  EXPECT_FALSE(Enabled("StopDinamikA"));
}

TEST_F(DynamicMacro, ClosingThePickerStartsNothing) {
  // Closes the macro list instead of running a macro.
  WhenModal([](QWidget* modal) { modal->close(); });
  Trigger("StartDinamikA");
  EXPECT_EQ(Engine().State().Dynamic.Macro, "");
  EXPECT_FALSE(timer->IsActive());
  EXPECT_TRUE(Enabled("StartDinamikA"));
  EXPECT_FALSE(Enabled("StopDinamikA"));
}

TEST_F(DynamicMacro, MacroThatDisappearsStopsWithAMessage) {
  PickAndStart("exit.mrs");
  // The macro file is removed while the timer runs, so the next tick cannot read it.
  std::filesystem::remove(app.File("Macro/exit.mrs"));
  host.messages.clear();
  Pump(60);
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(host.messages[1], "Динамический макрос остановлен.");
  // Busy is reset after the failed tick, which is what lets the start action come back.
  EXPECT_FALSE(Engine().State().Dynamic.Busy);
  EXPECT_TRUE(Enabled("StartDinamikA"));
}

}  // namespace
}  // namespace tarvo::testing
