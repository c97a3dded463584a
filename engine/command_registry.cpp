/*
 * Holds the fixed list of command names and the helpers that turn data-described engine commands
 * into table entries. RegisterCommandTable reserves the names first; RegisterEngineCommands then
 * fills those reserved slots, splitting each comma list of argument names with SplitArgNames.
 */
#include <array>
#include <string_view>

#include "engine/builtin_commands.h"
#include "engine/engine.h"

namespace tarvo::detail {

namespace {
// The command table in registration order; macro files and recorded lines use these
// names, and the layers register their entries by name.
constexpr std::array<std::string_view, 42> kCommandNames = {
    "ICreateKVR",        "IDeleteKVR",          "ISelectKVR",       "IDeselectKVR",
    "ISelectAllKVR",     "IDeselectAllKVR",     "IInvertSelection", "ISaveToFile",
    "ILoadFromFile",     "IMoveToFirst",        "IMoveToLast",      "IMove",
    "IInsertConst",      "IClone",              "IRunExtFunction",  "IRunMacro",
    "INameKVR",          "ICommentKVR",         "IRefreshKVRForm",  "IRefreshAllKVRForm",
    "IDeleteCurrentKVR", "IInsertUserConst",    "IInsertMessage",   "IRunGX",
    "IRunIfTrue",        "INameXKVR",           "IDimXKVR",         "ICommentXKVR",
    "INameYKVR",         "IDimYKVR",            "ICommentYKVR",     "IInsertValue",
    "IDeleteSTKVR",      "IDeleteSTGroup",      "ILoadSTKVR",       "ISaveSTKVR",
    "ISaveSTKVRToDir",   "IMakeSTGroup",        "IEditKVR",         "IStartDinamikMacros",
    "IStopDinamikMacros", "IInsertDate",
};
}  // namespace

void RegisterCommandTable(TMDFunctionList& table) {
  // Reserve throws on a repeated name, so the table's order is exactly this array's order.
  for (std::string_view name : kCommandNames) table.Reserve(std::string(name));
}

TCommandArgs SplitArgNames(std::string_view names) {
  TCommandArgs out;
  // An empty text yields no names; a trailing comma adds none ("a," gives {"a"}), while an inner
  // empty field is kept ("a,,b" gives three names).
  while (!names.empty()) {
    const size_t comma = names.find(',');
    out.emplace_back(names.substr(0, comma));
    if (comma == std::string_view::npos) break;
    names.remove_prefix(comma + 1);
  }
  return out;
}

void RegisterEngineCommands(TEngine& engine, std::span<const TEngineCommand> commands) {
  for (const TEngineCommand& c : commands) {
    auto handler = c.Handler;
    // The engine is captured by reference and must outlive the entry; Register throws when the
    // name is not reserved or already filled.
    engine.Commands().Register({c.Name, c.MinArgs, SplitArgNames(c.ArgNames),
                                [&engine, handler](const TCommandArgs& a) { return handler(engine, a); }});
  }
}

}  // namespace tarvo::detail
