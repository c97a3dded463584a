#include <gtest/gtest.h>

#include "core/date_time.h"
#include "core/errors.h"
#include "core/variant.h"

namespace tarvo {
namespace {

TEST(TVariant, ToTextFollowsTheSystemFormats) {
  // EncodeDate gives a whole-day serial number; adding EncodeTime's day fraction gives a date with
  // a time of day.
  const double day = EncodeDate(2024, 3, 5);
  struct Case { TVariant v; const char* text; };
  // The currency cases imply four decimal places with trailing zeros dropped: 12345 reads as
  // 1.2345 and -15000 as -1.5. DateTime(0.75) is three quarters of a day, so 0.75 * 24 = 18 gives
  // 18:00:00; a zero date part shows the time alone.
  const Case cases[] = {
      {TVariant(), ""},
      {TVariant::Null(), ""},
      {TVariant::Int8(-5), "-5"},
      {TVariant::UInt32(4000000000u), "4000000000"},
      {TVariant::Int64(INT64_MIN), "-9223372036854775808"},
      {TVariant::Single(0.1f), "0.1"},
      {TVariant::Double(1.0 / 3), "0.333333333333333"},
      {TVariant::Double(1e-5), "1E-5"},
      {TVariant::CurrencyScaled(12345), "1.2345"},
      {TVariant::CurrencyScaled(-15000), "-1.5"},
      {TVariant::CurrencyScaled(INT64_MAX), "922337203685477.5807"},
      {TVariant::DateTime(day), "05.03.2024"},
      {TVariant::DateTime(day + EncodeTime(7, 8, 9, 0)), "05.03.2024 7:08:09"},
      {TVariant::DateTime(0.75), "18:00:00"},
      {TVariant::DateTime(0), "0:00:00"},
      {TVariant::DateTime(1e300), "1E300"},  // outside the calendar: the number
      {TVariant::Boolean(true), "True"},
      {TVariant::Boolean(false), "False"},
      {TVariant::String("Текст"), "Текст"},
      {TVariant::WideString(u"Широкий"), "Широкий"},
  };
  // Streaming c.text names the failing case in the test output.
  for (const Case& c : cases) EXPECT_EQ(c.v.ToText(), c.text) << c.text;
}

TEST(TVariant, ToDoubleConvertsNumbersAndNumericTexts) {
  EXPECT_EQ(TVariant::Int16(-300).ToDouble(), -300);
  EXPECT_EQ(TVariant::Single(0.5f).ToDouble(), 0.5);
  EXPECT_EQ(TVariant::CurrencyScaled(25000).ToDouble(), 2.5);
  EXPECT_EQ(TVariant::DateTime(1.25).ToDouble(), 1.25);
  EXPECT_EQ(TVariant::Boolean(true).ToDouble(), 1);
  // Surrounding spaces and an exponent are accepted, so " 1.5e2 " gives 150.
  EXPECT_EQ(TVariant::String(" 1.5e2 ").ToDouble(), 150);
  EXPECT_EQ(TVariant::WideString(u"-2.25").ToDouble(), -2.25);
  // A comma is not taken as the decimal separator, so "1,5" fails like empty text and a letter.
  for (const TVariant& bad : {TVariant(), TVariant::Null(), TVariant::String("1,5"),
                              TVariant::String(""), TVariant::WideString(u"x")})
    EXPECT_THROW(bad.ToDouble(), ConvertError) << bad.ToText();
}

}  // namespace
}  // namespace tarvo
