#include <array>
#include <string_view>

#include "engine/builtin_commands.h"

namespace tarvo::detail {

namespace {
// The command table in registration order; macro files and recorded lines use these
// names, and the module host and storage layers bind theirs by name.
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
  for (std::string_view name : kCommandNames) table.Add(std::string(name));
}

}  // namespace tarvo::detail
