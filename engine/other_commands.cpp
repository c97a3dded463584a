#include "core/host_services.h"
#include "engine/builtin_commands.h"
#include "engine/engine.h"
#include "engine/gx_link.h"
#include "modhost/module_host.h"

namespace tarvo::detail {

void BindOtherCommands(TEngine& engine) {
  TMDFunctionList& table = engine.Commands();

  // Both arguments are checked before any module is touched.
  table.Bind("IRunExtFunction", [&engine](const TCommandArgs& a) {
    const std::string& modulePath = Arg(a, 0, "IRunExtFunction");
    const std::string& functionName = Arg(a, 1, "IRunExtFunction");
    return engine.Modules().RunExtFunction(engine.List(), modulePath, functionName);
  });

  // The chart module's failures never reach the caller.
  table.Bind("IRunGX", [&engine](const TCommandArgs&) {
    try {
      engine.GX().RunGX(engine.List());
    } catch (...) {
    }
    return 0;
  });

  // The dynamic-macro state; the timer that reads it belongs to the GUI.
  table.Bind("IStartDinamikMacros", [&engine](const TCommandArgs& a) {
    TEngineState& state = engine.State();
    state.DynamicMacro = Arg(a, 0, "IStartDinamikMacros");
    state.DynamicStopped = false;
    return 0;
  });
  table.Bind("IStopDinamikMacros", [&engine](const TCommandArgs&) {
    TEngineState& state = engine.State();
    state.DynamicStopped = true;
    state.DynamicMacro.clear();
    engine.Host().RefreshList();
    return 0;
  });
}

}  // namespace tarvo::detail
