#pragma once

#include <QEvent>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "core/host_services.h"

class QWidget;
class QObject;

namespace tarvo::ui {

// A data message (first user message + 500 .. 505) posted into the Qt event loop with
// its three numbers; the event type is QEvent::User + the message's offset from the
// first user message (1024), so the message number is kept.
class TDataMessageEvent : public QEvent {
 public:
  static constexpr uint32_t kFirstUserMessage = 1024;
  TDataMessageEvent(uint32_t message, intptr_t wParam, intptr_t lParam)
      : QEvent(static_cast<QEvent::Type>(QEvent::User + (message - kFirstUserMessage))),
        Message(message), WParam(wParam), LParam(lParam) {}
  static bool Is(const QEvent* e) {
    const int offset = e->type() - QEvent::User;
    return offset >= 500 && offset <= 505;
  }
  uint32_t Message;
  intptr_t WParam;
  intptr_t LParam;
};

// Host services over Qt: message boxes, questions with the preselected button, input
// boxes, file and folder choosers, status text and list refresh of the main window,
// data messages as Qt events. Tests derive from it to answer the dialogs from a script
// (every dialog of the windows goes through these virtual functions).
class TQtHost : public IHostServices {
 public:
  explicit TQtHost(std::string programPath);

  // The window that owns the dialogs and receives status texts, refreshes and data
  // messages; none until the main window exists.
  void SetMainWindow(QWidget* window, std::function<void(const std::string&)> status,
                     std::function<void()> refresh);

  void ShowMessage(const std::string& text, const std::string& caption, Icon icon) override;
  Answer Ask(const std::string& text, const std::string& caption, Icon icon, Buttons buttons,
             Answer defaultAnswer) override;
  bool InputText(const std::string& caption, const std::string& prompt, std::string& value) override;
  bool ChooseOpenFile(const FileDialog& dialog, std::string& path) override;
  bool ChooseSaveFile(const FileDialog& dialog, std::string& path) override;
  bool ChooseFolder(const std::string& caption, std::string& path) override;
  void SetStatusText(const std::string& text) override;
  void RefreshList() override;
  // Progress of long work goes to the sink while one is set (a window with a progress
  // bar of its own), else as text to the main window's status bar.
  void ShowProgress(const std::string& text, int percent) override;
  using TProgressSink = std::function<void(const std::string& text, int percent)>;
  // Sets the progress sink (none: an empty function) and returns the one it replaces.
  TProgressSink SetProgressSink(TProgressSink sink);
  std::string ProgramPath() const override { return programPath_; }
  void PostDataMessage(uint32_t message, intptr_t wParam, intptr_t lParam) override;

  bool ChooseOpenFiles(const FileDialog& dialog, std::vector<std::string>& paths) override;
  // Opens a file with the desktop's program for it ("open" of the shell).
  virtual void OpenWithShell(const std::string& path);

 protected:
  QWidget* Window() const { return window_; }
  // The owner of a dialog: the modal window open now (the storage browser, a dialog),
  // else the main window, so the dialog comes up in front of it.
  QWidget* DialogParent() const;

 private:
  std::string programPath_;
  QWidget* window_ = nullptr;
  std::function<void(const std::string&)> status_;
  std::function<void()> refresh_;
  TProgressSink progress_;
};

// "Files KVR (*.kvr)|*.kvr|All (*.*)|*.*" as a Qt file-dialog filter.
QString QtFileFilter(const std::string& filter);
inline QString Q(const std::string& s) { return QString::fromStdString(s); }
inline QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }
inline std::string S(const QString& s) { return s.toStdString(); }

}  // namespace tarvo::ui
