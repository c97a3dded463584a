#pragma once

#include <string_view>

#include "kvrcore_global.h"

namespace tarvo {

// The order in which the system lists names (folders, macros, modules, KVRs): by the
// text with ASCII and Cyrillic letters folded to lower case, Ё/ё right after Е/е as in
// the Russian alphabet, any other character by its code point (digits before letters).
// Names that differ only in letter case are ordered by their UTF-8 bytes (upper case
// first), so the order is total and a sort gives the same result on every run. Bytes
// that are not well-formed UTF-8 are taken one by one. True when a sorts before b.
KVRCORE_EXPORT bool NameLess(std::string_view a, std::string_view b);

}  // namespace tarvo
