#include "core/host_services.h"
#include "engine/builtin_commands.h"
#include "engine/engine.h"
#include "engine/gx_link.h"
#include "modhost/module_host.h"

namespace tarvo::detail {

namespace {

int32_t RunExtFunction(TEngine& e, const TCommandArgs& a) {
  return e.Modules().RunExtFunction(e.List(), a[0], a[1]);
}

// The chart module's failures never reach the caller.
int32_t RunGX(TEngine& e, const TCommandArgs&) {
  try {
    e.GX().RunGX(e.List());
  } catch (...) {
  }
  return 0;
}

// The dynamic-macro state; the timer that reads it belongs to the GUI.
int32_t StartDynamicMacro(TEngine& e, const TCommandArgs& a) {
  TEngineState& state = e.State();
  state.Dynamic.Macro = a[0];
  state.Dynamic.Stopped = false;
  return 0;
}

int32_t StopDynamicMacro(TEngine& e, const TCommandArgs&) {
  TEngineState& state = e.State();
  state.Dynamic.Stopped = true;
  state.Dynamic.Macro.clear();
  e.Host().RefreshList();
  return 0;
}

constexpr TEngineCommand kOtherCommands[] = {
    {"IRunExtFunction", 2, "module path,function name", RunExtFunction},
    {"IRunGX", 0, "", RunGX},
    {"IStartDinamikMacros", 1, "macro path", StartDynamicMacro},
    {"IStopDinamikMacros", 0, "", StopDynamicMacro},
};

}  // namespace

void BindOtherCommands(TEngine& engine) { RegisterEngineCommands(engine, kOtherCommands); }

}  // namespace tarvo::detail
