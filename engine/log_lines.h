#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/kvrengine_global.h"

namespace tarvo {

// Lines of text kept in one growing buffer: adding a line costs no allocation of its
// own, which keeps the per-command debug log cheap.
class KVRENGINE_EXPORT TLogLines {
 public:
  // Appends one line made of the parts, in order.
  template <typename... Parts>
  void Add(const Parts&... parts) {
    (text_.append(std::string_view(parts)), ...);
    ends_.push_back(text_.size());
  }

  std::vector<std::string> Lines() const;
  size_t Count() const { return ends_.size(); }
  bool Empty() const { return ends_.empty(); }
  void Clear() {
    text_.clear();
    ends_.clear();
  }

 private:
  std::string text_;
  std::vector<size_t> ends_;
};

}  // namespace tarvo
