#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "storage/kvrstorage_global.h"

namespace tarvo {

// A buffered result set: column names and rows of text values. A NULL value reads as
// an empty text (the storage never distinguishes the two).
class KVRSTORAGE_EXPORT TQueryResult {
 public:
  std::vector<std::string> Columns;
  std::vector<std::vector<std::string>> Rows;

  size_t RowCount() const { return Rows.size(); }
  bool Empty() const { return Rows.empty(); }
  // Index of the column named name (case-insensitive, as the server's column names
  // are); throws StorageError when the result has no such column.
  size_t ColumnIndex(std::string_view name) const;
  // The value of column name in row row; throws StorageError for an unknown column.
  const std::string& Value(size_t row, std::string_view name) const;
  // The value as an integer (0 for an empty or non-numeric text).
  long long IntValue(size_t row, std::string_view name) const;
};

}  // namespace tarvo
