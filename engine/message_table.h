#pragma once

// The message table lives in core, where every layer reads it; the program's titles
// are the engine's.
#include "core/message_table.h"

namespace tarvo {

// Titles of the program.
inline constexpr std::string_view kMainWindowCaption = "Tarvo KVR Laboratory 4.33";
inline constexpr std::string_view kApplicationTitle = "Tarvo KVR Laboratory 4.32";

}  // namespace tarvo
