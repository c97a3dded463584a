/*
 * Checks FormatNumber, which fills the one printf-like placeholder of a pattern with a number and
 * throws ConvertError when the pattern does not fit.
 */
#include <gtest/gtest.h>

#include "core/errors.h"
#include "core/format_pattern.h"

namespace tarvo {
namespace {

TEST(FormatPattern, FormatNumberPatterns) {
  struct Case { const char* pattern; double v; const char* text; };
  // The conventions differ from printf. %f gives two decimals by default, and %g and %e write a
  // capital E, with three exponent digits for %e. %s prints the shortest text, %d and %x need a
  // whole value, and "%%" gives one percent sign.
  const Case cases[] = {
      {"%f", 3.14159, "3.14"},  // two decimals by default
      {"%.3f", 2, "2.000"},
      {"%8.2f", -1.5, "   -1.50"},
      {"%-8.2f|", 1.5, "1.50    |"},
      {"%08.2f", -3.14159, "-0003.14"},
      {"%+.1f", 2, "+2.0"},
      {"%g", 0.1 + 0.2, "0.3"},
      {"%g", 1e20, "1E20"},
      {"%.3g", 1234.5, "1.23E3"},
      {"%e", 100, "1.00000000000000E+002"},
      {"%.3e", -0.00123, "-1.23E-003"},
      {"%d", 42, "42"},
      {"%5d", -42, "  -42"},
      {"%.4d", 7, "0007"},
      {"%x", 255, "ff"},
      {"%X", 255, "FF"},
      {"%s", 2.5, "2.5"},
      {"X=%s m", 2.5, "X=2.5 m"},
      {"%-6s|", 2.5, "2.5   |"},
      {"100%%: %.1f", 0.25, "100%: 0.3"},
      {"no placeholder", 1, "no placeholder"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatNumber(c.pattern, c.v), c.text) << c.pattern;

  // Rejected: %d with a fractional value, an unknown conversion, two placeholders, and a
  // placeholder cut short.
  for (const char* bad : {"%d", "%q", "%f %f", "%", "%5"})
    EXPECT_THROW(FormatNumber(bad, 1.5), ConvertError) << bad;
}

}  // namespace
}  // namespace tarvo
