// The text pieces of the LAS format: numbers and header lines.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <random>

#include "modules/las/las_text.h"

namespace tarvo::las {
namespace {

// ParseNumber must produce the very bits that std::from_chars gives, compared with memcmp so -0
// and +0 differ. The loop checks 300000 random values with 0 to 11 decimals. The format is fixed
// notation when i % 3 is not zero (two of every three values) and exponent notation otherwise. The
// sign is negative for even i.
TEST(LasText, ParseNumberReadsLikeFromChars) {
  std::mt19937_64 random(15);
  char text[64];
  for (int i = 0; i < 300000; ++i) {
    const int decimals = static_cast<int>(random() % 12);
    // The numerator is below 1e16 and is divided by a power of ten from 10^0 to 10^19, giving both
    // large and tiny values.
    const double v = static_cast<double>(random() % 10000000000000000ull) / std::pow(10.0, random() % 20);
    const int n = std::snprintf(text, sizeof text, i % 3 ? "%.*f" : "%.*e", decimals, i % 2 ? v : -v);
    double expected = 0, actual = 0;
    std::from_chars(text, text + n, expected);
    ASSERT_TRUE(ParseNumber(std::string_view(text, static_cast<size_t>(n)), actual)) << text;
    ASSERT_EQ(std::memcmp(&actual, &expected, sizeof actual), 0) << text;
  }
  struct Case {
    const char* text;
    double v;
  };
  // Accepted forms: a leading plus, a missing integer or fraction part, negative zero kept
  // negative, an upper-case exponent, and 19 digits rounded like the same double literal.
  for (const Case& c : {Case{"+1.5", 1.5}, Case{".5", 0.5}, Case{"5.", 5}, Case{"-0", -0.0}, Case{"1E3", 1000},
                        Case{"+.25", 0.25}, Case{"1234567890123456789", 1234567890123456789.0}}) {
    double v = 0;
    EXPECT_TRUE(ParseNumber(c.text, v)) << c.text;
    EXPECT_EQ(v, c.v) << c.text;
  }
  // Refused: empty text, a lone sign or dot, nan and inf, an exponent that overflows, hex, spaces
  // at either end, a comma as decimal mark, doubled signs and an exponent without digits.
  for (const char* bad : {"", "+", "-", ".", "nan", "inf", "-inf", "1e999", "0x10", "1 ", " 1", "1,5", "+-1", "1e", "--1"}) {
    double v = 0;
    EXPECT_FALSE(ParseNumber(bad, v)) << bad;
  }
}

// The mnemonic may have spaces before the dot, the unit may itself contain dots ("dB.mW"), and
// both the value and the description may contain colons (the TIME line). A line without a colon
// gives an empty description.
TEST(LasText, SplitHeaderLine) {
  struct Case {
    const char* line;
    const char* mnemonic;
    const char* unit;
    const char* value;
    const char* description;
  };
  const Case cases[] = {
      {" STRT.M        1670.000000:", "STRT", "M", "1670.000000", ""},
      {"DEPT .F    :DEPTH (BOREHOLE) {F10.1}", "DEPT", "F", "", "DEPTH (BOREHOLE) {F10.1}"},
      {"F1_S11_REF_AMP  .dB.mW   : Frequency 1", "F1_S11_REF_AMP", "dB.mW", "", "Frequency 1"},
      {" TIME.  13:45:00 : start: logging", "TIME", "", "13:45:00", "start: logging"},
      {" NULL.           -999.2500", "NULL", "", "-999.2500", ""},
      {" DEPT.метр   : глубина", "DEPT", "метр", "", "глубина"},
  };
  for (const Case& c : cases) {
    std::string mnemonic, unit, value, description;
    ASSERT_TRUE(SplitHeaderLine(c.line, mnemonic, unit, value, description)) << c.line;
    EXPECT_EQ(mnemonic, c.mnemonic) << c.line;
    EXPECT_EQ(unit, c.unit) << c.line;
    EXPECT_EQ(value, c.value) << c.line;
    EXPECT_EQ(description, c.description) << c.line;
  }
  std::string a, b, c, d;
  // Refused: a line with no dot, a line whose only dot comes after the colon, and an empty
  // mnemonic.
  for (const char* bad : {"no dot here : x", "TIMC : 12.3", " .M 5 : no mnemonic"})
    EXPECT_FALSE(SplitHeaderLine(bad, a, b, c, d)) << bad;
}

// CommentWithUnit and SplitComment undo each other on these cases. A unit is appended in brackets
// after a space, stands alone as "[M]" when the description is empty, and adds nothing when empty.
TEST(LasText, UnitTravelsInTheComment) {
  struct Case {
    const char* description;
    const char* unit;
    const char* comment;
  };
  for (const Case& c : {Case{"BIT SIZE", "MM", "BIT SIZE [MM]"}, Case{"", "M", "[M]"}, Case{"NULL VALUE", "", "NULL VALUE"}}) {
    EXPECT_EQ(CommentWithUnit(c.description, c.unit), c.comment);
    std::string description, unit;
    SplitComment(c.comment, description, unit);
    EXPECT_EQ(description, c.description);
    EXPECT_EQ(unit, c.unit);
  }
}

}  // namespace
}  // namespace tarvo::las
