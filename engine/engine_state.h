#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/log_lines.h"

namespace tarvo {

// The debug log: one line per command with its duration, written at exit.
struct TDebugLogState {
  bool On = false;     // log every command with its duration
  TLogLines Lines;
  std::string Indent;  // two blanks per macro run in progress
};

// Macro recording: the dispatcher appends each command line it ran.
struct TRecordingState {
  bool On = false;
  bool NestedRun = false;  // set by IRunIfTrue around its inner runs: not recorded
  std::vector<std::string> Lines;
};

// Macro runs and the dispatcher's failure handling.
struct TMacroRunState {
  bool Running = false;           // no list refresh per command; IInsertValue asks
  bool SuppressErrors = false;    // the dispatcher shows no message for a failure
  bool RunIfTruePending = false;  // the next command is wrapped into IRunIfTrue
  bool StopFlag = false;
  // Macro runs currently active (nesting depth), and whether a run refused for going
  // too deep is unwinding (the runners in between stay quiet).
  int Depth = 0;
  bool NestingAborted = false;
};

// The dynamic macro and its one-second timer (the timer belongs to the GUI).
struct TDynamicMacroState {
  bool Pick = false;
  bool Busy = false;
  bool Stopped = false;
  std::string Macro;
};

// Program-wide state of the windows and their menus.
struct TWindowsState {
  bool RestrictedMode = true;
  bool MenuBusy = false;
  bool MacrosChanged = false;
  int CurrentIndex = -1;
};

// The state the dispatcher, the macro runner, recording and the windows share, by
// concern. One per running program (held by TEngine); touched only on the main thread.
struct TEngineState {
  TDebugLogState Debug;
  TRecordingState Recording;
  TMacroRunState Macro;
  TDynamicMacroState Dynamic;
  TWindowsState Windows;
  int CommandDepth = 0;  // dispatched commands in progress, nested ones included
  // The reason of the last failure the dispatcher caught ("line: error text"), for
  // logs; the user sees the dispatcher's fixed message.
  std::string LastError;
};

// Sets a value for the life of the scope and restores the one it had however the
// scope ends. target must outlive the scope.
template <typename T>
class TScopedValue {
 public:
  TScopedValue(T& target, T value) : target_(target), saved_(std::exchange(target, std::move(value))) {}
  ~TScopedValue() { target_ = std::move(saved_); }
  TScopedValue(const TScopedValue&) = delete;
  TScopedValue& operator=(const TScopedValue&) = delete;

 private:
  T& target_;
  T saved_;
};

// Values the value dialogs share with their commands.
struct TValueState {
  double ConstValue = 0;
  double VarValue = 0;
  std::string InsertKind;
  std::string InsertValueText;
  std::string InsertFormat;
  std::string InsertMessage;
};

}  // namespace tarvo
