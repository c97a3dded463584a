#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/command_table.h"
#include "engine/kvrengine_global.h"

namespace tarvo {

// The line that separates a macro's description from its body (letter case ignored,
// no blanks around it).
inline constexpr std::string_view kMacroMarker = "<--- Begin Macro --->";

// One command line of a macro file or of a command line option.
struct TParsedCommand {
  std::string Name;
  std::string ArgumentText;  // between "(" and the last character, as written
  TCommandArgs Args;
};

// Removes leading and trailing blanks and control characters.
KVRENGINE_EXPORT std::string_view TrimLine(std::string_view line);

// Splits an argument text at ",": leading blanks of an argument are dropped, empty
// arguments are dropped, a comma between quotes (' or ") does not split and the quotes
// stay, and a text ending with "," gets one empty argument at the end.
KVRENGINE_EXPORT TCommandArgs SplitArguments(std::string_view text);

// Parses Name(arguments) after trimming; a line without "(" gives an empty name.
// IInsertMessage takes its argument text whole, as one argument (none when empty).
KVRENGINE_EXPORT TParsedCommand ParseCommandLine(std::string_view line);

KVRENGINE_EXPORT bool IsMacroMarker(std::string_view line);

// The lines of a macro file before its marker (the description shown as hint); all
// lines when there is no marker. Throws FileError when the file cannot be read.
KVRENGINE_EXPORT std::vector<std::string> ReadMacroDescription(const std::string& file);

}  // namespace tarvo
