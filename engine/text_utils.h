#pragma once

#include <string>
#include <string_view>

#include "engine/kvrengine_global.h"

namespace tarvo {

// True iff a file named fileName can be created in tempFolder (it is created and
// removed again; a file of that name already there counts as true and is kept).
KVRENGINE_EXPORT bool CanCreateInFolder(const std::string& tempFolder, const std::string& fileName);

// A menu caption without its first "&" and without leading and trailing blanks.
KVRENGINE_EXPORT std::string PlainMenuCaption(std::string_view caption);

// The system's temporary folder with a trailing separator.
KVRENGINE_EXPORT std::string SystemTempFolder();

}  // namespace tarvo
