/*
 * Tests the batch front end without starting the program. ParseBatchOptions turns an argument list
 * into TBatchOptions: flags, a queue of data files, and steps kept in command-line order.
 * ResolveBatchPaths then makes those paths absolute against a given folder. TConsoleHost answers
 * the dialogs a run would show without asking anyone. It hands out prepared paths in turn, picks
 * answers from the default or the yes flag, and writes each exchange as a line to the stream it
 * was given.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "batch/batch_options.h"
#include "batch/console_host.h"

namespace tarvo {
namespace {

using Answer = IHostServices::Answer;
using Buttons = IHostServices::Buttons;
using Icon = IHostServices::Icon;

TEST(BatchOptions, KeepsStepsInOrder) {
  const TBatchOptions o = ParseBatchOptions({"--file", "a.csv", "-c", "IClone()", "\\Macro\\m.mrs",
                                             "--yes", "-c", "-x", "--no-save", "--file", "b", "run.mrs",
                                             "--app-dir", "/opt/t"});
  EXPECT_TRUE(o.Yes);
  EXPECT_TRUE(o.NoSave);
  EXPECT_EQ(o.AppDir, "/opt/t");
  EXPECT_EQ(o.Files, (std::deque<std::string>{"a.csv", "b"}));
  // There are four steps: the two "-c" texts and the two bare paths, in the order they were given.
  // The word after "-c" is taken as the command even when it looks like an option, as "-x" does
  // here.
  ASSERT_EQ(o.Steps.size(), 4u);
  EXPECT_FALSE(o.Steps[0].IsMacro);
  EXPECT_EQ(o.Steps[0].Text, "IClone()");
  EXPECT_TRUE(o.Steps[1].IsMacro);
  EXPECT_EQ(o.Steps[2].Text, "-x");
  EXPECT_EQ(o.Steps[3].Text, "run.mrs");
}

TEST(BatchOptions, BadUsage) {
  // Each case throws UsageError: an option missing its value, an unknown option, or an empty word.
  // The streamed label stands in for an empty first word, which would otherwise print nothing.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--app-dir"}, {"-c"}, {"--file"}, {"--bogus"}, {"-m", "x"}, {""}})
    EXPECT_THROW(ParseBatchOptions(args), UsageError) << (args[0].empty() ? "<empty>" : args[0]);
  EXPECT_TRUE(ParseBatchOptions({"--help"}).Help);
}

TEST(BatchOptions, PathsBecomeAbsoluteExceptApplicationMacroPaths) {
  TBatchOptions o = ParseBatchOptions({"--app-dir", "app", "--file", "in/a.csv", "--file", "/abs/b",
                                       "m/x.mrs", "\\Macro\\y.mrs"});
  // With base "/home/op", "app" becomes "/home/op/app" and "in/a.csv" becomes "/home/op/in/a.csv".
  // "/abs/b" is already absolute and stays as it is. A path that begins with a backslash names a
  // file under the application folder, so it is left untouched.
  ResolveBatchPaths(o, "/home/op");
  EXPECT_EQ(o.AppDir, "/home/op/app");
  EXPECT_EQ(o.Files, (std::deque<std::string>{"/home/op/in/a.csv", "/abs/b"}));
  EXPECT_EQ(o.Steps[0].Text, "/home/op/m/x.mrs");
  EXPECT_EQ(o.Steps[1].Text, "\\Macro\\y.mrs");
}

TEST(BatchConsoleHost, FileDialogsTakeTheAnswersInOrderThenCancel) {
  std::ostringstream err;
  // The prepared answers go to file and folder dialogs alike, one per dialog, in order. Once they
  // run out, the dialog returns false, leaves path as it was, and reports the cancel on err.
  TConsoleHost host("/app/kvrbatch", {"/d/a.csv", "/d/out"}, false, err);
  std::string path;
  IHostServices::FileDialog open, save;
  open.caption = "Открыть";
  save.caption = "Сохранить";
  EXPECT_TRUE(host.ChooseOpenFile(open, path));
  EXPECT_EQ(path, "/d/a.csv");
  EXPECT_TRUE(host.ChooseFolder("Папка", path));
  EXPECT_EQ(path, "/d/out");
  path = "unchanged";
  EXPECT_FALSE(host.ChooseSaveFile(save, path));
  EXPECT_EQ(path, "unchanged");
  EXPECT_NE(err.str().find("cancelled"), std::string::npos);
}

TEST(BatchConsoleHost, QuestionsTakeTheDefaultOrYes) {
  std::ostringstream err;
  TConsoleHost cautious("/app/kvrbatch", {}, false, err);
  TConsoleHost yes("/app/kvrbatch", {}, true, err);
  // Without the yes flag the caller's default comes back. With it, the affirmative button of the
  // set wins even over a No or Cancel default: Yes for YesNo and Ok for OkCancel. Each question is
  // logged with its answer in brackets.
  EXPECT_EQ(cautious.Ask("Заменить ?", "", Icon::Question, Buttons::YesNo, Answer::No), Answer::No);
  EXPECT_EQ(yes.Ask("Заменить ?", "", Icon::Question, Buttons::YesNo, Answer::No), Answer::Yes);
  EXPECT_EQ(yes.Ask("Продолжить ?", "", Icon::Question, Buttons::OkCancel, Answer::Cancel), Answer::Ok);
  EXPECT_EQ(err.str(), "Заменить ? [No]\nЗаменить ? [Yes]\nПродолжить ? [OK]\n");
}

TEST(BatchConsoleHost, InputTakesTheProposedValueAndMessagesGoOutAsLines) {
  std::ostringstream err;
  TConsoleHost host("/app/kvrbatch", {}, false, err);
  std::string value = "2.5";
  // InputText returns true and keeps the proposed value. ShowMessage writes "caption: text" and
  // turns the CRLF into a plain newline.
  EXPECT_TRUE(host.InputText("Ввод значения", "Введите шаг", value));
  EXPECT_EQ(value, "2.5");
  host.ShowMessage("строка 1\r\nстрока 2", "Заголовок", Icon::Information);
  EXPECT_EQ(err.str(), "Ввод значения: Введите шаг [taken: 2.5]\nЗаголовок: строка 1\nстрока 2\n");
  EXPECT_EQ(host.ProgramPath(), "/app/kvrbatch");
}

}  // namespace
}  // namespace tarvo
