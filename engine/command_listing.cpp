#include "engine/command_listing.h"

namespace tarvo {

std::vector<TCommandListingEntry> CommandListing(const TMDFunctionList& table) {
  std::vector<TCommandListingEntry> entries;
  entries.reserve(static_cast<size_t>(table.Count()));
  for (int i = 0; i < table.Count(); ++i) entries.push_back({table.Get(i).Name, {}});
  return entries;
}

std::string CommandListingLine(const TCommandListingEntry& entry) {
  return CommandLineText(entry.Name, entry.ArgNames);
}

}  // namespace tarvo
