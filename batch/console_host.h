#pragma once

#include <deque>
#include <ostream>
#include <string>

#include "core/host_services.h"

namespace tarvo {

// A message text for the console: the CR of its CR LF line ends removed.
std::string ConsoleText(const std::string& text);

// Host services on the console, for unattended runs: messages go to the error stream
// as UTF-8 text; questions take their preselected answer (or Yes/OK when told so);
// file and folder dialogs take the given answers in order and count as cancelled when
// none is left; input boxes take the proposed value. Nothing waits for the user.
class TConsoleHost : public IHostServices {
 public:
  TConsoleHost(std::string programPath, std::deque<std::string> fileAnswers, bool answerYes,
               std::ostream& out);

  void ShowMessage(const std::string& text, const std::string& caption, Icon icon) override;
  Answer Ask(const std::string& text, const std::string& caption, Icon icon, Buttons buttons,
             Answer defaultAnswer) override;
  bool InputText(const std::string& caption, const std::string& prompt, std::string& value) override;
  bool ChooseOpenFile(const FileDialog& dialog, std::string& path) override;
  bool ChooseSaveFile(const FileDialog& dialog, std::string& path) override;
  bool ChooseFolder(const std::string& caption, std::string& path) override;
  void SetStatusText(const std::string&) override {}
  void RefreshList() override {}
  std::string ProgramPath() const override { return programPath_; }
  // No event loop and no producer of data messages runs here.
  void PostDataMessage(uint32_t, intptr_t, intptr_t) override {}

 private:
  bool NextFile(const std::string& caption, std::string& path);
  void Print(const std::string& caption, const std::string& text);

  std::string programPath_;
  std::deque<std::string> fileAnswers_;
  bool answerYes_;
  std::ostream& out_;
};

}  // namespace tarvo
