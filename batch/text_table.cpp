/*
 * Holds a header and rows of text cells and prints them as columns aligned by UTF-8 character
 * count. The header sets the column count: the alignment flags and every added row are resized to
 * it, so Print can index widths and flags by column.
 */
#include "batch/text_table.h"

#include <algorithm>

#include "core/text_codec.h"

namespace tarvo {

TTextTable::TTextTable(std::vector<std::string> header, std::vector<bool> rightAligned)
    : right_(std::move(rightAligned)) {
  right_.resize(header.size(), false);
  rows_.push_back(std::move(header));
}

void TTextTable::AddRow(std::vector<std::string> cells) {
  cells.resize(rows_.front().size());
  rows_.push_back(std::move(cells));
}

void TTextTable::Print(std::ostream& out, const std::string& indent, bool withHeader) const {
  std::vector<size_t> widths(rows_.front().size(), 0);
  for (const auto& row : rows_)
    for (size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], Utf8Length(row[c]));
  for (size_t r = withHeader ? 0 : 1; r < rows_.size(); ++r) {
    const std::vector<std::string>& row = rows_[r];
    std::string line = indent;
    for (size_t c = 0; c < row.size(); ++c) {
      const std::string pad(widths[c] - Utf8Length(row[c]), ' ');
      if (c > 0) line += "  ";
      line += right_[c] ? pad + row[c] : row[c] + pad;
    }
    // Drops the padding of the last column; a line of blanks only becomes empty, indent included.
    line.erase(line.find_last_not_of(' ') + 1);
    out << line << '\n';
  }
}

}  // namespace tarvo
