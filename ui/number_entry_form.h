#pragma once

#include <QDialog>

class QLineEdit;

namespace tarvo::ui {

// A dialog that asks for one real number: a label, an edit starting at 0 and "Ok"
// (default). The text must convert ("." as decimal separator); otherwise "Неверный
// формат введенного значения !" is shown and the dialog stays open.
class TNumberEntryForm : public QDialog {
  Q_OBJECT
 public:
  QLineEdit* Edit() const { return edit_; }
  double Value() const { return value_; }
  void accept() override;

 protected:
  // withCancel adds "Отменить"; without it the dialog has no way out but "Ok".
  TNumberEntryForm(const char* name, const char* caption, const char* label, bool withCancel,
                   QWidget* parent);
  void reject() override;

 private:
  QLineEdit* edit_;
  double value_ = 0;
  bool withCancel_;
};

// The constant dialog "Ввод константы" ("Ok" and "Отменить").
class TSelectConstForm : public TNumberEntryForm {
  Q_OBJECT
 public:
  explicit TSelectConstForm(QWidget* parent)
      : TNumberEntryForm("SelectConstForm", "Ввод константы", "Const = ", true, parent) {}
};

// The variable dialog "Ввод переменной" (only "Ok", no close button).
class TSelectVarForm : public TNumberEntryForm {
  Q_OBJECT
 public:
  explicit TSelectVarForm(QWidget* parent)
      : TNumberEntryForm("SelectVarForm", "Ввод переменной", "Значение переменной", false, parent) {}
};

}  // namespace tarvo::ui
