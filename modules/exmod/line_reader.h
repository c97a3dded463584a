#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::exmod {

// Reads a file line by line in large blocks, so memory stays bounded however long the
// file is. Lines are raw bytes without their end (CR LF, LF or a lone CR); a final
// line without an end is returned too; a leading UTF-8 byte-order mark is dropped (a
// file holding only the mark has no lines). A line longer than maxLine is cut to maxLine bytes (such a line is
// binary data, never a real record). Throws FileError when the file cannot be opened
// or read.
class LineReader {
 public:
  explicit LineReader(const std::string& path, size_t maxLine = size_t{1} << 20);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Sets line to the next line (valid until the next call); false at the end.
  bool Next(std::string_view& line);
  // The number of the line Next returned last, counted from 1 (0 before the first).
  size_t LineNumber() const { return lineNumber_; }

 private:
  bool ReadLine(std::string_view& line);
  bool Fill();

  std::FILE* file_ = nullptr;
  std::string path_;
  std::vector<char> buffer_;
  size_t begin_ = 0;
  size_t end_ = 0;
  bool eof_ = false;
  bool first_ = true;
  bool skipLF_ = false;  // the last line ended with CR at the end of a block
  size_t maxLine_;
  std::string long_;  // a line that spans blocks
  size_t lineNumber_ = 0;
};

}  // namespace tarvo::exmod
