/*
 * Finds columns of a buffered result by name and reads its cells as text or as integers.
 */
#include "storage/query_result.h"

#include <charconv>
#include <strings.h>

#include "storage/storage_error.h"

namespace tarvo {

size_t TQueryResult::ColumnIndex(std::string_view name) const {
  for (size_t i = 0; i < Columns.size(); ++i) {
    // Lengths are compared first, so the comparison covers whole names: id matches ID but not ids,
    // and the first match wins.
    if (Columns[i].size() == name.size() &&
        strncasecmp(Columns[i].data(), name.data(), name.size()) == 0)
      return i;
  }
  throw StorageError("Field '" + std::string(name) + "' not found");
}

const std::string& TQueryResult::Value(size_t row, std::string_view name) const {
  return Rows.at(row)[ColumnIndex(name)];
}

long long TQueryResult::IntValue(size_t row, std::string_view name) const {
  const std::string& text = Value(row, name);
  long long v = 0;
  // from_chars stops at the first non-digit and leaves 0 when nothing parses: "12abc" reads as 12
  // and "" as 0.
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}

}  // namespace tarvo
