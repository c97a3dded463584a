// Start-up and shutdown of the GUI program: modes, command line, lock, exit question.

#include <QDialog>
#include <QDockWidget>
#include <QGroupBox>
#include <QMenu>
#include <QToolBar>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ui_fixture.h"

namespace tarvo::testing {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes, so the settings file can be compared byte for byte before and
// after the exit question.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// No options means no "-d", so the program starts in restricted mode; the macro is written first
// so that the run menu lists it.
TEST_F(UiTest, RestrictedModeHidesTheDeveloperPartsButRunsMacros) {
  app.WriteMacro("one.mrs", {"ICreateKVR(R,x)"});
  ASSERT_TRUE(Start({}));
  ui::TMainForm& w = Window();
  EXPECT_TRUE(w.findChild<QGroupBox*>("OODGroupBox")->isHidden());
  for (const char* name : {"KVRToolBar", "EditToolBar", "MacroToolBar", "ExitToolBar"})
    EXPECT_TRUE(w.findChild<QToolBar*>(name)->isHidden()) << name;
  for (const char* name : {"ProjectMenu", "KVRMenu", "EditMenu", "ViewMenu"})
    EXPECT_FALSE(w.findChild<QMenu*>(name)->menuAction()->isVisible()) << name;
  EXPECT_FALSE(w.ModulesMenu()->menuAction()->isVisible());
  EXPECT_FALSE(w.Action("NewMacros")->isVisible());
  EXPECT_FALSE(w.Action("StartDinamikA")->isVisible());
  EXPECT_TRUE(w.findChild<QMenu*>("HelpMenu")->menuAction()->isVisible());
  ASSERT_TRUE(w.MacroRunMenu()->isEnabled());
  // The only entry of the run menu is one.mrs, whose ICreateKVR leaves exactly one KVR in the
  // list.
  w.MacroRunMenu()->actions().front()->trigger();
  EXPECT_EQ(List().Count(), 1);
}

TEST_F(UiTest, DeveloperModeShowsEverything) {
  ASSERT_TRUE(Start({"-d"}));
  EXPECT_FALSE(Window().findChild<QGroupBox*>("OODGroupBox")->isHidden());
  EXPECT_TRUE(Window().ModulesMenu()->menuAction()->isVisible());
  EXPECT_FALSE(Window().MacroRunMenu()->isEnabled());  // an empty macro folder
}

TEST_F(UiTest, MacroOptionRunsBeforeTheWindowIsShownAndTemplateAddsTheCanvas) {
  app.WriteMacro("start.mrs", {"ICreateKVR(FromM,x)"});
  app.Write("Templates/sheet.tpl", "t");
  // With "-m" the macro runs during start-up, so the window has still not been shown when Start
  // returns.
  ASSERT_TRUE(Start({"-m", "\\Macro\\start.mrs"}));
  EXPECT_FALSE(Window().isVisible());
  EXPECT_EQ(Names(), std::vector<std::string>{"FromM"});
  EXPECT_EQ(Window().FooterText(), "1");
  program.reset();

  ASSERT_TRUE(Start({"-d", "-t", "sheet.tpl"}));
  ASSERT_EQ(List().Count(), 2);  // the project saved at the end of the first run, and the canvas
  // The template run puts the canvas at the top of the list, with the template file name as its
  // comment.
  EXPECT_EQ(List().Get(0).Name, "AutoCanvaCreate");
  EXPECT_EQ(List().Get(0).Comment, "sheet.tpl");
  program.reset();

  // Cleared so that the count covers the third run only; the fixture points the storage at port 1
  // of the local host, and a missing macro file adds no message of its own.
  host.messages.clear();
  ASSERT_TRUE(Start({"-m", "\\Macro\\missing.mrs"}));
  EXPECT_TRUE(host.messages.size() == 1u);  // only the storage connection message
}

TEST_F(UiTest, ExitQuestionNoKeepsEverythingYesSavesTheProject) {
  ASSERT_TRUE(Start());
  Fill({"Kept"});
  // Taken before the question, so the test can show that an answer of No leaves the settings file
  // untouched.
  const std::string settingsBefore = ReadFile(app.File("TarvoKVR.ini"));
  Window().show();
  host.answers = {IHostServices::Answer::No};
  EXPECT_FALSE(Window().close());
  EXPECT_EQ(host.questions.back(), "Выйти из программы ?");
  EXPECT_EQ(host.defaults.back(), IHostServices::Answer::No);
  EXPECT_TRUE(Window().isVisible());
  EXPECT_EQ(ReadFile(app.File("TarvoKVR.ini")), settingsBefore);
  EXPECT_FALSE(fs::exists(app.File("Projects/kvrcount")));

  // Yes closes the window, saves the project as Projects/0.kvr, writes the settings and stops the
  // engine.
  host.answers = {IHostServices::Answer::Yes};
  EXPECT_TRUE(Window().close());
  EXPECT_TRUE(fs::exists(app.File("Projects/0.kvr")));
  EXPECT_NE(ReadFile(app.File("TarvoKVR.ini")).find("SmallestSTEP"), std::string::npos);
  EXPECT_FALSE(Engine().Started());
}

TEST_F(UiTest, SecondProgramOnTheSameFolderShowsTheLockErrorAndChangesNothing) {
  ASSERT_TRUE(Start());
  Fill({"Mine"});
  ScriptedQtHost otherHost(app.File("TarvoKVR"));
  {
    // The block destroys the second program before the checks; it reports through its own host, so
    // its messages stay apart from the first program's.
    ui::TTarvoProgram other(app.Path(), ParseStartupOptions({"-d"}), otherHost);
    EXPECT_FALSE(other.Start());
  }
  ASSERT_FALSE(otherHost.messages.empty());
  EXPECT_FALSE(fs::exists(app.File("Projects/kvrcount")));
  EXPECT_EQ(Names(), std::vector<std::string>{"Mine"});
}

TEST_F(UiTest, CloseDuringAMacroWaitsUntilItHasReturned) {
  ASSERT_TRUE(Start());
  Window().show();
  app.WriteMacro("slow.mrs", {"IInsertValue(Var,1,Float,Empty)", "ICreateKVR(After,x)"});
  // The callback runs inside the modal dialog opened by the macro's IInsertValue while the macro
  // is still running; accepting the dialog lets the macro go on to ICreateKVR.
  WhenModal([this](QWidget* dialog) {
    host.answers = {IHostServices::Answer::Yes};
    Window().close();  // refused while the macro runs
    EXPECT_TRUE(host.questions.empty());
    static_cast<QDialog*>(dialog)->accept();
  });
  Window().RunCommand("IRunMacro", {"\\Macro\\slow.mrs"});
  EXPECT_EQ(List().Count(), 2);
  // The close refused during the macro happens once it has returned, and the Yes queued in the
  // callback answers it, so the project is saved.
  Pump(50);
  EXPECT_EQ(host.questions.size(), 1u);  // asked once the macro had returned
  EXPECT_TRUE(fs::exists(app.File("Projects/1.kvr")));
}

TEST_F(UiTest, PrinterScriptStartsDetachedWhenPresent) {
  app.Write("LPT1toNetworkPrinter/mount_printer.sh", "touch \"$(dirname \"$0\")/mounted\"\n");
  ASSERT_TRUE(Start());
  // The script starts detached, so its file is polled for at most 100 rounds of 20 ms, about two
  // seconds.
  for (int i = 0; i < 100 && !fs::exists(app.File("LPT1toNetworkPrinter/mounted")); ++i) Pump(20);
  EXPECT_TRUE(fs::exists(app.File("LPT1toNetworkPrinter/mounted")));
}

// Records the data messages that reach a window and keeps them from it (their numbers
// here are no real KVRs and records).
class DataMessageSpy : public QObject {
 public:
  // Only data message events are recorded; returning true keeps them from the window, and every
  // other event passes on.
  bool eventFilter(QObject*, QEvent* e) override {
    if (!ui::TDataMessageEvent::Is(e)) return false;
    auto* m = static_cast<ui::TDataMessageEvent*>(e);
    seen.push_back({m->Message, m->WParam, m->LParam});
    return true;
  }
  std::vector<std::array<intptr_t, 3>> seen;
};

TEST_F(UiTest, DataMessagesArriveThroughTheEventLoopWithTheirNumbers) {
  ASSERT_TRUE(Start());
  DataMessageSpy spy;
  Window().installEventFilter(&spy);
  // Each number is 1024 plus an offset; the third one posted, offset 503, gives 1527, which is
  // checked below with its parameters 7 and 9.
  for (uint32_t offset : {500u, 501u, 503u, 504u, 505u}) host.PostDataMessage(1024 + offset, 7, 9);
  EXPECT_TRUE(spy.seen.empty());  // posted, not sent
  QCoreApplication::processEvents();
  ASSERT_EQ(spy.seen.size(), 5u);
  EXPECT_EQ(spy.seen[2], (std::array<intptr_t, 3>{1527, 7, 9}));
  Window().removeEventFilter(&spy);
}

}  // namespace
}  // namespace tarvo::testing
