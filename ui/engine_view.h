#pragma once

// The engine state the windows read and set, reached through this one header so the
// windows do not depend on how the engine groups its state.

#include <string>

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
inline bool& Hints(TEngine& e) { return e.Settings().Hints; }
inline TValueState& ValueState(TEngine& e) { return e.Values(); }

}  // namespace tarvo::ui
