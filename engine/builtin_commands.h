#pragma once

// Registration of the command table and the engine's own handlers (inside the
// engine library only).

#include "core/number_format.h"
#include "engine/command_table.h"

namespace tarvo {

class TEngine;

namespace detail {

// Adds the 42 command names in the table's order, with no handlers.
void RegisterCommandTable(TMDFunctionList& table);

void BindListCommands(TEngine& engine);   // create, delete, mark, move, rename, files
void BindMacroCommands(TEngine& engine);  // IRunMacro, IRunIfTrue
void BindValueCommands(TEngine& engine);  // IInsertConst, IInsertValue, ...
void BindOtherCommands(TEngine& engine);  // modules, chart and dynamic-macro state
void BindEditorCommands(TEngine& engine);  // IEditKVR, IRefreshKVRForm, IRefreshAllKVRForm

// An index argument: a decimal integer text addressing the working list.
inline int IndexArg(const TCommandArgs& args, size_t index, std::string_view command) {
  return StrToInt(Arg(args, index, command));
}

}  // namespace detail
}  // namespace tarvo
