#include "core/date_time.h"
#include "core/host_services.h"
#include "core/kvr_list.h"
#include "core/number_text.h"
#include "engine/builtin_commands.h"
#include "engine/engine.h"
#include "engine/macro_parser.h"
#include "engine/value_dialog.h"

namespace tarvo {

namespace {

const std::string kBadValueFormat(kBadValueFormatText);

// The integer at 1-based positions [first, last] of text; false when it is not one.
bool FieldAt(std::string_view text, size_t first, size_t last, int& value) {
  if (text.size() < first) return false;
  return TryStrToInt(text.substr(first - 1, last - first + 1), value);
}

bool ParseDateTimeFields(std::string_view text, double& value) {
  int day, month, year, hour, minute, second, ms;
  if (!FieldAt(text, 1, 2, day) || !FieldAt(text, 4, 5, month) || !FieldAt(text, 7, 10, year) ||
      !FieldAt(text, 12, 13, hour) || !FieldAt(text, 15, 16, minute) ||
      !FieldAt(text, 18, 19, second) || !FieldAt(text, 22, 24, ms))
    return false;
  if (!IsValidDate(year, month, day) || !IsValidTime(hour, minute, second, ms)) return false;
  value = EncodeDateTime(year, month, day, hour, minute, second, ms);
  return true;
}

TKVR& AddValueKVR(TKVRList& list, const std::string& name, const std::string& comment, double y) {
  list.AddNew(name, comment);
  TKVR& kvr = list.Get(0);
  kvr.AddXY(0, y);
  return kvr;
}

// A value that is not a number fails after the KVR was added and named: it stays,
// without points, as any change a failing command made before its error.
int32_t InsertConst(TEngine& e, const TCommandArgs& a) {
  const std::string value(TrimLine(a[0]));  // blanks around the value are no part of it
  TKVRList& list = e.List();
  list.AddNew("Const=" + value, "Const");
  list.Get(0).AddXY(0, StrToFloat(value));
  return 0;
}

int32_t InsertUserConst(TEngine& e, const TCommandArgs&) {
  TValueState& values = e.Values();
  if (IValueDialogs* dialogs = e.ValueDialogs()) {
    values.VarValue = dialogs->AskVariable(0);
    AddValueKVR(e.List(), "Var=" + FloatToStr(values.VarValue), "Var", values.VarValue);
    return 0;
  }
  std::string text = FloatToStr(0);
  double entered = 0;
  while (e.Host().InputText("Ввод переменной", "Значение переменной", text)) {
    if (TryStrToFloat(TrimLine(text), entered)) {
      values.VarValue = entered;
      break;
    }
    e.Host().ShowMessage(kBadValueFormat);
  }
  AddValueKVR(e.List(), "Var=" + FloatToStr(values.VarValue), "Var", values.VarValue);
  return 0;
}

int32_t InsertValue(TEngine& e, const TCommandArgs& a) {
  const std::string& kind = a[0];
  const std::string& value = a[1];
  const std::string& format = a[2];
  const std::string& message = a[3];
  TValueState& values = e.Values();
  values.InsertValueText = value;
  const bool dateTime = format == "DateTime";

  TKVRList& list = e.List();
  list.AddNew("", "");
  TKVR& kvr = list.Get(0);
  if (dateTime) kvr.YDim = "datetime";
  double y = 0;
  if (kind == "Const") {
    kvr.Name = "Const=" + value;
    if (!TryStrToFloat(value, y)) y = 0;
  } else {
    if (e.State().Macro.Running) {
      double proposed = 0;
      if (!TryStrToFloat(value, proposed)) proposed = 0;
      IValueDialogs* dialogs = e.ValueDialogs();
      values.InsertValueText = dialogs ? dialogs->AskMacroValue(proposed, dateTime, message)
                                       : AskValue(e.Host(), proposed, dateTime, message);
    }
    kvr.Name = "Var=" + values.InsertValueText;
    // A text that is not a number fails here: the named KVR stays, without points.
    y = StrToFloat(values.InsertValueText);
  }
  kvr.AddXY(0, y);
  return 0;
}

int32_t InsertDate(TEngine& e, const TCommandArgs&) {
  TKVRList& list = e.List();
  list.AddNew("KVR", "InsertDate");
  TKVR& kvr = list.Get(0);
  kvr.AddXY(1, Now());
  kvr.YDim = "datetime";
  return 0;
}

// Shows the text. A macro line hands it over whole (see ParseCommandLine); other
// callers may pass it in pieces split at commas, which are joined again.
int32_t InsertMessage(TEngine& e, const TCommandArgs& a) {
  std::string text;
  for (size_t i = 0; i < a.size(); ++i) {
    if (i > 0) text.push_back(',');
    text += a[i];
  }
  if (!text.empty()) e.Host().ShowMessage(text);
  return 0;
}

}  // namespace

bool ParseValueText(std::string_view text, bool dateTime, double& value) {
  return dateTime ? ParseDateTimeFields(text, value) : TryStrToFloat(TrimLine(text), value);
}

bool ConfirmValueDialog(const TValueDialogInput& input, TValueState& values, double& value) {
  values.InsertMessage = "Empty";
  values.InsertFormat = input.DateTime ? "DateTime" : "Float";
  double entered = 0;
  if (!ParseValueText(input.EditText, input.DateTime, entered)) return false;
  value = entered;
  values.InsertKind = input.AskEveryRun ? "Var" : "Const";
  values.InsertValueText = FloatToStr(value);
  if (!input.RequestText.empty()) values.InsertMessage = input.RequestText;
  return true;
}

std::string FormatValueText(double value, bool dateTime) {
  return dateTime ? FormatDateTime("dd.mm.yyyy hh:nn:ss :zzz", value) : FloatToStr(value);
}

std::string AskValue(IHostServices& host, double proposed, bool dateTime, const std::string& request) {
  const std::string prompt = request.empty() || request == "Empty" ? "Значение: " : request;
  double value = proposed;
  std::string text = FormatValueText(value, dateTime);
  while (host.InputText("Ввод значения", prompt, text)) {
    if (ParseValueText(text, dateTime, value)) break;
    host.ShowMessage(kBadValueFormat);
    value = proposed;
    text = FormatValueText(value, dateTime);
  }
  return FloatToStr(value);
}

namespace detail {

void BindValueCommands(TEngine& engine) {
  static constexpr TEngineCommand kCommands[] = {
      {"IInsertConst", 1, "value", InsertConst},
      {"IInsertUserConst", 0, "", InsertUserConst},
      {"IInsertValue", 4, "kind,value,format,message", InsertValue},
      {"IInsertDate", 0, "", InsertDate},
      // A text with commas arrives split into several arguments; none shows nothing.
      {"IInsertMessage", 0, "text", InsertMessage},
  };
  RegisterEngineCommands(engine, kCommands);
}

}  // namespace detail
}  // namespace tarvo
