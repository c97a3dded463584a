#pragma once

#include <deque>
#include <utility>
#include <string>
#include <vector>

#include "core/host_services.h"

namespace tarvo::testing {

// Host-services double: records everything shown and answers from a script.
// Unscripted questions take their default answer; unscripted dialogs count as cancelled.
class FakeHost : public IHostServices {
 public:
  struct Shown {
    std::string kind;  // "message", "ask", "input", "open", "save", "folder"
    std::string text;
    std::string caption;
    Icon icon = Icon::None;
  };

  explicit FakeHost(std::string programPath = "/tmp/TarvoKVR") : programPath_(std::move(programPath)) {}

  void ShowMessage(const std::string& text, const std::string& caption, Icon icon) override;
  Answer Ask(const std::string& text, const std::string& caption, Icon icon, Buttons buttons,
             Answer defaultAnswer) override;
  bool InputText(const std::string& caption, const std::string& prompt, std::string& value) override;
  bool ChooseOpenFile(const FileDialog& dialog, std::string& path) override;
  bool ChooseSaveFile(const FileDialog& dialog, std::string& path) override;
  bool ChooseFolder(const std::string& caption, std::string& path) override;
  void SetStatusText(const std::string& text) override { statusText = text; }
  void RefreshList() override { ++refreshCount; }
  void ShowProgress(const std::string& text, int percent) override { progress.push_back({text, percent}); }
  std::string ProgramPath() const override { return programPath_; }
  void PostDataMessage(uint32_t message, intptr_t wParam, intptr_t lParam) override;

  // Messages shown with ShowMessage, in order (texts only).
  std::vector<std::string> Messages() const;

  // Scripts: consumed front to back.
  std::deque<Answer> answers;            // for Ask
  std::deque<std::string> inputs;        // for InputText; "\x1b" means cancel
  std::deque<std::string> files;         // for the three choosers; "" means cancel

  std::vector<Shown> shown;
  std::string statusText;
  int refreshCount = 0;
  struct Posted { uint32_t message; intptr_t wParam; intptr_t lParam; };
  std::vector<Posted> posted;
  std::vector<std::pair<std::string, int>> progress;  // ShowProgress calls

 private:
  bool NextFile(const std::string& kind, const std::string& caption, std::string& path);
  std::string programPath_;
};

}  // namespace tarvo::testing
