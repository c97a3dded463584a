/*
 * Drives TEngine::RunCommand through the EngineTest fixture to pin down the dispatcher. It covers
 * the fixed table of 42 command names with its binding and registration rules, and argument-count
 * checks made before a handler runs. It also checks the failure path (a shown message, the stop
 * flag, LastError and -1), recording of command lines, wrapping by a pending IRunIfTrue, list
 * refreshes, and the indented debug log for nested macros. Standalone tests cover the message
 * table, CommandLineText and two engines in one process.
 */
#include <regex>

#include "core/errors.h"
#include "engine/command_listing.h"
#include "engine/message_table.h"
#include "engine_fixture.h"

namespace tarvo::testing {
namespace {

using Strings = std::vector<std::string>;

// Debug lines with their durations replaced by N.
Strings DebugLinesWithoutTimes(const TEngineState& state) {
  // Durations differ from run to run, so they are replaced by N to let whole lines compare
  // exactly.
  static const std::regex kMs(" - [0-9]+ ms$");
  Strings out;
  for (const auto& line : state.Debug.Lines.Lines()) out.push_back(std::regex_replace(line, kMs, " - N ms"));
  return out;
}

class Dispatcher : public EngineTest {};

TEST_F(Dispatcher, CommandTableHoldsTheFortyTwoNamesInOrder) {
  const TMDFunctionList& table = engine.Commands();
  ASSERT_EQ(table.Count(), 42);
  EXPECT_EQ(table.Get(0).Name, "ICreateKVR");
  EXPECT_EQ(table.Get(15).Name, "IRunMacro");
  EXPECT_EQ(table.Get(32).Name, "IDeleteSTKVR");
  EXPECT_EQ(table.Get(41).Name, "IInsertDate");
  // Bind succeeds only for a name already in the table, and Run then returns the bound handler's
  // value.
  EXPECT_TRUE(engine.Commands().Bind("ISaveSTKVR", [](const TCommandArgs&) { return 7; }));
  EXPECT_FALSE(engine.Commands().Bind("INoSuchCommand", [](const TCommandArgs&) { return 0; }));
  EXPECT_EQ(Run("ISaveSTKVR", {"\\g\\"}), 7);
}

TEST_F(Dispatcher, WiringMistakesFailLoudly) {
  TMDFunctionList& table = engine.Commands();
  const TCommandHandler nop = [](const TCommandArgs&) { return 0; };
  // Register accepts only names from the table that are not bound by the engine itself, and only
  // with a handler. Add accepts only new names.
  EXPECT_THROW(table.Register({"INoSuchCommand", 0, {}, nop}), CommandTableError);
  EXPECT_THROW(table.Register({"IClone", 0, {}, nop}), CommandTableError);  // the engine's own
  EXPECT_THROW(table.Add({"IClone", 0, {}, nop}), CommandTableError);
  EXPECT_THROW(table.Register({"ISaveSTKVR", 1, {"group path"}, {}}), CommandTableError);
  // Add appends a new command, taking the count from 42 to 43, and the command can then be run.
  table.Add({"ILaterLayerCommand", 1, {"path"}, [](const TCommandArgs& a) { return a[0] == "x" ? 3 : 0; }});
  EXPECT_EQ(table.Count(), 43);
  EXPECT_EQ(Run("ILaterLayerCommand", {"x"}), 3);
  EXPECT_THROW(table.Add({"ILaterLayerCommand", 0, {}, nop}), CommandTableError);
}

// The dispatcher refuses a line with fewer arguments than the command needs, before
// its handler runs: a failure like any other.
TEST_F(Dispatcher, TooFewArgumentsFailBeforeTheHandlerRuns) {
  int calls = 0;
  // The comma expression counts the call and returns 0; calls staying 0 proves the handler never
  // ran.
  engine.Commands().Bind("IEditKVR", [&calls](const TCommandArgs&) { return ++calls, 0; });
  struct Case {
    std::string name;
    TCommandArgs args;
  };
  // Each case passes fewer arguments than its command needs.
  for (const Case& c : std::vector<Case>{{"IEditKVR", {}},
                                         {"ICreateKVR", {"a"}},
                                         {"IInsertValue", {"Const", "1", "Float"}},
                                         {"IRunIfTrue", {}}}) {
    host.shown.clear();
    EXPECT_EQ(Run(c.name, c.args), -1) << c.name;
    ASSERT_EQ(host.shown.size(), 1u) << c.name;
    // The shown text is the error prefix followed by the command line as CommandLineText builds
    // it.
    EXPECT_EQ(host.shown[0].text, "Ошибка выполнения функции: " + CommandLineText(c.name, c.args));
    EXPECT_NE(State().LastError.find("не хватает аргументов"), std::string::npos) << State().LastError;
  }
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(List().Count(), 0);
  // IInsertMessage's text is optional, so a call with no arguments succeeds.
  EXPECT_EQ(Run("IInsertMessage"), 0);  // its text may be empty
}

TEST_F(Dispatcher, ListingNamesTheArgumentsInTableOrder) {
  std::vector<std::string> lines;
  // Optional arguments are listed in square brackets, and the order follows the table.
  for (const TCommandListingEntry& e : CommandListing(engine.Commands())) lines.push_back(CommandListingLine(e));
  ASSERT_EQ(lines.size(), 42u);
  EXPECT_EQ(lines[0], "ICreateKVR(name,comment)");
  EXPECT_EQ(lines[1], "IDeleteKVR()");
  EXPECT_EQ(lines[22], "IInsertMessage([text])");
  EXPECT_EQ(lines[24], "IRunIfTrue(command name,[argument])");
  EXPECT_EQ(lines[31], "IInsertValue(kind,value,format,message)");
  EXPECT_EQ(lines[35], "ISaveSTKVR()");  // registered by the storage layer
}

TEST_F(Dispatcher, RecordsLinesOfSucceededAndNonZeroCommandsButNotOfFailedOnes) {
  // The {0} marks "A", at index 0.
  MakeList({"A"}, {0});
  engine.Commands().Bind("IEditKVR", [](const TCommandArgs&) { return 5; });
  State().Recording.On = true;
  EXPECT_EQ(Run("IClone"), 0);
  // Arguments are joined with commas without quoting, so "a,b" is recorded as INameKVR(0,a,b).
  EXPECT_EQ(Run("INameKVR", {"0", "a,b"}), 0);
  // A non-zero result other than -1 is still recorded, but the failed ISelectKVR is not; its line
  // goes to the host's status text.
  EXPECT_EQ(Run("IEditKVR", {"0"}), 5);
  EXPECT_EQ(Run("ISelectKVR", {"x"}), -1);
  EXPECT_EQ(State().Recording.Lines, (Strings{"IClone()", "INameKVR(0,a,b)", "IEditKVR(0)"}));
  EXPECT_EQ(host.statusText, "ISelectKVR(x)");
}

TEST_F(Dispatcher, NestedRunIsNotRecorded) {
  State().Recording.On = true;
  // With NestedRun set, nothing is recorded even though recording is on.
  State().Recording.NestedRun = true;
  EXPECT_EQ(Run("ISelectAllKVR"), 0);
  EXPECT_TRUE(State().Recording.Lines.empty());
}

TEST_F(Dispatcher, FailureShowsMessageSetsStopFlagAndReturnsMinusOne) {
  struct Case {
    std::string name;
    TCommandArgs args;
    std::string line;
  };
  MakeList({"A"});
  // Each case fails differently but takes the same failure path.
  const std::vector<Case> cases = {
      {"iclone", {}, "iclone()"},                        // names are case-sensitive
      {"INoSuch", {"1"}, "INoSuch(1)"},                  // not in the table
      {"IDeleteSTKVR", {"\\a"}, "IDeleteSTKVR(\\a)"},    // registered, nothing bound
      {"ISelectKVR", {"5"}, "ISelectKVR(5)"},            // index outside the list
      {"ISelectKVR", {"1x"}, "ISelectKVR(1x)"},          // not a number
  };
  for (const Case& c : cases) {
    host.shown.clear();
    // The flag is cleared first so that each case proves it sets it.
    State().Macro.StopFlag = false;
    EXPECT_EQ(Run(c.name, c.args), -1) << c.line;
    EXPECT_EQ(host.Messages(), Strings{"Ошибка выполнения функции: " + c.line}) << c.line;
    EXPECT_TRUE(State().Macro.StopFlag) << c.line;
    // LastError starts with the command line followed by ": ".
    EXPECT_EQ(State().LastError.rfind(c.line + ": ", 0), 0u) << State().LastError;
  }
}

TEST_F(Dispatcher, FewerArgumentsThanTheCommandReadsFailCleanly) {
  MakeList({"A", "B"});
  // Each case fails with exactly one message and the list stays A, B, so no command leaves a
  // partial change.
  const std::vector<std::pair<std::string, TCommandArgs>> cases = {
      {"ICreateKVR", {"name"}}, {"ISelectKVR", {}},       {"IMove", {"0"}},
      {"INameKVR", {"0"}},      {"ISaveToFile", {"0"}},   {"IRunMacro", {}},
      {"IInsertConst", {}},     {"IInsertValue", {"Const", "1", "Float"}},
      {"IRunIfTrue", {}},       {"IRunExtFunction", {"\\Modules\\pairops.dll"}},
  };
  for (const auto& [name, args] : cases) {
    host.shown.clear();
    EXPECT_EQ(Run(name, args), -1) << name;
    EXPECT_EQ(host.Messages().size(), 1u) << name;
  }
  EXPECT_EQ(Names(), (Strings{"A", "B"}));
}

TEST_F(Dispatcher, SuppressedFailureShowsNothingAndLeavesStopFlag) {
  // With SuppressErrors set, -1 is still returned, but no message is shown and the stop flag is
  // left as it is.
  State().Macro.SuppressErrors = true;
  EXPECT_EQ(Run("INoSuch"), -1);
  EXPECT_TRUE(host.shown.empty());
  EXPECT_FALSE(State().Macro.StopFlag);
}

TEST_F(Dispatcher, PendingRunIfTrueWrapsTheNextCommandOnce) {
  State().Recording.On = true;
  // The pending flag wraps only the next command as IRunIfTrue(name,argument); that form is what
  // gets recorded, and the flag is cleared afterwards.
  State().Macro.RunIfTruePending = true;
  // The list is empty, so IRunIfTrue returns -1 without running the macro.
  EXPECT_EQ(Run("IRunMacro", {"\\Macro\\m.mrs"}), -1);
  EXPECT_FALSE(State().Macro.RunIfTruePending);
  EXPECT_EQ(State().Recording.Lines, Strings{"IRunIfTrue(IRunMacro,\\Macro\\m.mrs)"});
  EXPECT_TRUE(host.shown.empty());
}

TEST_F(Dispatcher, ListIsRefreshedAfterEachCommandButNotInsideMacros) {
  app.WriteMacro("m.mrs", {"ICreateKVR(a,b)", "IClone()", "ISelectAllKVR()"});
  EXPECT_EQ(Run("ICreateKVR", {"x", ""}), 0);
  // Each top-level command refreshes the list once. A macro run counts as one refresh however many
  // lines it has, and starting a dynamic macro does not refresh.
  EXPECT_EQ(host.refreshCount, 1);
  EXPECT_EQ(Run("IRunMacro", {"\\Macro\\m.mrs"}), 0);
  EXPECT_EQ(host.refreshCount, 2);
  EXPECT_EQ(Run("IStartDinamikMacros", {"\\Macro\\m.mrs"}), 0);
  EXPECT_EQ(host.refreshCount, 2);
}

TEST_F(Dispatcher, DebugLogNestsMacroLines) {
  app.WriteMacro("outer.mrs", {"IRunMacro(\\Macro\\m.mrs)", "ISelectAllKVR()"});
  app.WriteMacro("m.mrs", {"IClone()"});
  // Each macro level indents its lines by two spaces, and the indent returns to empty when the
  // outer macro ends.
  State().Debug.On = true;
  EXPECT_EQ(Run("IRunMacro", {"\\Macro\\outer.mrs"}), 0);
  EXPECT_EQ(DebugLinesWithoutTimes(State()), (Strings{
                                                 "BEGIN MACRO (\\Macro\\outer.mrs)",
                                                 "  BEGIN MACRO (\\Macro\\m.mrs)",
                                                 "    IClone() - N ms",
                                                 "  END MACRO (\\Macro\\m.mrs) - N ms",
                                                 "  ISelectAllKVR() - N ms",
                                                 "END MACRO (\\Macro\\outer.mrs) - N ms",
                                             }));
  EXPECT_EQ(State().Debug.Indent, "");
}

TEST_F(Dispatcher, FailedMacroRunIsLoggedAsErrorAndKeepsTheDeeperIndent) {
  State().Debug.On = true;
  // The failed run logs BEGIN and then an ERROR line without an END, so the next command is logged
  // with the deeper indent.
  EXPECT_EQ(Run("IRunMacro", {"\\Macro\\missing.mrs"}), -1);
  EXPECT_EQ(Run("IClone"), 0);
  EXPECT_EQ(DebugLinesWithoutTimes(State()), (Strings{
                                                 "BEGIN MACRO (\\Macro\\missing.mrs)",
                                                 "IRunMacro(\\Macro\\missing.mrs) - ERROR",
                                                 "  IClone() - N ms",
                                             }));
}

TEST_F(Dispatcher, WithoutDebugLogNothingIsLogged) {
  app.WriteMacro("m.mrs", {"IClone()"});
  EXPECT_EQ(Run("IRunMacro", {"\\Macro\\m.mrs"}), 0);
  EXPECT_EQ(Run("INoSuch"), -1);
  EXPECT_TRUE(State().Debug.Lines.Empty());
  EXPECT_TRUE(State().Debug.Indent.empty());
}

TEST_F(Dispatcher, HandlerResultIsReturnedUnchanged) {
  // Two arguments plus 40 gives 42, returned exactly as the handler gave it.
  engine.Commands().Bind("IEditKVR", [](const TCommandArgs& a) { return static_cast<int32_t>(a.size()) + 40; });
  EXPECT_EQ(Run("IEditKVR", {"1", "2"}), 42);
  EXPECT_TRUE(host.shown.empty());
}

TEST(EngineMessageTable, HoldsTheTextsTheRunnerAndReporterUse) {
  // The table holds 23 texts, read by index.
  EXPECT_EQ(kMessageTable.size(), 23u);
  EXPECT_EQ(kMessageTable[1], "Выйти из программы ?");
  EXPECT_EQ(kMessageTable[17], "Встретилось \"пустое\" KVR !");
  EXPECT_EQ(kMessageTable[22], "Работа макроса остановлена !");
}

TEST(CommandLineText, JoinsArgumentsWithoutQuoting) {
  EXPECT_EQ(CommandLineText("IMove", {"3", "0"}), "IMove(3,0)");
  EXPECT_EQ(CommandLineText("IClone", {}), "IClone()");
  // A single empty argument prints the same as no arguments.
  EXPECT_EQ(CommandLineText("IInsertDate", {""}), "IInsertDate()");
}

// Each engine keeps its own list and recording state, so a command run on first leaves second
// untouched.
TEST(EngineIndependence, TwoEnginesInOneProcessShareNoState) {
  TempAppFolder a, b;
  FakeHost hostA, hostB;
  TEngine first(a.Path(), hostA), second(b.Path(), hostB);
  first.State().Recording.On = true;
  EXPECT_EQ(first.RunCommand("ICreateKVR", {"x", ""}), 0);
  EXPECT_EQ(first.List().Count(), 1);
  EXPECT_EQ(second.List().Count(), 0);
  EXPECT_TRUE(second.State().Recording.Lines.empty());
}

}  // namespace
}  // namespace tarvo::testing
