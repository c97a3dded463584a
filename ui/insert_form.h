#pragma once

#include <QDialog>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo {
struct TValueState;
}

namespace tarvo::ui {

// The value dialog "Ввод значения". Opened by the "Ввести значение" action it sets the
// shared values (InsertKind, InsertValueText, InsertFormat, InsertMessage) on "Ок";
// opened by IInsertValue during a macro (AskDuringMacro) it shows the request in its
// message panel, cannot be cancelled and only gives the value confirmed.
class TInsertForm : public QDialog {
  Q_OBJECT
 public:
  // The action's dialog; the macro area is shown while a macro is being recorded.
  TInsertForm(TValueState& values, double value, bool recording, QWidget* parent);
  // The dialog asking during a macro run.
  static TInsertForm* AskDuringMacro(TValueState& values, double value, bool dateTime,
                                     const std::string& request, QWidget* parent);

  double Value() const { return value_; }
  QLineEdit* EditValue() const { return editValue_; }
  QCheckBox* DateTimeBox() const { return dateTimeBox_; }
  QCheckBox* AskBox() const { return askBox_; }
  QLineEdit* VarMessage() const { return varMessage_; }
  void accept() override;
  void reject() override;

 private:
  void ShowValue();

  TValueState& values_;
  double value_;
  bool macroAsk_ = false;
  QLabel* messagePanel_;
  QGroupBox* macroArea_;
  QCheckBox* askBox_;
  QLineEdit* varMessage_;
  QLineEdit* editValue_;
  QCheckBox* dateTimeBox_;
  QPushButton* cancelButton_;
};

}  // namespace tarvo::ui
