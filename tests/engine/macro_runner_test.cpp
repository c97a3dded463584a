/*
 * Tests IRunMacro and IRunIfTrue through the EngineTest fixture. Macros are written into the
 * fixture's Macro folder and run by their backslash path. Each test checks which commands took
 * effect, which boxes FakeHost recorded, and the macro and recording state left afterwards. A
 * failing macro line stops the run and shows one box built like RunnerBox, naming the macro path,
 * the 1-based line number and the line text, and nested macros add a box per level. RunIfTrue
 * rebinds IEditKVR so that each call lowers the first y of KVR 0, which gives the loop a condition
 * that ends.
 */
#include "engine/message_table.h"
#include "engine_fixture.h"

namespace tarvo::testing {
namespace {

using Strings = std::vector<std::string>;

std::string RunnerBox(const std::string& path, int line, const std::string& command) {
  return "Ошибка выполнения макроса: " + path + "\r\nОшибка в строке № " + std::to_string(line) +
         "\r\nОшибка выполнения функции: " + command + "\r\n\r\nРабота макроса остановлена !";
}

class MacroRunner : public EngineTest {
 protected:
  // Prefixes the name with \Macro\, the form a macro path takes inside the engine.
  int32_t RunMacro(const std::string& name) { return Run("IRunMacro", {"\\Macro\\" + name}); }
};

TEST_F(MacroRunner, SkipsBlanksAndCommentsAndStopsAtExit) {
  MakeList({"A"}, {0});
  // The empty line, the blanks-only line and the line starting with ';' are skipped, and the
  // blank-padded lower-case exit ends the run. So A is cloned once, and the last IClone never
  // runs.
  app.WriteMacro("m.mrs", {"IClone()", "", "   ", "; IClone()", "  exit  ", "IClone()"}, "Описание");
  EXPECT_EQ(RunMacro("m.mrs"), 0);
  EXPECT_EQ(Names(), (Strings{"A", "A"}));
  EXPECT_TRUE(host.shown.empty());
}

TEST_F(MacroRunner, FailingLineStopsTheMacroWithTheRunnerBox) {
  app.WriteMacro("m.mrs", {"ICreateKVR(a,)", "; note", "ISelectKVR(7)", "ICreateKVR(b,)"});
  State().Recording.On = true;
  EXPECT_EQ(RunMacro("m.mrs"), -1);
  EXPECT_EQ(Names(), Strings{"a"});
  ASSERT_EQ(host.shown.size(), 1u);  // the dispatcher's message is suppressed inside
  EXPECT_EQ(host.shown[0].text, RunnerBox("\\Macro\\m.mrs", 3, "ISelectKVR(7)"));
  EXPECT_EQ(host.shown[0].caption, kApplicationTitle);
  EXPECT_EQ(host.shown[0].icon, IHostServices::Icon::Information);
  // StopFlag stays set after the failure, while Running and SuppressErrors are cleared again.
  EXPECT_TRUE(State().Macro.StopFlag);
  // Only the macro's own line is recorded, and the states are back.
  EXPECT_EQ(State().Recording.Lines, Strings{"IRunMacro(\\Macro\\m.mrs)"});
  EXPECT_TRUE(State().Recording.On);
  EXPECT_FALSE(State().Macro.Running);
  EXPECT_FALSE(State().Macro.SuppressErrors);
}

TEST_F(MacroRunner, BoxShowsTheLineAsWritten) {
  app.WriteMacro("m.mrs", {"IClone", "ISelectKVR( 9 ,x)"});
  EXPECT_EQ(RunMacro("m.mrs"), -1);
  EXPECT_EQ(host.Messages(), Strings{RunnerBox("\\Macro\\m.mrs", 1, "(IClone)")});
  host.shown.clear();
  app.WriteMacro("n.mrs", {"ISelectKVR( 9 ,x)"});
  EXPECT_EQ(RunMacro("n.mrs"), -1);
  // The box repeats the line with its blanks as written, not as parsed.
  EXPECT_EQ(host.Messages(), Strings{RunnerBox("\\Macro\\n.mrs", 1, "ISelectKVR( 9 ,x)")});
}

TEST_F(MacroRunner, MarkerIsFoundInAnyCaseButNotWithABlank) {
  app.Write("Macro/lower.mrs", "text\r\n<--- begin macro --->\r\nICreateKVR(x,)\r\n");
  EXPECT_EQ(RunMacro("lower.mrs"), 0);
  EXPECT_EQ(Names(), Strings{"x"});

  // With a trailing blank the marker is not found. The run fails without creating "y", and only
  // the dispatcher's message appears, with no runner box.
  app.Write("Macro/blank.mrs", "<--- Begin Macro ---> \r\nICreateKVR(y,)\r\n");
  EXPECT_EQ(RunMacro("blank.mrs"), -1);
  EXPECT_EQ(Names(), Strings{"x"});
  EXPECT_EQ(host.Messages(), Strings{"Ошибка выполнения функции: IRunMacro(\\Macro\\blank.mrs)"});
}

TEST_F(MacroRunner, ReadsLfAndWindows1251Files) {
  // "Имя" in Windows-1251, lines ended by a lone LF.
  app.Write("Macro/cp.mrs", "<--- Begin Macro --->\nICreateKVR(\xC8\xEC\xFF,)\nISelectKVR( 0)\n");
  EXPECT_EQ(RunMacro("cp.mrs"), 0);
  EXPECT_EQ(Names(), Strings{"Имя"});
  // The leading blank in the argument is dropped, so KVR 0 gets marked.
  EXPECT_TRUE(List().IsMarked(0));
}

TEST_F(MacroRunner, MacroPathIgnoresLetterCase) {
  app.WriteMacro("Sub/Run.mrs", {"ICreateKVR(z,)"});
  // The folder names and the file name are matched without regard to letter case.
  EXPECT_EQ(Run("IRunMacro", {"\\macro\\sub\\RUN.mrs"}), 0);
  EXPECT_EQ(Names(), Strings{"z"});
}

// Started as the macro menu does (errors suppressed): the runner clears the
// suppression before the file error reaches the dispatcher, which reports it.
TEST_F(MacroRunner, MissingFileIsReportedByTheDispatcherAndStatesAreRestored) {
  State().Recording.On = true;
  State().Macro.SuppressErrors = true;
  EXPECT_EQ(RunMacro("gone.mrs"), -1);
  EXPECT_EQ(host.Messages(), Strings{"Ошибка выполнения функции: IRunMacro(\\Macro\\gone.mrs)"});
  EXPECT_TRUE(State().Recording.On);
  EXPECT_FALSE(State().Macro.Running);
  EXPECT_FALSE(State().Macro.SuppressErrors);
  EXPECT_EQ(State().Macro.Depth, 0);
  // Nothing is recorded for the failed run.
  EXPECT_TRUE(State().Recording.Lines.empty());
}

TEST_F(MacroRunner, NestedFailureShowsBothBoxes) {
  app.WriteMacro("outer.mrs", {"ICreateKVR(o,)", "IRunMacro(\\Macro\\inner.mrs)", "ICreateKVR(never,)"});
  app.WriteMacro("inner.mrs", {"ICreateKVR(i,)", "IMove(0,5)"});
  EXPECT_EQ(RunMacro("outer.mrs"), -1);
  EXPECT_EQ(Names(), (Strings{"i", "o"}));
  EXPECT_EQ(host.Messages(), (Strings{RunnerBox("\\Macro\\inner.mrs", 2, "IMove(0,5)"),
                                      RunnerBox("\\Macro\\outer.mrs", 2, "IRunMacro(\\Macro\\inner.mrs)")}));
}

TEST_F(MacroRunner, AfterANestedMacroReturnsErrorsAreNoLongerSuppressed) {
  app.WriteMacro("outer.mrs", {"IRunMacro(\\Macro\\inner.mrs)", "ISelectKVR(3)"});
  app.WriteMacro("inner.mrs", {"ICreateKVR(i,)"});
  EXPECT_EQ(RunMacro("outer.mrs"), -1);
  EXPECT_EQ(host.Messages(), (Strings{"Ошибка выполнения функции: ISelectKVR(3)",
                                      RunnerBox("\\Macro\\outer.mrs", 2, "ISelectKVR(3)")}));
}

TEST_F(MacroRunner, SelfRecursionStopsAtTheNestingLimitWithOneMessage) {
  app.WriteMacro("self.mrs", {"ICreateKVR(level,)", "IRunMacro(\\Macro\\self.mrs)"});
  State().Recording.On = true;
  // Each level creates one KVR before calling itself again, so 64 KVRs means 64 levels ran. There
  // is then one limit message naming the path and 64, and only one runner box rather than one per
  // level.
  EXPECT_EQ(RunMacro("self.mrs"), -1);
  EXPECT_EQ(List().Count(), 64);
  const Strings messages = host.Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages[0].find("\\Macro\\self.mrs"), std::string::npos);
  EXPECT_NE(messages[0].find("64"), std::string::npos);
  EXPECT_EQ(messages[1], RunnerBox("\\Macro\\self.mrs", 2, "IRunMacro(\\Macro\\self.mrs)"));
  EXPECT_EQ(State().Macro.Depth, 0);
  EXPECT_FALSE(State().Macro.Running);
  EXPECT_TRUE(State().Recording.On);
  // The abort of the nesting is not left set for later runs.
  EXPECT_FALSE(State().Macro.NestingAborted);

