#include "engine/dynamic_macro.h"

#include <exception>

#include "core/host_services.h"
#include "engine/builtin_commands.h"
#include "engine/engine.h"

namespace tarvo {

namespace {

constexpr const char* kStoppedText = "Динамический макрос остановлен.";

// Runs the dynamic macro; returns the runner's result, or -1 after showing why the
// file could not be run at all.
int32_t RunDynamicMacro(TEngine& engine, const std::string& macroPath) {
  try {
    return engine.RunMacro(macroPath);
  } catch (const std::exception& e) {
    engine.Host().ShowMessage("Ошибка выполнения макроса: " + macroPath + "\r\n" + e.what());
    return -1;
  }
}

}  // namespace

TDynamicTick DynamicMacroTick(TEngine& engine) {
  TEngineState& state = engine.State();
  if (state.Dynamic.Stopped || state.Dynamic.Busy) return TDynamicTick::Skipped;
  // A tick that comes inside a running command (its dialog's event loop) waits for the
  // next one: the dispatcher is never re-entered under a command.
  if (state.CommandDepth > 0 || state.Macro.Running) return TDynamicTick::Skipped;
  IDynamicTimer* timer = engine.DynamicTimer();
  state.Macro.SuppressErrors = true;
  state.Dynamic.Busy = true;
  if (timer != nullptr) timer->Stop();
  const int32_t result = RunDynamicMacro(engine, state.Dynamic.Macro);
  state.Dynamic.Busy = false;
  state.Macro.SuppressErrors = false;
  if (result == 0) {
    if (timer != nullptr && !state.Dynamic.Stopped) timer->Start();
    return TDynamicTick::Ran;
  }
  engine.RunCommand("IStopDinamikMacros", {""});
  engine.Host().ShowMessage(kStoppedText);
  return TDynamicTick::Stopped;
}

namespace detail {

namespace {

int32_t StartDinamikMacros(TEngine& engine, const TCommandArgs& a) {
  TEngineState& state = engine.State();
  state.Dynamic.Macro = a[0];
  if (IDynamicTimer* timer = engine.DynamicTimer()) timer->Start();
  state.Dynamic.Stopped = false;
  return 0;
}

// Arguments are ignored.
int32_t StopDinamikMacros(TEngine& engine, const TCommandArgs&) {
  TEngineState& state = engine.State();
  if (IDynamicTimer* timer = engine.DynamicTimer()) timer->Stop();
  state.Dynamic.Stopped = true;
  state.Dynamic.Macro.clear();
  engine.Host().RefreshList();
  return 0;
}

constexpr TEngineCommand kDynamicMacroCommands[] = {
    {"IStartDinamikMacros", 1, "macro path", StartDinamikMacros},
    {"IStopDinamikMacros", 0, "", StopDinamikMacros},
};

}  // namespace

void BindDynamicMacroCommands(TEngine& engine) { RegisterEngineCommands(engine, kDynamicMacroCommands); }

}  // namespace detail
}  // namespace tarvo
