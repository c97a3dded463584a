/*
 * Registers two engine commands that pass the working list to other modules. One runs a named
 * function of an external module; the other opens the chart module over the list.
 */
#include "core/host_services.h"
#include "engine/builtin_commands.h"
#include "engine/engine.h"
#include "engine/gx_link.h"
#include "modhost/module_host.h"

namespace tarvo::detail {

namespace {

int32_t RunExtFunction(TEngine& e, const TCommandArgs& a) {
  // a[0] is the module path and a[1] the function name, as the table below declares them; the
  // module host's result is the command's result.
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

constexpr TEngineCommand kOtherCommands[] = {
    {"IRunExtFunction", 2, "module path,function name", RunExtFunction},
    {"IRunGX", 0, "", RunGX},
};

}  // namespace

void BindOtherCommands(TEngine& engine) { RegisterEngineCommands(engine, kOtherCommands); }

}  // namespace tarvo::detail
