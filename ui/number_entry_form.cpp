/*
 * Shared number-entry dialog. accept parses the trimmed edit text and closes only on success,
 * keeping the number for Value. reject is ignored unless the dialog was built with a cancel
 * button.
 */
#include "ui/number_entry_form.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/number_text.h"
#include "engine/macro_parser.h"
#include "engine/value_dialog.h"
#include "ui/qt_host.h"

namespace tarvo::ui {

TNumberEntryForm::TNumberEntryForm(const char* name, const char* caption, const char* label,
                                   bool withCancel, QWidget* parent)
    : QDialog(parent), edit_(new QLineEdit("0", this)), withCancel_(withCancel) {
  setObjectName(name);
  setWindowTitle(caption);
  // Without a cancel button these flags leave out the close box, so the title bar offers no way
  // out either.
  if (!withCancel) setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  edit_->setObjectName("ValueEdit");
  auto* form = new QFormLayout;
  form->addRow(label, edit_);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton("Ok", QDialogButtonBox::AcceptRole);
  ok->setObjectName("OkButton");
  ok->setDefault(true);
  if (withCancel)
    buttons->addButton("Отменить", QDialogButtonBox::RejectRole)->setObjectName("CancelButton");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  // The initial "0" is selected, so the first key typed replaces it.
  edit_->selectAll();
  edit_->setFocus();
}

void TNumberEntryForm::accept() {
  double value = 0;
  if (!TryStrToFloat(TrimLine(S(edit_->text())), value)) {
    QMessageBox::warning(this, windowTitle(), Q(kBadValueFormatText));
    return;
  }
  // value_ changes only after a successful parse; a failed OK keeps the previous value.
  value_ = value;
  QDialog::accept();
}

void TNumberEntryForm::reject() {
  // Esc and every other reject are swallowed when there is no cancel button.
  if (withCancel_) QDialog::reject();
}

}  // namespace tarvo::ui
