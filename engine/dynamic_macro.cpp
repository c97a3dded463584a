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
  if (state.DynamicStopped || state.DynamicBusy) return TDynamicTick::Skipped;
  // A tick that comes inside a running command (its dialog's event loop) waits for the
  // next one: the dispatcher is never re-entered under a command.
  if (state.CommandDepth > 0 || state.MacroRunning) return TDynamicTick::Skipped;
  IDynamicTimer* timer = engine.DynamicTimer();
  state.SuppressErrors = true;
  state.DynamicBusy = true;
  if (timer != nullptr) timer->Stop();
  const int32_t result = RunDynamicMacro(engine, state.DynamicMacro);
  state.DynamicBusy = false;
  state.SuppressErrors = false;
  if (result == 0) {
    if (timer != nullptr && !state.DynamicStopped) timer->Start();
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
  state.DynamicMacro = Arg(a, 0, "IStartDinamikMacros");
  if (IDynamicTimer* timer = engine.DynamicTimer()) timer->Start();
  state.DynamicStopped = false;
  return 0;
}

// Arguments are ignored.
int32_t StopDinamikMacros(TEngine& engine, const TCommandArgs&) {
  TEngineState& state = engine.State();
  if (IDynamicTimer* timer = engine.DynamicTimer()) timer->Stop();
  state.DynamicStopped = true;
  state.DynamicMacro.clear();
  engine.Host().RefreshList();
  return 0;
}

}  // namespace

void BindDynamicMacroCommands(TEngine& engine) {
  using Handler = int32_t (*)(TEngine&, const TCommandArgs&);
  const std::pair<const char*, Handler> commands[] = {
      {"IStartDinamikMacros", StartDinamikMacros},
      {"IStopDinamikMacros", StopDinamikMacros},
  };
  for (const auto& [name, handler] : commands)
    engine.Commands().Bind(name, [&engine, handler](const TCommandArgs& a) { return handler(engine, a); });
}

}  // namespace detail
}  // namespace tarvo
