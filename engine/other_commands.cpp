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

  // Editor windows exist only in the GUI, which binds these again.
  const TCommandHandler nothingToDo = [](const TCommandArgs&) { return 0; };
  table.Bind("IRefreshKVRForm", nothingToDo);
  table.Bind("IRefreshAllKVRForm", nothingToDo);
  table.Bind("IEditKVR", nothingToDo);
}

}  // namespace tarvo::detail
