#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

namespace tarvo::ui {

class TMainForm;

// The new macro dialog "Новый макрос" shown when recording ends: a name, a description
// and, on "Записать", a folder under Macro. Writes the recorded lines as a macro file
// and puts it into the macro menu at once.
class TNewMacroForm : public QDialog {
  Q_OBJECT
 public:
  // How the dialog ended: "Записать" succeeded, "Отменить", or "Продолжить" / the close
  // box (recording goes on).
  enum Outcome { Cancelled = QDialog::Rejected, Confirmed = QDialog::Accepted, Aborted = 2 };

  explicit TNewMacroForm(TMainForm& window);

  QLineEdit* MacroNameEdit() const { return nameEdit_; }
  QPlainTextEdit* MacroCommentMemo() const { return commentMemo_; }

  // "Записать": closes as confirmed only when the file was written; otherwise says
  // why (an empty name, a file that cannot be written) or stays silently (folder
  // chooser cancelled, overwriting refused), the recording untouched.
  void Save();

 private:
  TMainForm& window_;
  QLineEdit* nameEdit_;
  QPlainTextEdit* commentMemo_;
};

}  // namespace tarvo::ui
