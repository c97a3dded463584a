/*
 * Tests the dynamic macro. IStartDinamikMacros stores the macro path and starts an IDynamicTimer,
 * and each DynamicMacroTick runs the macro once and rearms the timer, or returns Skipped or
 * Stopped. FakeTimer stands in for the timer by counting starts and tracking whether it is
 * running. The cases cover repeated ticks, the stop command, a failing line, a missing file or
 * marker, busy ticks, ticks inside a running command, and a macro that stops itself.
 */
#include "engine/dynamic_macro.h"

#include "engine_fixture.h"

namespace tarvo::testing {
namespace {

using Strings = std::vector<std::string>;

struct FakeTimer : IDynamicTimer {
  // Start both sets running and counts the start; Stop only clears running.
  void Start() override { running = true, ++starts; }
  void Stop() override { running = false; }
  bool running = false;
  int starts = 0;
};

class DynamicMacro : public EngineTest {
 protected:
  // The timer is attached before any command runs, so the start command has a timer to start.
  DynamicMacro() { engine.AttachDynamicTimer(&timer); }
  FakeTimer timer;
};

TEST_F(DynamicMacro, ExitOnlyMacroRunsEveryTickUntilStopped) {
  // The body holds only EXIT, so each run finishes at once.
  app.WriteMacro("d.mrs", {"EXIT"});
  EXPECT_EQ(Run("IStartDinamikMacros", {"\\Macro\\d.mrs"}), 0);
  EXPECT_TRUE(timer.running);
  EXPECT_EQ(State().Dynamic.Macro, "\\Macro\\d.mrs");
  const int refreshes = host.refreshCount;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(DynamicMacroTick(engine), TDynamicTick::Ran);
    EXPECT_TRUE(timer.running);  // armed again after each run
  }
  EXPECT_EQ(host.refreshCount, refreshes);  // neither the start nor a run refreshes
  // Four starts: one from the start command and one rearm after each of the three ticks.
  EXPECT_EQ(timer.starts, 4);
  EXPECT_EQ(Run("IStopDinamikMacros", {""}), 0);
  EXPECT_FALSE(timer.running);
  EXPECT_TRUE(State().Dynamic.Stopped);
  EXPECT_EQ(State().Dynamic.Macro, "");
  EXPECT_GT(host.refreshCount, refreshes);
  // Once stopped, a tick does nothing.
  EXPECT_EQ(DynamicMacroTick(engine), TDynamicTick::Skipped);
  EXPECT_TRUE(host.shown.empty());
}

TEST_F(DynamicMacro, FailingFirstLineStopsAfterOneTickWithBothMessages) {
  // Index 5 does not exist in the empty list, so the first line fails and the second never runs.
  app.WriteMacro("d.mrs", {"ISelectKVR(5)", "ICreateKVR(never,)"});
  State().Recording.On = true;
  Run("IStartDinamikMacros", {"\\Macro\\d.mrs"});
  EXPECT_EQ(DynamicMacroTick(engine), TDynamicTick::Stopped);
  const Strings messages = host.Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages[0].find("Ошибка в строке № 1"), std::string::npos);
  EXPECT_EQ(messages[1], "Динамический макрос остановлен.");
  EXPECT_FALSE(timer.running);
  EXPECT_TRUE(State().Dynamic.Stopped);
  EXPECT_FALSE(State().Dynamic.Busy);
  // SuppressErrors is restored after the run, so later commands report their failures again.
  EXPECT_FALSE(State().Macro.SuppressErrors);
  EXPECT_EQ(List().Count(), 0);
  // The run itself is not recorded; the stop goes through the dispatcher and is.
  EXPECT_EQ(State().Recording.Lines,
            (Strings{"IStartDinamikMacros(\\Macro\\d.mrs)", "IStopDinamikMacros()"}));
}

TEST_F(DynamicMacro, MissingFileOrMarkerStopsInsteadOfStayingBusy) {
  for (const char* path : {"\\Macro\\gone.mrs", "\\Macro\\nomarker.mrs"}) {
    // nomarker.mrs has a body line but no begin marker; gone.mrs is never written.
    app.Write("Macro/nomarker.mrs", "IClone()\r\n");
    host.shown.clear();
    Run("IStartDinamikMacros", {path});
    EXPECT_EQ(DynamicMacroTick(engine), TDynamicTick::Stopped) << path;
    const Strings messages = host.Messages();
    ASSERT_EQ(messages.size(), 2u) << path;
    EXPECT_NE(messages[0].find(path), std::string::npos);
    EXPECT_EQ(messages[1], "Динамический макрос остановлен.");
    EXPECT_FALSE(State().Dynamic.Busy);
    EXPECT_FALSE(State().Macro.Running);
    EXPECT_FALSE(timer.running);
    EXPECT_EQ(State().Dynamic.Macro, "");
  }
}

TEST_F(DynamicMacro, BusyTickAndMacroThatStopsItselfDoNotRearm) {
  app.WriteMacro("d.mrs", {"EXIT"});
  Run("IStartDinamikMacros", {"\\Macro\\d.mrs"});
  // While Busy is set, a tick is skipped.
  State().Dynamic.Busy = true;
  EXPECT_EQ(DynamicMacroTick(engine), TDynamicTick::Skipped);
  State().Dynamic.Busy = false;
  // Inside a running command (a dialog's loop) the tick waits, the timer still on.
  int ticks = 0;
  // A tick that arrives while a command is still running is skipped, and the timer stays on.
  engine.Commands().Bind("IRefreshKVRForm", [&](const TCommandArgs&) {
    ticks += DynamicMacroTick(engine) == TDynamicTick::Skipped;
    return 0;
  });
  Run("IRefreshKVRForm", {"0"});
  EXPECT_EQ(ticks, 1);
  EXPECT_TRUE(timer.running);

  app.WriteMacro("self.mrs", {"IStopDinamikMacros()"});
  Run("IStartDinamikMacros", {"\\Macro\\self.mrs"});
  // The macro stops the timer itself, so the tick reports Ran without rearming.
  EXPECT_EQ(DynamicMacroTick(engine), TDynamicTick::Ran);
  EXPECT_FALSE(timer.running);
  // A new start while running replaces the macro and keeps the timer on.
  Run("IStartDinamikMacros", {"\\Macro\\d.mrs"});
  Run("IStartDinamikMacros", {"\\Macro\\self.mrs"});
  // Starting again while a macro is running replaces its path.
  EXPECT_TRUE(timer.running);
  EXPECT_EQ(State().Dynamic.Macro, "\\Macro\\self.mrs");
}

}  // namespace
}  // namespace tarvo::testing
