#include "core/name_order.h"

#include <cstdint>

#include "core/text_codec.h"

namespace tarvo {

namespace {

constexpr char32_t kSmallIe = 0x0435;  // е
constexpr char32_t kSmallIo = 0x0451;  // ё

// The place of the character at the start of text in the order; removes it from text.
// Keys are code points doubled, so ё gets the odd key right after е.
uint32_t TakeOrderKey(std::string_view& text) {
  char32_t cp = 0;
  size_t length = Utf8SequenceLength(text, &cp);
  if (length == 0) {
    cp = static_cast<unsigned char>(text.front());
    length = 1;
  }
  text.remove_prefix(length);
  cp = ToLowerLetter(cp);
  if (cp == kSmallIo) return (static_cast<uint32_t>(kSmallIe) << 1) | 1;
  return static_cast<uint32_t>(cp) << 1;
}

}  // namespace

bool NameLess(std::string_view a, std::string_view b) {
  std::string_view restA = a, restB = b;
  while (!restA.empty() && !restB.empty()) {
    const uint32_t keyA = TakeOrderKey(restA), keyB = TakeOrderKey(restB);
    if (keyA != keyB) return keyA < keyB;
  }
  if (restA.empty() != restB.empty()) return restA.empty();
  return a < b;
}

}  // namespace tarvo
