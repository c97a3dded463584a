/*
 * Runs the engine's value commands through Run, which answers 0 on success and -1 on failure, and
 * checks the KVRs they push; List().Get(0) is the one pushed last. Prompts and messages land in
 * host.shown, and host.inputs gives a dialog its answers in order. IInsertValue asks for its value
 * only while IRunMacro runs a macro, and the answer is kept in engine.Values(). The last three
 * tests call ParseValueText, FormatValueText and ConfirmValueDialog directly.
 */
#include "core/date_time.h"
#include "core/number_text.h"
#include "engine/value_dialog.h"
#include "engine_fixture.h"

namespace tarvo::testing {
namespace {

using Strings = std::vector<std::string>;

class ValueCommands : public EngineTest {};

TEST_F(ValueCommands, InsertConstPushesAOnePointKVR) {
  // IInsertConst names the KVR "Const=" plus the argument text and gives it a single point at x =
  // 0, with y the parsed number.
  EXPECT_EQ(Run("IInsertConst", {"3.5"}), 0);
  const TKVR& k = List().Get(0);
  EXPECT_EQ(k.Name, "Const=3.5");
  EXPECT_EQ(k.Comment, "Const");
  ASSERT_EQ(k.Count(), 1);
  EXPECT_EQ(k.Point(0), (TKVRPoint{0, 3.5}));

  // Blanks around the value are no part of it; values no file could hold are refused.
  EXPECT_EQ(Run("IInsertConst", {"2.5 "}), 0);
  EXPECT_EQ(List().Get(0).Name, "Const=2.5");
  EXPECT_EQ(List().Get(0).Point(0), (TKVRPoint{0, 2.5}));
  // Infinities, NaN, a value that overflows a double and hexadecimal float text are all refused
  // with -1, and each refusal leaves the top KVR with no points.
  for (const char* bad : {"inf", "NAN", "1e999", "0x1p3"}) {
    EXPECT_EQ(Run("IInsertConst", {bad}), -1) << bad;
    EXPECT_EQ(List().Get(0).Count(), 0) << bad;
  }
}

// The KVR is added and named before the value is converted; it stays without points.
TEST_F(ValueCommands, NonNumberFailsAfterTheNamedKVRWasAdded) {
  struct Case {
    std::string name;
    TCommandArgs args;
    std::string kvrName, comment, yDim;
  };
  const std::vector<Case> cases = {
      {"IInsertConst", {"abc"}, "Const=abc", "Const", ""},
      {"IInsertValue", {"Var", "abc", "DateTime", "Empty"}, "Var=abc", "", "datetime"},
  };
  for (const Case& c : cases) {
    List().Clear();
    // The cases share one fixture, so the list and the shown messages are emptied first and
    // Messages() holds only this case's report.
    host.shown.clear();
    const std::string line = CommandLineText(c.name, c.args);
    EXPECT_EQ(Run(c.name, c.args), -1) << line;
    EXPECT_EQ(host.Messages(), Strings{"Ошибка выполнения функции: " + line});
    ASSERT_EQ(List().Count(), 1) << line;
    const TKVR& k = List().Get(0);
    EXPECT_EQ(k.Name, c.kvrName) << line;
    EXPECT_EQ(k.Comment, c.comment) << line;
    EXPECT_EQ(k.YDim, c.yDim) << line;
    EXPECT_EQ(k.Count(), 0) << line;
  }
}

TEST_F(ValueCommands, InsertValueOfKindConst) {
  // With kind Const nothing is asked and bad text does not fail: "abc" gives y = 0. "2.5" is read
  // as a plain number even under DateTime, which still sets YDim. The second run is on top, so the
  // "abc" KVR sits at index 1.
  EXPECT_EQ(Run("IInsertValue", {"Const", "abc", "Float", "Empty"}), 0);
  EXPECT_EQ(Run("IInsertValue", {"Const", "2.5", "DateTime", "Empty"}), 0);
  EXPECT_EQ(List().Get(1).Name, "Const=abc");
  EXPECT_EQ(List().Get(1).Point(0), (TKVRPoint{0, 0}));
  EXPECT_EQ(List().Get(1).Comment, "");
  EXPECT_EQ(List().Get(0).YDim, "datetime");
  EXPECT_EQ(List().Get(0).Point(0).y, 2.5);
  EXPECT_TRUE(host.shown.empty());
}

TEST_F(ValueCommands, InsertValueOfKindVarAsksOnlyWhileAMacroRuns) {
  EXPECT_EQ(Run("IInsertValue", {"Var", "2.5", "Float", "Введите шаг"}), 0);
  EXPECT_EQ(List().Get(0).Name, "Var=2.5");
  EXPECT_TRUE(host.shown.empty());

  app.WriteMacro("ask.mrs", {"IInsertValue(Var,2.5,Float,Введите шаг)"});
  // "x1" is refused with a format message and the dialog is shown again. Then "7.25" is taken,
  // renames the KVR and is kept as InsertValueText.
  host.inputs = {"x1", "7.25"};
  EXPECT_EQ(Run("IRunMacro", {"\\Macro\\ask.mrs"}), 0);
  EXPECT_EQ(List().Get(0).Name, "Var=7.25");
  EXPECT_EQ(List().Get(0).Point(0).y, 7.25);
  EXPECT_EQ(engine.Values().InsertValueText, "7.25");
  ASSERT_EQ(host.shown.size(), 3u);  // asked, refused the bad text, asked again
  EXPECT_EQ(host.shown[0].text, "Введите шаг");
  EXPECT_EQ(host.shown[1].text, "Неверный формат введенного значения !");
}

TEST_F(ValueCommands, InsertValueDialogCancelledKeepsTheProposedValue) {
  app.WriteMacro("ask.mrs", {"IInsertValue(Var,4,Float,Empty)"});
  // With no scripted answer the dialog closes without a value, and the text from the macro line is
  // used as it stands.
  EXPECT_EQ(Run("IRunMacro", {"\\Macro\\ask.mrs"}), 0);
  EXPECT_EQ(List().Get(0).Name, "Var=4");
}

TEST_F(ValueCommands, InsertUserConstTakesTheDialogValue) {
  host.inputs = {"1.25"};
  EXPECT_EQ(Run("IInsertUserConst"), 0);
  EXPECT_EQ(List().Get(0).Name, "Var=1.25");
  EXPECT_EQ(List().Get(0).Comment, "Var");
  // Closed without a value: the last value is used again.
  EXPECT_EQ(Run("IInsertUserConst"), 0);
  EXPECT_EQ(List().Get(0).Point(0), (TKVRPoint{0, 1.25}));
}

TEST_F(ValueCommands, InsertDateAndMessage) {
  const double before = Now();
  // IInsertDate puts one point at x = 1 whose y is the current time, so y can be no earlier than
  // Now taken before the call.
  EXPECT_EQ(Run("IInsertDate", {""}), 0);
  const TKVR& k = List().Get(0);
  EXPECT_EQ(k.Name, "KVR");
  EXPECT_EQ(k.Comment, "InsertDate");
  EXPECT_EQ(k.YDim, "datetime");
  ASSERT_EQ(k.Count(), 1);
  EXPECT_EQ(k.Point(0).x, 1);
  EXPECT_GE(k.Point(0).y, before);

  EXPECT_EQ(Run("IInsertMessage", {""}), 0);
  // An empty or missing message shows nothing. Several arguments are joined with a comma, keeping
  // the blank the second one starts with, and no KVR is added.
  EXPECT_EQ(Run("IInsertMessage", {}), 0);
  EXPECT_TRUE(host.shown.empty());
  EXPECT_EQ(Run("IInsertMessage", {"Замените кабель", " проверьте"}), 0);
  EXPECT_EQ(host.Messages(), Strings{"Замените кабель, проверьте"});
  EXPECT_EQ(List().Count(), 1);
}

TEST(ValueText, DateTimeByFixedPositions) {
  double v = 0;
  // The form is DD.MM.YYYY hh:mm:ss :zzz, and formatting the parsed value gives the same text
  // back, milliseconds included.
  ASSERT_TRUE(ParseValueText("31.12.2020 23:59:58 :500", true, v));
  EXPECT_EQ(FormatValueText(v, true), "31.12.2020 23:59:58 :500");
  // Refused: 31 February, 29 February in a non-leap year, month 13, hour 24, a date with no time,
  // empty text and letters in a digit place.
  for (const char* bad : {"31.02.2020 00:00:00 :000", "29.02.2021 00:00:00 :000", "01.13.2020 00:00:00 :000",
                          "01.01.2020 24:00:00 :000", "01.01.2020", "", "aa.01.2020 00:00:00 :000"})
    EXPECT_FALSE(ParseValueText(bad, true, v)) << bad;
  EXPECT_TRUE(ParseValueText("29.02.2024 00:00:00 :000", true, v));
}

TEST(ValueDialog, OkFillsTheSharedValuesOrRefusesTheText) {
  TValueState values;
  double v = 3;
  // An empty message is stored as "Empty"; with both flags false the kind is Const and the format
  // Float.
  EXPECT_TRUE(ConfirmValueDialog({"2.5", false, false, ""}, values, v));
  EXPECT_EQ(v, 2.5);
  EXPECT_EQ(values.InsertKind, "Const");
  EXPECT_EQ(values.InsertValueText, "2.5");
  EXPECT_EQ(values.InsertFormat, "Float");
  EXPECT_EQ(values.InsertMessage, "Empty");

  EXPECT_TRUE(ConfirmValueDialog({"31.12.2020 23:59:58 :500", true, true, "Введите шаг"}, values, v));
  EXPECT_EQ(values.InsertKind, "Var");
  EXPECT_EQ(values.InsertFormat, "DateTime");
  EXPECT_EQ(values.InsertMessage, "Введите шаг");
  // For a DateTime value the shared text is the number FloatToStr gives, not the date text that
  // was typed.
  EXPECT_EQ(values.InsertValueText, FloatToStr(v));
  EXPECT_EQ(FormatValueText(v, true), "31.12.2020 23:59:58 :500");

  // A refused text keeps the value and the kind; the message and format are reset first.
  const double before = v;
  EXPECT_FALSE(ConfirmValueDialog({"31.02.2020 00:00:00 :000", false, false, "x"}, values, v));
  EXPECT_EQ(v, before);
  EXPECT_EQ(values.InsertKind, "Var");
  EXPECT_EQ(values.InsertFormat, "Float");
  EXPECT_EQ(values.InsertMessage, "Empty");
}

TEST(ValueText, Numbers) {
  double v = 0;
  EXPECT_TRUE(ParseValueText(" 2.5 ", false, v));
  EXPECT_EQ(v, 2.5);
  // Exponents are read, but a decimal comma and empty text are refused.
  EXPECT_TRUE(ParseValueText("-1E-5", false, v));
  EXPECT_FALSE(ParseValueText("2,5", false, v));
  EXPECT_FALSE(ParseValueText("", false, v));
}

}  // namespace
}  // namespace tarvo::testing
