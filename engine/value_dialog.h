#pragma once

#include <string>
#include <string_view>

#include "engine/kvrengine_global.h"

namespace tarvo {

class IHostServices;
struct TValueState;

// Shown when the value dialog's edit does not convert; the dialog stays open.
inline constexpr std::string_view kBadValueFormatText = "Неверный формат введенного значения !";

// What the value dialog holds when "Ок" is pressed.
struct TValueDialogInput {
  std::string EditText;      // EditValue
  bool DateTime = false;     // isDateTimeCheckBox
  bool AskEveryRun = false;  // isInsertVarCheckBox
  std::string RequestText;   // VarMessage
};

// The value dialog's reading of its edit: a real number, or with dateTime a date-time
// read by fixed positions "dd.mm.yyyy hh:nn:ss :zzz" that must form a valid date and
// time. Returns false when the text does not convert.
KVRENGINE_EXPORT bool ParseValueText(std::string_view text, bool dateTime, double& value);

// The value as the dialog's edit shows it.
KVRENGINE_EXPORT std::string FormatValueText(double value, bool dateTime);

// The value dialog's "Ок": InsertMessage := "Empty" and InsertFormat := "DateTime" or
// "Float"; then the edit is read into value. Returns false when it does not convert
// (the dialog shows kBadValueFormatText and the unchanged value again, and stays
// open); otherwise sets InsertKind ("Var" or "Const"), InsertValueText (value as
// text) and, when a request text was typed, InsertMessage, and returns true.
KVRENGINE_EXPORT bool ConfirmValueDialog(const TValueDialogInput& input, TValueState& values,
                                         double& value);

// Asks the operator for a value (IInsertValue during a macro run) proposing
// `proposed`; asks again after "Неверный формат введенного значения !" until the text
// converts. A host that cancels keeps the proposed value. Returns the value as text.
KVRENGINE_EXPORT std::string AskValue(IHostServices& host, double proposed, bool dateTime,
                                      const std::string& request);

// The GUI's value dialogs as the value commands call them.
class IValueDialogs {
 public:
  virtual ~IValueDialogs() = default;
  // The variable dialog proposing value; returns the value confirmed ("Ok" is its only
  // way out).
  virtual double AskVariable(double value) = 0;
  // The value dialog during a macro run: proposes `proposed`, shows request (unless
  // empty or "Empty") above the edit, the date-time box ticked and fixed by dateTime,
  // no cancel. Returns the confirmed value as text.
  virtual std::string AskMacroValue(double proposed, bool dateTime, const std::string& request) = 0;
};

}  // namespace tarvo
