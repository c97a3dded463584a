// Macro recording through the main window's actions: the recording editor and the new
// macro dialog.

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/text_codec.h"
#include "ui/macro_record_window.h"
#include "ui/new_macro_dialog.h"
#include "ui_fixture.h"

namespace tarvo::testing {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// Reads the file in binary mode so that the \r\n endings and CP1251 bytes are compared exactly. A
// file that is missing or empty yields an empty string.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Recording : public UiTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Start());
    host.messages.clear();  // the storage cannot be reached
    // When the new macro dialog asks for a folder, the Macro folder is returned.
    host.folder = app.File("Macro");
  }
  // Ends recording; dialog acts on the new macro dialog once it is open and must close
  // it. Returns whether the dialog was seen.
  bool EndRecording(std::function<void(ui::TNewMacroForm*)> dialog) {
    // The handler has to be installed before StopMacros, because the dialog runs modally inside
    // that trigger. seen is captured by reference, and the callback by value.
    bool seen = false;
    WhenModal([&seen, dialog](QWidget* modal) {
      auto* form = qobject_cast<ui::TNewMacroForm*>(modal);
      // Any other modal widget is ignored and does not count as seen.
      if (form == nullptr) return;
      seen = true;
      dialog(form);
    });
    Trigger("StopMacros");
    return seen;
  }
  static void Click(ui::TNewMacroForm* form, const char* button) {
    form->findChild<QPushButton*>(button)->click();
  }
  static void Name(ui::TNewMacroForm* form, const QString& name, const QString& comment = {}) {
    // Clearing and then inserting goes through the edit's validator, as typed text would; setText
    // would skip it.
    form->MacroNameEdit()->clear();
    form->MacroNameEdit()->insert(name);  // as typed or pasted: through the validator
    form->MacroCommentMemo()->setPlainText(comment);
  }
  Strings& Recorded() { return Engine().State().Recording.Lines; }
};

TEST_F(Recording, CloneRecordedIntoTestMacroThatTheMenuRunsAtOnce) {
  Fill({"A"});
  Trigger("SelectAllKVR");
  Trigger("NewMacros");
  EXPECT_TRUE(Engine().State().Recording.On);
  ASSERT_NE(ui::TRecordMacroEditorForm::Of(Window()), nullptr);
  EXPECT_TRUE(ui::TRecordMacroEditorForm::Of(Window())->isVisible());
  EXPECT_FALSE(Enabled("NewMacros"));
  EXPECT_TRUE(Enabled("StopMacros"));

  Trigger("CloneKVR");
  // A command that fails through the dispatcher leaves no line.
  EXPECT_EQ(Window().RunCommand("ISelectKVR", {"7"}), -1);
  EXPECT_EQ(Recorded(), Strings{"IClone()"});

  ASSERT_TRUE(EndRecording([](ui::TNewMacroForm* form) {
    Name(form, " Test ", "Клонирует\nмаркированные");
    Click(form, "SaveButton");
  }));
  // The name " Test " is trimmed to Test.mrs. The description's \n becomes \r\n, and this save
  // ends with a \r\n after the last line.
  EXPECT_EQ(ReadBytes(app.File("Macro/Test.mrs")),
            Utf8ToCp1251("Клонирует\r\nмаркированные\r\n<--- Begin Macro --->\r\nIClone()\r\n"));
  EXPECT_FALSE(Engine().State().Recording.On);
  EXPECT_TRUE(Recorded().empty());
  // Saving ends the recording, clears the lines, closes the editor, and swaps which of the two
  // actions is enabled.
  EXPECT_EQ(ui::TRecordMacroEditorForm::Of(Window()), nullptr);
  EXPECT_TRUE(Enabled("NewMacros"));
  EXPECT_FALSE(Enabled("StopMacros"));

  ASSERT_EQ(Window().MacroPaths(), Strings{"\\Macro\\Test.mrs"});
  EXPECT_EQ(Names(), (Strings{"A", "A"}));
  // The rebuilt menu runs the new macro at index 0, which clones the still-marked A once more: 2
  // rows become 3.
  Window().MenuDinaMacClick(0);
  EXPECT_EQ(Names(), (Strings{"A", "A", "A"}));
}

TEST_F(Recording, EditorAppliesCorrectionsAndRefreshesAutomatically) {
  Fill({"A"});
  Trigger("NewMacros");
  ui::TRecordMacroEditorForm* editor = ui::TRecordMacroEditorForm::Of(Window());
  ASSERT_NE(editor, nullptr);
  Trigger("SelectAllKVR");
  // Refresh copies the recorded lines into the memo. Apply stays off until the memo is edited.
  editor->RefreshButton()->click();
  EXPECT_EQ(editor->MacroMemo()->toPlainText(), "ISelectAllKVR()");
  EXPECT_FALSE(editor->ApplyButton()->isEnabled());

  editor->MacroMemo()->setPlainText("ISelectAllKVR()\nIClone()\n");
  EXPECT_TRUE(editor->ApplyButton()->isEnabled());
  // Apply writes the memo back as the recorded lines, without the trailing empty line, and turns
  // itself off again.
  editor->ApplyButton()->click();
  EXPECT_EQ(Recorded(), (Strings{"ISelectAllKVR()", "IClone()"}));
  EXPECT_FALSE(editor->ApplyButton()->isEnabled());
  Trigger("InvertSelection");
  editor->RefreshButton()->click();
  EXPECT_EQ(editor->MacroMemo()->toPlainText(), "ISelectAllKVR()\nIClone()\nIInvertSelection()");

  // Auto-refresh makes the memo read-only and starts the timer. The interval is shortened to 10 ms
  // so that Pump(60) gives it time to fire.
  editor->AutoRefreshBox()->setChecked(true);
  EXPECT_TRUE(editor->MacroMemo()->isReadOnly());
  EXPECT_TRUE(editor->RefreshTimer()->isActive());
  editor->RefreshTimer()->setInterval(10);
  Trigger("SelectAllKVR");
  Pump(60);
  EXPECT_TRUE(editor->MacroMemo()->toPlainText().endsWith("ISelectAllKVR()"));
  editor->AutoRefreshBox()->setChecked(false);
  EXPECT_FALSE(editor->MacroMemo()->isReadOnly());
  EXPECT_FALSE(editor->RefreshTimer()->isActive());

  // Closing the editor does not end the recording.
  editor->close();
  // Closing the editor schedules its deletion. Processing the deferred deletes runs it, so Of then
  // finds no editor.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(ui::TRecordMacroEditorForm::Of(Window()), nullptr);
  EXPECT_TRUE(Engine().State().Recording.On);
}

