#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/kvr_list.h"
#include "engine/engine.h"
#include "engine/engine_fixture.h"
#include "ui/main_window.h"
#include "ui/qt_host.h"
#include "ui/tarvo_program.h"

namespace tarvo::testing {

// The one QApplication of the test program (offscreen).
inline QApplication& TestApp() {
  static int argc = 1;
  static char name[] = "ui_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    auto* a = new QApplication(argc, argv);
    ui::SetUpApplication(*a);
    return a;
  }();
  return *app;
}

// Qt host services answering from a script and recording what was shown; dialogs of
// the host never open a window.
class ScriptedQtHost : public ui::TQtHost {
 public:
  explicit ScriptedQtHost(std::string programPath) : TQtHost(std::move(programPath)) {}

  void ShowMessage(const std::string& text, const std::string& caption, Icon) override {
    messages.push_back(text);
    captions.push_back(caption);
  }
  Answer Ask(const std::string& text, const std::string&, Icon, Buttons, Answer defaultAnswer) override {
    questions.push_back(text);
    defaults.push_back(defaultAnswer);
    if (answers.empty()) return defaultAnswer;
    const Answer a = answers.front();
    answers.pop_front();
    return a;
  }
  bool InputText(const std::string&, const std::string&, std::string& value) override {
    if (inputs.empty()) return false;
    value = inputs.front();
    inputs.pop_front();
    return true;
  }
  bool ChooseOpenFiles(const FileDialog&, std::vector<std::string>& paths) override {
    paths = openFiles;
    return !paths.empty();
  }
  bool ChooseSaveFile(const FileDialog& dialog, std::string& path) override {
    saveDialogs.push_back(dialog.fileName);
    if (saveFiles.empty() || saveFiles.front().empty()) {
      if (!saveFiles.empty()) saveFiles.pop_front();
      return false;
    }
    path = saveFiles.front();
    saveFiles.pop_front();
    return true;
  }
  bool ChooseFolder(const std::string&, std::string& path) override {
    path = folder;
    return !folder.empty();
  }
  void SetStatusText(const std::string& text) override {
    statusTexts.push_back(text);
    TQtHost::SetStatusText(text);
  }
  void OpenWithShell(const std::string& path) override { opened.push_back(path); }

  std::vector<std::string> messages, captions, questions, statusTexts, opened, saveDialogs;
  std::vector<Answer> defaults;
  std::deque<Answer> answers;
  std::deque<std::string> inputs, saveFiles;
  std::vector<std::string> openFiles;
  std::string folder;
};

// Calls answer with the application's modal dialog once one is open (polled, so a
// dialog opened by a nested exec() is found as well).
inline void WhenModal(std::function<void(QWidget*)> answer, int triesLeft = 200) {
  QTimer::singleShot(10, [answer, triesLeft] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal->isVisible()) {
      answer(modal);
    } else if (triesLeft > 0) {
      WhenModal(answer, triesLeft - 1);
    }
  });
}

// Runs the event loop for ms milliseconds.
inline void Pump(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// A GUI program over a fresh application folder whose storage server cannot be reached
// at once (a closed local port), with a scripted host.
class UiTest : public ::testing::Test {
 protected:
  UiTest() : host(app.File("TarvoKVR")) {
    TestApp();
    app.Write("TarvoKVR.ini", "[StorageDB]\r\nHost=127.0.0.1\r\nPort=1\r\n");
  }
  ~UiTest() override {
    if (program) {
      host.answers.push_back(IHostServices::Answer::Yes);
      program.reset();
    }
  }

  // Starts the program with the command-line options (by default "-d").
  bool Start(std::vector<std::string> args = {"-d"}) {
    program = std::make_unique<ui::TTarvoProgram>(app.Path(), ParseStartupOptions(args), host);
    return program->Start();
  }
  ui::TMainForm& Window() { return program->Window(); }
  TEngine& Engine() { return program->Engine(); }
  TKVRList& List() { return Engine().List(); }
  bool Enabled(const char* action) { return Window().Action(action)->isEnabled(); }
  void Trigger(const char* action) { Window().Action(action)->trigger(); }
  // Puts KVRs with these names into the list, top first, and refreshes the grid.
  void Fill(const std::vector<std::string>& names) {
    for (auto it = names.rbegin(); it != names.rend(); ++it) List().AddNew(*it, "");
    Window().RefreshGrid();
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int i = 0; i < List().Count(); ++i) names.push_back(List().Get(i).Name);
    return names;
  }

  TempAppFolder app;
  ScriptedQtHost host;
  std::unique_ptr<ui::TTarvoProgram> program;
};

}  // namespace tarvo::testing
