#pragma once

// The engine state the windows read and set, reached through this one header so the
// windows do not depend on how the engine groups its state.

#include <string>
#include <vector>

#include "engine/engine.h"

namespace tarvo::ui {

inline bool& MacroRunning(TEngine& e) { return e.State().Macro.Running; }
inline bool& MenuBusy(TEngine& e) { return e.State().Windows.MenuBusy; }
inline bool& SuppressErrors(TEngine& e) { return e.State().Macro.SuppressErrors; }
inline bool& StopFlag(TEngine& e) { return e.State().Macro.StopFlag; }
inline bool& Recording(TEngine& e) { return e.State().Recording.On; }
inline bool& RunIfTruePending(TEngine& e) { return e.State().Macro.RunIfTruePending; }
inline bool& MacrosChanged(TEngine& e) { return e.State().Windows.MacrosChanged; }
inline bool& RestrictedMode(TEngine& e) { return e.State().Windows.RestrictedMode; }
inline int& FocusedIndex(TEngine& e) { return e.State().Windows.CurrentIndex; }
inline const std::string& DynamicMacro(TEngine& e) { return e.State().Dynamic.Macro; }
inline bool& DynamicPick(TEngine& e) { return e.State().Dynamic.Pick; }
inline std::vector<std::string>& RecordedLines(TEngine& e) { return e.State().Recording.Lines; }
// Whether a dispatched command, a macro or a dynamic-macro run is in progress.
inline bool CommandInProgress(TEngine& e) {
  return e.State().CommandDepth > 0 || e.State().Macro.Running || e.State().Dynamic.Busy;
}
inline bool& Hints(TEngine& e) { return e.Settings().Hints; }
inline TValueState& ValueState(TEngine& e) { return e.Values(); }

}  // namespace tarvo::ui
