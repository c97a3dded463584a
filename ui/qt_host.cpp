/*
 * Implements the engine's host services with Qt: message boxes, input and file dialogs, status
 * text, progress, list refresh and posted data messages. The main window registers itself and its
 * status and refresh callbacks through SetMainWindow. Until then status and refresh calls do
 * nothing, and posted messages are dropped.
 */
#include "ui/qt_host.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QStandardPaths>
#include <QUrl>

#include "engine/message_table.h"

namespace tarvo::ui {

namespace {

QMessageBox::Icon BoxIcon(IHostServices::Icon icon) {
  switch (icon) {
    case IHostServices::Icon::Information: return QMessageBox::Information;
    case IHostServices::Icon::Warning: return QMessageBox::Warning;
    case IHostServices::Icon::Error: return QMessageBox::Critical;
    case IHostServices::Icon::Question: return QMessageBox::Question;
    case IHostServices::Icon::None: break;
  }
  // Icon::None, and any value outside the enum, gives a box without an icon.
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButton BoxButton(IHostServices::Answer answer) {
  switch (answer) {
    case IHostServices::Answer::Ok: return QMessageBox::Ok;
    case IHostServices::Answer::Cancel: return QMessageBox::Cancel;
    case IHostServices::Answer::Yes: return QMessageBox::Yes;
    case IHostServices::Answer::No: return QMessageBox::No;
  }
  return QMessageBox::Ok;
}

QMessageBox::StandardButtons BoxButtons(IHostServices::Buttons buttons) {
  switch (buttons) {
    case IHostServices::Buttons::Ok: return QMessageBox::Ok;
    case IHostServices::Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case IHostServices::Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case IHostServices::Buttons::YesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

// An empty caption falls back to the application title.
QString CaptionOr(const std::string& caption) {
  return caption.empty() ? Q(kApplicationTitle) : Q(caption);
}

}  // namespace

// Converts a filter of alternating description and pattern parts joined by '|' into Qt's form. A
// ';' between patterns becomes a space, and entries are joined by ";;". For example
// "Text|*.txt;*.csv|All|*.*" gives "Text (*.txt *.csv);;All (*.*)". A description already holding
// '(' is kept as written, and an odd last part without patterns is dropped.
QString QtFileFilter(const std::string& filter) {
  const QStringList parts = Q(filter).split('|');
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    const QString patterns = QString(parts[i + 1]).replace(';', ' ');
    filters << (parts[i].contains('(') ? parts[i] : parts[i] + " (" + patterns + ")");
  }
  return filters.join(";;");
}

TQtHost::TQtHost(std::string programPath) : programPath_(std::move(programPath)) {}

void TQtHost::SetMainWindow(QWidget* window, std::function<void(const std::string&)> status,
                            std::function<void()> refresh) {
  window_ = window;
  status_ = std::move(status);
  refresh_ = std::move(refresh);
}

QWidget* TQtHost::DialogParent() const {
  QWidget* modal = QApplication::activeModalWidget();
  // Preferring the active modal widget puts the box above an open dialog rather than under the
  // main window.
  return modal != nullptr ? modal : window_;
}

void TQtHost::ShowMessage(const std::string& text, const std::string& caption, Icon icon) {
  QMessageBox box(BoxIcon(icon), CaptionOr(caption), Q(text), QMessageBox::Ok, DialogParent());
  box.exec();
}

IHostServices::Answer TQtHost::Ask(const std::string& text, const std::string& caption, Icon icon,
                                   Buttons buttons, Answer defaultAnswer) {
  QMessageBox box(BoxIcon(icon), CaptionOr(caption), Q(text), BoxButtons(buttons), DialogParent());
  box.setDefaultButton(BoxButton(defaultAnswer));
  switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Ok: return Answer::Ok;
    // Any other result, such as Cancel, becomes No for a Yes/No box and Cancel for the rest.
    default: return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
  }
}

bool TQtHost::InputText(const std::string& caption, const std::string& prompt, std::string& value) {
  bool ok = false;
  const QString text =
      QInputDialog::getText(DialogParent(), CaptionOr(caption), Q(prompt), QLineEdit::Normal, Q(value),
                            &ok);
  // value is left unchanged when the dialog is cancelled.
  if (ok) value = S(text);
  return ok;
}

bool TQtHost::ChooseOpenFile(const FileDialog& dialog, std::string& path) {
  const QString file = QFileDialog::getOpenFileName(DialogParent(), Q(dialog.caption),
                                                    Q(dialog.initialDir), QtFileFilter(dialog.filter));
  if (file.isEmpty()) return false;
  path = S(file);
  return true;
}

bool TQtHost::ChooseOpenFiles(const FileDialog& dialog, std::vector<std::string>& paths) {
  const QStringList files = QFileDialog::getOpenFileNames(
      DialogParent(), Q(dialog.caption), Q(dialog.initialDir), QtFileFilter(dialog.filter));
  // paths is emptied first, so a cancelled dialog leaves it empty and returns false.
  paths.clear();
  for (const QString& f : files) paths.push_back(S(f));
  return !paths.empty();
}

bool TQtHost::ChooseSaveFile(const FileDialog& dialog, std::string& path) {
  QFileDialog box(DialogParent(), Q(dialog.caption), Q(dialog.initialDir), QtFileFilter(dialog.filter));
  box.setAcceptMode(QFileDialog::AcceptSave);
  // Qt appends the default extension when the typed name has none; a preset file name is
  // preselected.
  box.setDefaultSuffix(Q(dialog.defaultExt));
  if (!dialog.fileName.empty()) box.selectFile(Q(dialog.fileName));
  if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return false;
  path = S(box.selectedFiles().front());
  return true;
}

bool TQtHost::ChooseFolder(const std::string& caption, std::string& path) {
  // An empty path starts the chooser on the desktop; path changes only when a folder was picked.
  const QString start =
      path.empty() ? QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) : Q(path);
  const QString folder = QFileDialog::getExistingDirectory(DialogParent(), Q(caption), start);
  if (folder.isEmpty()) return false;
  path = S(folder);
  return true;
}

void TQtHost::SetStatusText(const std::string& text) {
  if (status_) status_(text);
}

void TQtHost::ShowProgress(const std::string& text, int percent) {
  if (progress_) {
    progress_(text, percent);
    return;
  }
  // With no progress sink the progress goes to the status bar as text and percent, e.g. "Reading
  // 40 %". A negative percent clears the status text.
  SetStatusText(percent < 0 ? std::string() : text + " " + std::to_string(percent) + " %");
}

TQtHost::TProgressSink TQtHost::SetProgressSink(TProgressSink sink) {
  // Swapping installs the new sink and hands back the previous one, so the caller can restore it
  // when done.
  std::swap(progress_, sink);
  return sink;
}

void TQtHost::RefreshList() {
  if (refresh_) refresh_();
}

void TQtHost::PostDataMessage(uint32_t message, intptr_t wParam, intptr_t lParam) {
  // Without a main window the message is dropped; otherwise the event goes to the window's queue,
  // which takes ownership of it.
  if (window_ != nullptr)
    QCoreApplication::postEvent(window_, new TDataMessageEvent(message, wParam, lParam));
}

void TQtHost::OpenWithShell(const std::string& path) {
  QDesktopServices::openUrl(QUrl::fromLocalFile(Q(path)));
}

}  // namespace tarvo::ui
