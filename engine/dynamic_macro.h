#pragma once

#include "engine/kvrengine_global.h"

namespace tarvo {

class TEngine;

// The one-second timer of the dynamic macro, which the front end provides (the GUI a
// Qt timer). Start (re)arms it so that the next tick comes one period from now; Stop
// disarms it, and no tick is delivered after Stop returns.
class IDynamicTimer {
 public:
  virtual ~IDynamicTimer() = default;
  virtual void Start() = 0;
  virtual void Stop() = 0;
};

// What one tick of the dynamic-macro timer did.
enum class TDynamicTick {
  Skipped,  // stopped, a run still in progress, or a command running: the timer goes on
  Ran,      // the macro ran to its end; the timer runs again
  Stopped,  // the run failed: the dynamic macro was stopped with "Динамический макрос остановлен."
};

// One tick: runs the dynamic macro through the macro runner directly (not shown, not
// logged, not recorded, no list refresh), with errors suppressed and the timer off
// during the run. On success the timer is started again unless the macro stopped the
// dynamic macro itself; on a failing line, and also when the file cannot be read or
// has no marker line (the reason is shown first), IStopDinamikMacros runs through the
// dispatcher and "Динамический макрос остановлен." is shown.
KVRENGINE_EXPORT TDynamicTick DynamicMacroTick(TEngine& engine);

}  // namespace tarvo
