/*
 * Splits the shared buffer back into lines, each stored end offset starting the next line.
 */
#include "engine/log_lines.h"

namespace tarvo {

std::vector<std::string> TLogLines::Lines() const {
  std::vector<std::string> lines;
  lines.reserve(ends_.size());
  size_t begin = 0;
  for (size_t end : ends_) {
    lines.emplace_back(text_, begin, end - begin);
    begin = end;
  }
  return lines;
}

}  // namespace tarvo
