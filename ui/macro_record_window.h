#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace tarvo::ui {

class TMainForm;

// The recording editor "Редактор записываемого макроса": shows the lines recorded so
// far and lets the user correct them while recording goes on. Frees itself when
// closed; closing does not end the recording.
class TRecordMacroEditorForm : public QDialog {
  Q_OBJECT
 public:
  explicit TRecordMacroEditorForm(TMainForm& window);

  // The editor of window, or nullptr when none is open.
  static TRecordMacroEditorForm* Of(const TMainForm& window);

  QPlainTextEdit* MacroMemo() const { return memo_; }
  QPushButton* ApplyButton() const { return applyButton_; }
  QPushButton* RefreshButton() const { return refreshButton_; }
  QCheckBox* AutoRefreshBox() const { return autoBox_; }
  QTimer* RefreshTimer() const { return timer_; }

  // "Обновить": the edit shows the recorded lines; "Применить" disabled.
  void Refresh();
  // "Применить": the recorded lines become the lines of the edit.
  void Apply();

 private:
  void SetAutoRefresh(bool on);

  TMainForm& window_;
  QPlainTextEdit* memo_;
  QPushButton* applyButton_;
  QPushButton* refreshButton_;
  QCheckBox* autoBox_;
  QTimer* timer_;
  QString shown_;  // the text last loaded from the recorded lines
};

}  // namespace tarvo::ui
