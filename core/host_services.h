#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kvrcore_global.h"

namespace tarvo {

// Everything the non-GUI layers need from the front end: messages, questions,
// input and file dialogs, status text, list refresh and the program path.
// The GUI implements it with Qt, kvrbatch on the console, tests with a script.
// Texts are UTF-8.
class KVRCORE_EXPORT IHostServices {
 public:
  enum class Icon { None, Information, Warning, Error, Question };
  enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
  enum class Answer { Ok, Cancel, Yes, No };

  struct FileDialog {
    std::string caption;
    std::string filter;      // "CSV files (*.csv)|*.csv|All files (*.*)|*.*"
    std::string initialDir;
    std::string fileName;    // proposed name
    std::string defaultExt;  // without the dot
  };

  virtual ~IHostServices() = default;

  // A message box with one OK button. An empty caption means the application title.
  virtual void ShowMessage(const std::string& text, const std::string& caption = {},
                           Icon icon = Icon::None) = 0;
  // A question; returns the button chosen. defaultAnswer is the preselected button,
  // which a non-interactive front end takes.
  virtual Answer Ask(const std::string& text, const std::string& caption, Icon icon,
                     Buttons buttons, Answer defaultAnswer) = 0;
  // A one-line input box; value holds the proposed text on entry and the entered text
  // on return. Returns false when cancelled.
  virtual bool InputText(const std::string& caption, const std::string& prompt,
                         std::string& value) = 0;
  // File and folder choosers; return false when cancelled, else path is set.
  virtual bool ChooseOpenFile(const FileDialog& dialog, std::string& path) = 0;
  virtual bool ChooseSaveFile(const FileDialog& dialog, std::string& path) = 0;
  virtual bool ChooseFolder(const std::string& caption, std::string& path) = 0;
  // Chooser of one or more files to open; false when cancelled, else paths holds at
  // least one path. Default: the one-file chooser (a console answers one path).
  virtual bool ChooseOpenFiles(const FileDialog& dialog, std::vector<std::string>& paths) {
    std::string path;
    if (!ChooseOpenFile(dialog, path)) return false;
    paths.assign(1, path);
    return true;
  }

  // The main window's status bar text.
  virtual void SetStatusText(const std::string& text) = 0;
  // Redraw the working-list view from the working list.
  virtual void RefreshList() = 0;
  // Progress of long work; percent in 0..100, or -1 when done. Default: nothing.
  virtual void ShowProgress(const std::string& text, int percent) {}

  // Full path of the running program file; the application folder is its folder.
  virtual std::string ProgramPath() const = 0;

  // Posts a data message (first user message + 500 .. 505) into the front end's
  // event loop; a front end without one handles it at once.
  virtual void PostDataMessage(uint32_t message, intptr_t wParam, intptr_t lParam) = 0;
};

}  // namespace tarvo
