#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/variant.h"
#include "storage/kvrstorage_global.h"

namespace tarvo {

// Splits a statement text at the semicolons that lie outside quoted texts ('...',
// "...", `...`, with backslash escapes and doubled quotes). Blank statements are
// dropped; the semicolons are not part of the pieces.
KVRSTORAGE_EXPORT std::vector<std::string_view> SplitSqlStatements(std::string_view text);

// Appends the shortest text that reads back to the same double ("0.1", "1e+300").
void AppendDouble(std::string& out, double v);

// An attribute value in the text form the storage keeps: numbers exact and shortest,
// texts unchanged, Empty and Null as an empty text, dates and Booleans as the system
// writes them.
KVRSTORAGE_EXPORT std::string StoredValueText(const TVariant& value);

}  // namespace tarvo
