#pragma once

#include <string>
#include <string_view>

namespace tarvo {

class TDBConnection;

// A statement batch: text lines executed as statements separated by semicolons, one
// after another, stopping at the first error (which is raised).
class TStatementBatch {
 public:
  void Add(std::string_view line);
  // Starts a new line and returns the text to append it to (for long value lists).
  std::string& NewLine();
  // Replaces the last character of the last line with ';'.
  void TerminateStatement();
  bool Empty() const { return text_.empty(); }
  void Clear() { text_.clear(); }
  void Reserve(size_t bytes) { text_.reserve(bytes); }
  // Executes the statements and clears the batch (also when one fails).
  void Execute(TDBConnection& conn);

 private:
  std::string text_;
};

}  // namespace tarvo
