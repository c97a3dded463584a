#include "core/name_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace tarvo {
namespace {

using Names = std::vector<std::string>;

// Names in the order NameLess gives them: digits before letters, Latin before Cyrillic,
// letter case folded with upper case first among names equal but for case, Ё/ё right
// after Е/е, a shorter name before the names it starts.
const Names kOrdered = {
    "1",    "10",   "2",   "A",    "a",    "ab",   "B",   "b",   "z",  "Е",  "е",  "ел",
    "Ё",    "ё",    "ЁЖ",  "Ёж",   "ёж",   "Ж",    "ж",   "Я",   "я",
};

TEST(NameLess, OrdersTheTableStrictly) {
  for (size_t i = 0; i + 1 < kOrdered.size(); ++i) {
    EXPECT_TRUE(NameLess(kOrdered[i], kOrdered[i + 1])) << kOrdered[i] << " < " << kOrdered[i + 1];
    EXPECT_FALSE(NameLess(kOrdered[i + 1], kOrdered[i])) << kOrdered[i + 1] << " < " << kOrdered[i];
  }
  EXPECT_FALSE(NameLess("ёж", "ёж"));
  EXPECT_FALSE(NameLess("", ""));
  EXPECT_TRUE(NameLess("", "a"));
}

TEST(NameLess, SortingAnyShuffleGivesTheSameOrder) {
  std::mt19937 random(7);
  for (int run = 0; run < 20; ++run) {
    Names names = kOrdered;
    std::shuffle(names.begin(), names.end(), random);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return NameLess(a, b); });
    ASSERT_EQ(names, kOrdered);
  }
}

// Malformed UTF-8 is ordered byte by byte and still never equal to another name.
TEST(NameLess, MalformedBytesOrderDeterministically) {
  const std::string broken = "a\xFF", latin = "a\xC3\xBF";  // ÿ, the same code point
  EXPECT_NE(NameLess(broken, latin), NameLess(latin, broken));
  EXPECT_TRUE(NameLess("a\xD0", "a\xD0\x90"));  // a cut sequence before the whole one
  EXPECT_TRUE(NameLess("z", "\xFF"));
}

}  // namespace
}  // namespace tarvo
