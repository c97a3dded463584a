#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tarvo {

// Rows of texts printed in aligned columns (widths in characters of UTF-8 text).
// Columns listed as right-aligned (numbers) are padded on the left.
class TTextTable {
 public:
  explicit TTextTable(std::vector<std::string> header, std::vector<bool> rightAligned = {});
  void AddRow(std::vector<std::string> cells);
  bool Empty() const { return rows_.size() <= 1; }
  // Prints the header (unless withHeader is false) and the rows, each line prefixed by
  // indent; trailing blanks cut.
  void Print(std::ostream& out, const std::string& indent = "", bool withHeader = true) const;

 private:
  std::vector<std::vector<std::string>> rows_;  // the header first
  std::vector<bool> right_;
};

}  // namespace tarvo
