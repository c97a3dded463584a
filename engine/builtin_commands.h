#pragma once

// Registration of the command table and the engine's own handlers (inside the
// engine library only).

#include <span>

#include "core/number_text.h"
#include "engine/command_table.h"

namespace tarvo {

class TEngine;

namespace detail {

// Reserves the 42 command names in the table's order, with no handlers.
void RegisterCommandTable(TMDFunctionList& table);

// One engine command as data: its handler receives the engine that registered it.
struct TEngineCommand {
  const char* Name;
  int MinArgs;
  const char* ArgNames;  // comma-separated, "" for none
  int32_t (*Handler)(TEngine&, const TCommandArgs&);
};
// Registers the commands, each bound to engine.
void RegisterEngineCommands(TEngine& engine, std::span<const TEngineCommand> commands);
// "a,b" -> {"a", "b"}; "" -> {}.
TCommandArgs SplitArgNames(std::string_view names);

void BindListCommands(TEngine& engine);   // create, delete, mark, move, rename, files
void BindMacroCommands(TEngine& engine);  // IRunMacro, IRunIfTrue
void BindValueCommands(TEngine& engine);  // IInsertConst, IInsertValue, ...
void BindOtherCommands(TEngine& engine);  // modules, chart and dynamic-macro state
void BindEditorCommands(TEngine& engine);  // IEditKVR, IRefreshKVRForm, IRefreshAllKVRForm
void BindDynamicMacroCommands(TEngine& engine);  // IStartDinamikMacros, IStopDinamikMacros

// An index argument: a decimal integer text addressing the working list.
inline int IndexArg(const TCommandArgs& args, size_t index) { return StrToInt(args.at(index)); }

}  // namespace detail
}  // namespace tarvo
