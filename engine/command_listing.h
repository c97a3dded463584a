#pragma once

#include <string>
#include <vector>

#include "engine/command_table.h"
#include "engine/kvrengine_global.h"

namespace tarvo {

// One command of the table as help texts show it.
struct TCommandListingEntry {
  std::string Name;
  std::vector<std::string> ArgNames;  // in argument order, optional ones in [ ]; empty for none
};

// Every command of the table in registration order, with its argument names.
// Help output (kvrbatch --commands, the HTML manual) is derived from this alone.
KVRENGINE_EXPORT std::vector<TCommandListingEntry> CommandListing(const TMDFunctionList& table);

// The entry as a macro line with its argument names as placeholders:
// "IMove(from index,to index)", "IClone()".
KVRENGINE_EXPORT std::string CommandListingLine(const TCommandListingEntry& entry);

}  // namespace tarvo
