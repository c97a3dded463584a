#pragma once

#include <string>
#include <vector>

#include "engine/log_lines.h"

namespace tarvo {

// The state the dispatcher, the macro runner, recording and the windows share. One per
// running program (held by TEngine); touched only on the main thread.
struct TEngineState {
  bool DebugLog = false;          // log every command with its duration
  bool MacroRunning = false;      // no list refresh per command; IInsertValue asks
  bool SuppressErrors = false;    // the dispatcher shows no message for a failure
  bool Recording = false;         // the dispatcher appends each line to RecordedLines
  bool NestedRun = false;         // set by IRunIfTrue around its inner runs: not recorded
  bool RunIfTruePending = false;  // the next command is wrapped into IRunIfTrue
  bool StopFlag = false;
  int CommandDepth = 0;           // dispatched commands in progress, nested ones included
  // The reason of the last failure the dispatcher caught ("line: error text"), for
  // logs; the user sees the dispatcher's fixed message.
  std::string LastError;

  TLogLines DebugLines;
  std::string DebugIndent;
  std::vector<std::string> RecordedLines;

  // Program-wide state of the windows and the dynamic-macro timer.
  bool RestrictedMode = true;
  bool DynamicPick = false;
  bool DynamicBusy = false;
  bool DynamicStopped = false;
  bool MenuBusy = false;
  bool MacrosChanged = false;
  int CurrentIndex = -1;
  std::string DynamicMacro;

  // Macro runs currently active (nesting depth), and whether a run refused for going
  // too deep is unwinding (the runners in between stay quiet).
  int MacroDepth = 0;
  bool NestingAborted = false;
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
