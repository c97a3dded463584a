/*
 * Tests of the conversions between numbers and text. FloatToStr prints up to 15 significant
 * digits, rounding half away from zero. It uses fixed form for magnitudes from 1E-4 up to below
 * 1E15 after rounding and E form otherwise, without a plus sign or leading zeros in the exponent,
 * and INF or NAN for non-finite values. FloatToStrF rounds the decimal value to a set number of
 * decimals, while FloatToStrExact and FloatToCharsExact give the shortest text that reads back
 * exactly. The parsers accept only finite numbers in a strict decimal form and throw ConvertError
 * on anything else; the Try variants return false instead.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "core/errors.h"
#include "core/number_text.h"

namespace tarvo {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(NumberText, FloatToStrGeneralForm) {
  struct Case { double v; const char* text; };
  // Negative zero prints without a sign, and 0.1+0.2 shows as 0.3 because only 15 significant
  // digits are kept.
  const Case cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {100, "100"},
      {-1.5, "-1.5"},
      {12345.678, "12345.678"},
      {999999999999999, "999999999999999"},
      {1e15, "1E15"},
      {123456789012345678.0, "1.23456789012346E17"},
      {999999999999999.9, "1E15"},  // rounding to 15 digits reaches the next power
      {0.0001, "0.0001"},
      {0.00015, "0.00015"},
      {1e-5, "1E-5"},
      {1.5e20, "1.5E20"},
      {-2.5e-7, "-2.5E-7"},
      {-1e15, "-1E15"},
      {-999999999999999.9, "-1E15"},
      {-0.0001, "-0.0001"},
      {9.9999999999999991e-05, "0.0001"},  // rounding decides fixed or exponent form
      {-1e-5, "-1E-5"},
      {100000000000000.5, "100000000000001"},  // a tie on the 16th digit rounds away from zero
      {123456789012344.5, "123456789012345"},
      {-12345678901234.25, "-12345678901234.3"},
      {5e-324, "4.94065645841247E-324"},
      {kInf, "INF"},
      {-kInf, "-INF"},
      {std::nan(""), "NAN"},
  };
  for (const Case& c : cases) EXPECT_EQ(FloatToStr(c.v), c.text) << c.v;
  // FloatToStrG takes the digit count. As a double, 0.1f is 0.100000001490116…, yet 7 digits print
  // 0.1.
  EXPECT_EQ(FloatToStrG(0.1f, 7), "0.1");
  // 0.125 rounded to 2 digits is a tie and rounds up to 0.13, and 2.5 to 1 digit gives 3, so ties
  // go away from zero.
  EXPECT_EQ(FloatToStrG(0.125, 2), "0.13");
  EXPECT_EQ(FloatToStrG(2.5, 1), "3");
}

// Values with few decimal digits, as logs hold them, print as those digits: n / 10^d
// gives n's digits with the point d places from the right, trailing zeros dropped.
TEST(NumberText, FloatToStrOfShortDecimalsIsTheirDigits) {
  // A fixed seed makes a failing value reproducible.
  std::mt19937_64 random(12345);
  std::uniform_int_distribution<long long> numbers(1, 999999999999LL);
  for (int i = 0; i < 20000; ++i) {
    const long long n = numbers(random);
    // d cycles through 0 to 6, so values carry up to six decimals.
    const int d = i % 7;
    std::string text = std::to_string(n);
    if (d > 0) {
      // The text is padded with zeros so that a digit stays before the point: n=5 with d=3 becomes
      // "0005" and then "0.005".
      if (static_cast<int>(text.size()) <= d) text.insert(0, static_cast<size_t>(d + 1) - text.size(), '0');
      text.insert(text.size() - static_cast<size_t>(d), ".");
      while (text.back() == '0') text.pop_back();
      // A whole value such as 12/10^1 becomes "1.2"; if only zeros followed the point, the point
      // goes as well.
      if (text.back() == '.') text.pop_back();
    }
    const double v = static_cast<double>(n) / std::pow(10.0, d);  // both exact: one rounding
    // n has at most 12 digits, within the 15 significant digits printed, so the text must match
    // exactly.
    EXPECT_EQ(FloatToStr(v), text) << n << " / 10^" << d;
    EXPECT_EQ(FloatToStr(-v), "-" + text) << n << " / 10^" << d;
  }
}

TEST(NumberText, FloatToStrFRoundsHalfAwayOnDecimalDigits) {
  struct Case { double v; int decimals; const char* text; };
  // Rounding works on the decimal value the double stands for, not on its binary expansion, and
  // 9.995 carries into a new digit to give 10.00.
  const Case cases[] = {
      {2.675, 2, "2.68"},   // binary 2.67499999... but decimal 2.675
      {1.005, 2, "1.01"},
      {-1.005, 2, "-1.01"},
      {9.995, 2, "10.00"},
      {123.456, 2, "123.46"},
      {0.5, 0, "1"},
      {-0.5, 0, "-1"},
      {0.0005, 3, "0.001"},
      {0.004, 2, "0.00"},
      {-0.004, 2, "0.00"},  // no negative zero
      {0, 2, "0.00"},
      {1e20, 2, "100000000000000000000.00"},
      {kInf, 2, "INF"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FloatToStrF(c.v, c.decimals), c.text) << c.v << " with " << c.decimals;
}

TEST(NumberText, FloatToStrExactRoundTrips) {
  // Values that need 16 or 17 digits, the smallest subnormal and the largest double must all come
  // back bit for bit.
  for (double v : {0.1, 1.0 / 3, 5e-324, 1.7976931348623157e308, -123.456e-10, 0.0}) {
    const std::string s = FloatToStrExact(v);
    EXPECT_EQ(StrToFloat(s), v) << s;
  }
}

// Found by fuzzing: the largest doubles were written as text that did not read back.
TEST(NumberText, EveryFiniteValueReadsBackFromItsWrittenForm) {
  constexpr double kMax = std::numeric_limits<double>::max();
  for (double v : {kMax, -kMax, std::nextafter(kMax, 0.0), 1e308, 5e-324, 0.1}) {
    double back = 0;
    ASSERT_TRUE(TryStrToFloat(FloatToStr(v), back)) << FloatToStr(v);
    // FloatToStr keeps only 15 digits, so its text must parse but may differ in the last places;
    // only the exact form has to match bit for bit.
    EXPECT_NEAR(back / v, 1.0, 1e-14) << FloatToStr(v);
    EXPECT_EQ(StrToFloat(FloatToStrExact(v)), v) << FloatToStrExact(v);
  }
  // The 15-digit text of the largest double reads back as the largest double, while a value one
  // unit higher in the last printed digit is rejected.
  EXPECT_EQ(StrToFloat("-1.79769313486232E308"), -kMax);
  double v;
  EXPECT_FALSE(TryStrToFloat("1.79769313486233E308", v));
}

// The buffer form writes exactly what std::to_chars writes (its own fast path for short
// decimals included): decimals of every length and magnitude, and arbitrary bit patterns.
TEST(NumberText, FloatToCharsExactIsTheShortestRoundTripText) {
  std::mt19937_64 random(15);
  const auto check = [](double v) {
    char expected[64], actual[64];
    // The reference text comes from std::to_chars in its shortest form, and the two must match
    // byte for byte.
    const std::string want(expected, std::to_chars(expected, expected + sizeof expected, v).ptr);
    ASSERT_EQ(std::string(actual, FloatToCharsExact(actual, v)), want) << want;
  };
  for (double v : {1.0, 100.0, 1200.0, 1e5, 123456.0, 1e14, 999999999999999.0, 1e15, 0.5, 0.001, 0.0001, 0.00123,
                   1e-8, 1.5e-7, 50.1234, -999.25, -0.125, 0.1, 0.30000000000000004, 1670.875, 9007199254740993.0})
    check(v);
  for (int i = 0; i < 200000; ++i) {
    const int decimals = static_cast<int>(random() % 10);
    // Magnitudes run from about 1e-4 to 1e11 with zero to nine decimals and a random sign, rounded
    // to that many decimals so that they are short decimal values.
    const double scale = std::pow(10.0, static_cast<int>(random() % 16) - 4);
    const double v = std::round(static_cast<double>(random() % 100000000) / 1e4 * scale * std::pow(10.0, decimals)) /
                     std::pow(10.0, decimals) * (random() % 2 ? 1 : -1);
    check(v);
    double bits;
    // Random 64-bit patterns read as doubles reach every exponent and subnormals as well;
    // infinities and NaNs are skipped.
    const uint64_t raw = random();
    std::memcpy(&bits, &raw, sizeof bits);
    if (std::isfinite(bits)) check(bits);
  }
}

TEST(NumberText, StrToFloatAcceptsOnlyTheStrictForm) {
  struct Case { const char* text; double v; };
  // Spaces and tabs around the number are allowed, as are a leading + and a bare leading or
  // trailing point, and an exponent that underflows gives 0.
  const Case good[] = {{"1.5", 1.5},   {"-2", -2},       {"+3", 3},      {".5", 0.5},
                       {"5.", 5},      {"1e3", 1000},    {"1.5E-2", 0.015}, {"1e-400", 0},
                       {" 1", 1},      {"2.5 ", 2.5},    {"\t-4\t ", -4}};
  for (const Case& c : good) EXPECT_EQ(StrToFloat(c.text), c.v) << c.text;

  // Only finite values: a number the system reads must be one every file can hold.
  for (const char* bad : {"", " ", "1,5", "1.2.3", "e5", "1e", "1e+", "abc", "0x10", "0x1p3", "--1",
                          ".", "+", "-", "1e999", "-1e999", "infinity", "INF", "-inf", "NAN", "nan",
                          "1 2", "- 1"}) {
    double v;
    // Every rejected text fails in both forms: the Try call returns false and the throwing call
    // raises ConvertError.
    EXPECT_FALSE(TryStrToFloat(bad, v)) << "'" << bad << "'";
    EXPECT_THROW(StrToFloat(bad), ConvertError) << "'" << bad << "'";
  }
  // The error message quotes the rejected text as it was given.
  try {
    StrToFloat("1,5");
  } catch (const ConvertError& e) {
    EXPECT_STREQ(e.what(), "'1,5' is not a valid floating point value");
  }
}

TEST(NumberText, StrToIntAcceptsOnlyDecimalIntegersInRange) {
  struct Case { const char* text; int32_t v; };
  for (const Case& c : {Case{"0", 0}, Case{"-5", -5}, Case{"+7", 7}, Case{"2147483647", INT32_MAX},
                        Case{"-2147483648", INT32_MIN}})
    EXPECT_EQ(StrToInt(c.text), c.v) << c.text;
  // Unlike StrToFloat, StrToInt rejects surrounding spaces and decimals, and a value one past
  // INT32_MAX is rejected rather than wrapped.
  for (const char* bad : {"", " 1", "1 ", "1.0", "2147483648", "1a", "-", "+-1", "++1"}) {
    int32_t v;
    EXPECT_FALSE(TryStrToInt(bad, v)) << "'" << bad << "'";
    EXPECT_THROW(StrToInt(bad), ConvertError) << "'" << bad << "'";
  }
  // The 64-bit parser accepts its most negative value.
  EXPECT_EQ(StrToInt64("-9223372036854775808"), INT64_MIN);
  EXPECT_EQ(IntToStr(-42), "-42");
}

}  // namespace
}  // namespace tarvo
