/*
 * Builds the value-entry dialog and checks its text when it is accepted. The constructor lays out
 * a message panel hidden at first, a macro group shown only while recording, the value edit with a
 * date-time checkbox that reformats the shown value, and Ok/Cancel buttons. accept takes one of
 * two paths. The macro-time dialog parses the text itself and stores only the value text, while
 * the action dialog hands every field to ConfirmValueDialog. On bad text both paths warn and
 * restore the last good value.
 */
#include "ui/insert_form.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/number_text.h"
#include "engine/engine_state.h"
#include "engine/value_dialog.h"
#include "ui/qt_host.h"

namespace tarvo::ui {

TInsertForm::TInsertForm(TValueState& values, double value, bool recording, QWidget* parent)
    : QDialog(parent), values_(values), value_(value) {
  setObjectName("InsertForm");
  setWindowTitle("Ввод значения");

  messagePanel_ = new QLabel(this);
  messagePanel_->setObjectName("MessagePanel");
  messagePanel_->setWordWrap(true);
  messagePanel_->setFrameShape(QFrame::StyledPanel);
  messagePanel_->hide();

  macroArea_ = new QGroupBox("Действия при выполнении макроса", this);
  macroArea_->setObjectName("IfMacroGroupBox");
  askBox_ = new QCheckBox("При выполнении макроса всегда запрашивать значение заново");
  askBox_->setObjectName("isInsertVarCheckBox");
  varMessage_ = new QLineEdit;
  varMessage_->setObjectName("VarMessage");
  varMessage_->setEnabled(false);
  // The request line can be edited only while the ask box is checked.
  connect(askBox_, &QCheckBox::toggled, varMessage_, &QWidget::setEnabled);
  auto* macroLayout = new QVBoxLayout(macroArea_);
  macroLayout->addWidget(askBox_);
  auto* requestRow = new QHBoxLayout;
  requestRow->addWidget(new QLabel("Строка запроса:"));
  requestRow->addWidget(varMessage_);
  macroLayout->addLayout(requestRow);
  macroArea_->setVisible(recording);

  auto* valueArea = new QGroupBox("Ввод значения", this);
  valueArea->setObjectName("ValueGroupBox");
  editValue_ = new QLineEdit;
  editValue_->setObjectName("EditValue");
  dateTimeBox_ = new QCheckBox("Представить значение, как ДатаВремя ");
  dateTimeBox_->setObjectName("isDateTimeCheckBox");
  // Toggling shows value_ again in the other form, dropping any text typed but not accepted.
  connect(dateTimeBox_, &QCheckBox::toggled, this, [this] { ShowValue(); });
  auto* valueLayout = new QVBoxLayout(valueArea);
  auto* valueRow = new QHBoxLayout;
  valueRow->addWidget(new QLabel("Значение: "));
  valueRow->addWidget(editValue_);
  valueLayout->addLayout(valueRow);
  valueLayout->addWidget(dateTimeBox_);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton("Ок", QDialogButtonBox::AcceptRole);
  ok->setObjectName("okButton");
  ok->setDefault(true);
  cancelButton_ = buttons->addButton("Отмена", QDialogButtonBox::RejectRole);
  cancelButton_->setObjectName("CancelButton");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(messagePanel_);
  layout->addWidget(macroArea_);
  layout->addWidget(valueArea);
  layout->addWidget(buttons);
  ShowValue();
  editValue_->setFocus();
}

TInsertForm* TInsertForm::AskDuringMacro(TValueState& values, double value, bool dateTime,
                                         const std::string& request, QWidget* parent) {
  // Built as the action dialog with the macro area hidden, then switched into macro mode.
  auto* form = new TInsertForm(values, value, false, parent);
  form->macroAsk_ = true;
  form->messagePanel_->setText(Q(request));
  // The literal request "Empty" is treated like an empty request, and the panel stays hidden.
  form->messagePanel_->setVisible(!request.empty() && request != "Empty");
  // Cancelling is blocked three ways: the button is disabled, reject ignores Escape, and the
  // window flags give the title bar no close button.
  form->cancelButton_->setEnabled(false);
  form->dateTimeBox_->setChecked(dateTime);
  // The date-time form is fixed by the caller and cannot be changed here.
  form->dateTimeBox_->setEnabled(false);
  form->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  return form;
}

void TInsertForm::ShowValue() {
  editValue_->setText(Q(FormatValueText(value_, dateTimeBox_->isChecked())));
}

void TInsertForm::accept() {
  if (macroAsk_) {
    double entered = 0;
    if (!ParseValueText(S(editValue_->text()), dateTimeBox_->isChecked(), entered)) {
      QMessageBox::warning(this, windowTitle(), Q(kBadValueFormatText));
      // ShowValue puts value_ back, so the bad text is replaced by the last accepted value.
      ShowValue();
      return;
    }
    value_ = entered;
    // Of the shared values, this path writes only InsertValueText.
    values_.InsertValueText = FloatToStr(value_);
    QDialog::accept();
    return;
  }
  const TValueDialogInput input{S(editValue_->text()), dateTimeBox_->isChecked(),
                                askBox_->isChecked(), S(varMessage_->text())};
  if (!ConfirmValueDialog(input, values_, value_)) {
    QMessageBox::warning(this, windowTitle(), Q(kBadValueFormatText));
    ShowValue();
    return;
  }
  QDialog::accept();
}

void TInsertForm::reject() {
  // In macro mode Escape and closing do nothing; only a valid Ok ends the dialog.
  if (!macroAsk_) QDialog::reject();
}

}  // namespace tarvo::ui
