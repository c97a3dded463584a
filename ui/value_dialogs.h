#pragma once

#include "engine/value_dialog.h"

class QWidget;

namespace tarvo {
struct TValueState;
}

namespace tarvo::ui {

// The engine's value dialogs shown as the program's own windows: the variable dialog
// for IInsertUserConst and the value dialog for IInsertValue during a macro.
class TQtValueDialogs : public IValueDialogs {
 public:
  TQtValueDialogs(TValueState& values, QWidget* parent) : values_(values), parent_(parent) {}

  double AskVariable(double value) override;
  std::string AskMacroValue(double proposed, bool dateTime, const std::string& request) override;

 private:
  TValueState& values_;
  QWidget* parent_;
};

}  // namespace tarvo::ui
