/*
 * Builds the move dialog from the working list and turns its selection into move arguments. The
 * constructor fills the list box with the names at the indexes MoveCandidates yields for the
 * focused row. Command maps the chosen list row back through MoveCommandArgs, together with the
 * remembered focused index.
 */
#include "ui/move_select_form.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/kvr_list.h"
#include "engine/main_actions.h"
#include "ui/qt_host.h"

namespace tarvo::ui {

TMoveSelectForm::TMoveSelectForm(const TKVRList& list, int current, QWidget* parent)
    : QDialog(parent), current_(current), listBox_(new QListWidget(this)) {
  setObjectName("MoveSelectForm");
  setWindowTitle("(" + Q(list.Get(current).Name) + ") " + "Переместить KVR в списке перед ...");
  listBox_->setObjectName("ListBox1");
  for (int index : MoveCandidates(list.Count(), current)) listBox_->addItem(Q(list.Get(index).Name));
  // Preselecting the first entry lets OK work at once; with no candidates the current row stays -1
  // and Command returns empty arguments.
  if (listBox_->count() > 0) listBox_->setCurrentRow(0);
  connect(listBox_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton("Ok", QDialogButtonBox::AcceptRole);
  ok->setObjectName("OkButton");
  ok->setDefault(true);
  buttons->addButton("Отмена", QDialogButtonBox::RejectRole)->setObjectName("CancelButton");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(listBox_);
  layout->addWidget(buttons);
}

TCommandArgs TMoveSelectForm::Command() const {
  const int chosen = listBox_->currentRow();
  if (chosen < 0) return {};
  return MoveCommandArgs(current_, chosen);
}

}  // namespace tarvo::ui