TEST_F(Recording, ContinueKeepsRecordingAndALaterEndSavesEverything) {
  Fill({"A"});
  Trigger("SelectAllKVR");
  Trigger("NewMacros");
  Trigger("CloneKVR");
  // Continue keeps recording and closes the editor. The later save below holds the lines from both
  // stretches.
  ASSERT_TRUE(EndRecording([](ui::TNewMacroForm* form) { Click(form, "ContinueButton"); }));
  EXPECT_TRUE(Engine().State().Recording.On);
  EXPECT_EQ(ui::TRecordMacroEditorForm::Of(Window()), nullptr);
  Trigger("InvertSelection");
  ASSERT_TRUE(EndRecording([](ui::TNewMacroForm* form) {
    Name(form, "Два");
    Click(form, "SaveButton");
  }));
  EXPECT_EQ(ReadBytes(app.File("Macro/Два.mrs")),
            Utf8ToCp1251("<--- Begin Macro --->\r\nIClone()\r\nIInvertSelection()\r\n"));
}

TEST_F(Recording, NameFieldIgnoresForbiddenCharacters) {
  Trigger("NewMacros");
  ASSERT_TRUE(EndRecording([](ui::TNewMacroForm* form) {
    // Typed one key at a time, each forbidden character is dropped by the validator, so "a:b?c*|"
    // leaves "abc".
    QTest::keyClicks(form->MacroNameEdit(), "a:b?c*|");
    EXPECT_EQ(form->MacroNameEdit()->text(), "abc");
    Click(form, "AbortButton");
  }));
}

TEST_F(Recording, DialogStaysOpenUntilTheFileIsWrittenAndAbortDiscards) {
  Trigger("NewMacros");
  Trigger("InvertSelection");
  // A folder named Busy.mrs already exists, so a file of that name cannot be written there.
  fs::create_directories(app.File("Macro/Busy.mrs"));  // the name is taken by a folder
  std::vector<bool> stillOpen;
  ASSERT_TRUE(EndRecording([this, &stillOpen](ui::TNewMacroForm* form) {
    Name(form, "   ");
    // Each failed attempt leaves the dialog open. The blank name gives a message, and the
    // cancelled folder choice gives nothing.
    Click(form, "SaveButton");  // empty name
    host.folder.clear();
    Name(form, "Busy");
    Click(form, "SaveButton");  // folder chooser cancelled
    host.folder = app.File("Macro");
    host.answers = {IHostServices::Answer::No};
    // Both remaining attempts ask the overwrite question. After the Yes, the write fails with a
    // message naming Busy.mrs.
    Click(form, "SaveButton");  // overwriting refused
    host.answers = {IHostServices::Answer::Yes};
    Click(form, "SaveButton");  // cannot be written
    stillOpen.push_back(form->isVisible());
    Click(form, "AbortButton");
  }));
  ASSERT_EQ(host.messages.size(), 2u) << ::testing::PrintToString(host.messages);
  EXPECT_EQ(host.messages[0], "Необходимо задать правильное наименование для макроса !");
  EXPECT_NE(host.messages[1].find("Busy.mrs"), std::string::npos);
  EXPECT_EQ(host.questions, (Strings(2, "Такой макрос уже существует ! Перезаписать ?")));
  EXPECT_EQ(stillOpen, std::vector<bool>{true});
  EXPECT_TRUE(fs::is_directory(app.File("Macro/Busy.mrs")));
  // Aborted: the lines are discarded and recording ends.
  EXPECT_FALSE(Engine().State().Recording.On);
  EXPECT_TRUE(Recorded().empty());
}

TEST_F(Recording, EditKVRInMacroRecordsTheFocusedIndex) {
  Fill({"A", "B"});
  Trigger("NewMacros");
  EXPECT_FALSE(Enabled("EditKVRMacroAction"));
  // The edit-in-macro action needs a focused row, and it records that row's index.
  Window().SetCurrentIndex(1);
  Window().UpdateActions();
  ASSERT_TRUE(Enabled("EditKVRMacroAction"));
  // The editor opens modally; closing it lets the command finish.
  WhenModal([](QWidget* w) { w->close(); });
  Trigger("EditKVRMacroAction");
  EXPECT_EQ(Recorded(), Strings{"IEditKVR(1)"});
}

}  // namespace
}  // namespace tarvo::testing