  // The next run starts from a clean state.
  host.shown.clear();
  // A normal nested failure now gives its two boxes again, one for the inner level and one for the
  // outer.
  app.WriteMacro("ok.mrs", {"IRunMacro(\\Macro\\inner.mrs)"});
  app.WriteMacro("inner.mrs", {"ISelectKVR(99)"});
  EXPECT_EQ(RunMacro("ok.mrs"), -1);
  EXPECT_EQ(host.Messages().size(), 2u);
}

// IEditKVR rebound to lower the y of KVR 0's first point by one.
class RunIfTrue : public MacroRunner {
 protected:
  void SetUp() override {
    // Replaces the command's handler so the test counts calls and controls the condition through
    // KVR 0's first point.
    engine.Commands().Bind("IEditKVR", [this](const TCommandArgs&) {
      ++runs;
      List().Get(0).Point(0).y -= 1;
      return 0;
    });
  }
  int runs = 0;
};

TEST_F(RunIfTrue, RepeatsWhileTheFirstYIsPositive) {
  MakeList({"Cond"});
  List().Get(0).AddXY(0, 3);
  State().Recording.On = true;
  // The first y starts at 3 and is checked before each run: at 3, 2 and 1 it runs, giving three
  // runs, and at 0 it stops. Only the IRunIfTrue line itself is recorded.
  EXPECT_EQ(Run("IRunIfTrue", {"IEditKVR", "0"}), 0);
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(State().Recording.Lines, Strings{"IRunIfTrue(IEditKVR,0)"});
  EXPECT_FALSE(State().Recording.NestedRun);
}

TEST_F(RunIfTrue, RunsAMacroRepeatedly) {
  app.WriteMacro("lower.mrs", {"IEditKVR(0)"});
  MakeList({"Cond"});
  List().Get(0).AddXY(0, 3);
  // Each macro run calls the rebound IEditKVR once, so the count is again 3.
  EXPECT_EQ(Run("IRunIfTrue", {"IRunMacro", "\\Macro\\lower.mrs"}), 0);
  EXPECT_EQ(runs, 3);
}

TEST_F(RunIfTrue, EmptyListOrNoPointsRunNothing) {
  // With an empty list the command fails, but no box is shown.
  EXPECT_EQ(Run("IRunIfTrue", {"IEditKVR", "0"}), -1);
  MakeList({"NoPoints"});
  // Without points, or with a first y of 0, the condition is false: the result is 0 and the
  // command never runs.
  EXPECT_EQ(Run("IRunIfTrue", {"IEditKVR", "0"}), 0);
  List().Get(0).AddXY(0, 0);
  EXPECT_EQ(Run("IRunIfTrue", {"IEditKVR", "0"}), 0);
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(host.shown.empty());
}

// The operator's stop (StopFlag set while a repetition runs) ends the loop.
TEST_F(RunIfTrue, StopFlagRaisedDuringARepetitionEndsTheLoop) {
  engine.Commands().Bind("IRefreshKVRForm", [this](const TCommandArgs&) {
    ++runs;
    State().Macro.StopFlag = true;
    return 0;
  });
  MakeList({"Cond"});
  List().Get(0).AddXY(0, 3);
  // StopFlag raised inside the first run ends the loop after one run, with result 0 and no
  // message.
  EXPECT_EQ(Run("IRunIfTrue", {"IRefreshKVRForm", "0"}), 0);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(host.shown.empty());
}

TEST_F(RunIfTrue, FailedRepetitionEndsTheLoop) {
  MakeList({"Cond"});
  List().Get(0).AddXY(0, 3);
  // The repeated command fails on a one-KVR list. The dispatcher's message is shown, then the
  // loop's own error message, and StopFlag is left set.
  EXPECT_EQ(Run("IRunIfTrue", {"ISelectKVR", "8"}), -1);
  EXPECT_EQ(host.Messages(), (Strings{"Ошибка выполнения функции: ISelectKVR(8)",
                                      "В процессе выполнения возникла ошибка !"}));
  EXPECT_TRUE(State().Macro.StopFlag);
  EXPECT_FALSE(State().Recording.NestedRun);
}

}  // namespace
}  // namespace tarvo::testing
