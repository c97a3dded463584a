/*
 * Copies each table entry's name and argument names in table order, bracketing the optional ones
 * for help output.
 */
#include "engine/command_listing.h"

namespace tarvo {

std::vector<TCommandListingEntry> CommandListing(const TMDFunctionList& table) {
  std::vector<TCommandListingEntry> entries;
  entries.reserve(static_cast<size_t>(table.Count()));
  for (int i = 0; i < table.Count(); ++i) {
    const TMDFunction& entry = table.Get(i);
    std::vector<std::string> names = entry.ArgNames;
    // Names from index MinArgs on are optional: MinArgs 1 with {"a","b"} gives {"a","[b]"}.
    for (size_t a = static_cast<size_t>(entry.MinArgs); a < names.size(); ++a) names[a] = "[" + names[a] + "]";
    entries.push_back({entry.Name, std::move(names)});
  }
  return entries;
}

std::string CommandListingLine(const TCommandListingEntry& entry) {
  return CommandLineText(entry.Name, entry.ArgNames);
}

}  // namespace tarvo
