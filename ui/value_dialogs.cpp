/*
 * Shows the engine's value prompts as modal dialogs parented to the main window and returns what
 * they yield.
 */
#include "ui/value_dialogs.h"

#include <QLineEdit>
#include <memory>

#include "core/number_text.h"
#include "engine/engine_state.h"
#include "ui/insert_form.h"
#include "ui/number_entry_form.h"
#include "ui/qt_host.h"

namespace tarvo::ui {

double TQtValueDialogs::AskVariable(double value) {
  TSelectVarForm form(parent_);
  form.Edit()->setText(Q(FloatToStr(value)));
  form.Edit()->selectAll();
  // Cancel returns the passed value unchanged, so 2.5 stays 2.5 when the dialog is dismissed.
  return form.exec() == QDialog::Accepted ? form.Value() : value;
}

std::string TQtValueDialogs::AskMacroValue(double proposed, bool dateTime, const std::string& request) {
  std::unique_ptr<TInsertForm> form(TInsertForm::AskDuringMacro(values_, proposed, dateTime, request, parent_));
  // The proposed value is written to the shared state before exec, and whatever the form leaves
  // there is returned, however it was closed.
  values_.InsertValueText = FloatToStr(proposed);
  form->exec();
  return values_.InsertValueText;
}

}  // namespace tarvo::ui
