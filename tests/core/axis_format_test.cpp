/*
 * Checks how an axis's unit and comment pick its formats, how values become display and edit
 * texts, and how cell texts are read back into values. A unit of exactly "datetime" switches to
 * date patterns. A "format=" in the comment replaces the display pattern only, with its
 * surrounding blanks dropped, while the edit pattern stays fixed so an edited value can always be
 * read back.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/axis_format.h"
#include "core/date_time.h"

namespace tarvo {
namespace {

TEST(AxisFormat, FormatsFromUnitAndComment) {
  struct Case { const char* unit; const char* comment; bool dateTime; const char* display; const char* edit; };
  // Each case gives the unit and comment of an axis, whether it must be treated as a date, and the
  // display and edit patterns expected.
  const Case cases[] = {
      {"", "", false, "%f", "%g"},
      {"m", "depth", false, "%f", "%g"},
      {"datetime", "", true, "dd.mm.yyyy hh:nn:ss", "dd.mm.yyyy hh:nn:ss :zzz"},
      {"datetime", "time of run format= hh:nn  ", true, "hh:nn", "dd.mm.yyyy hh:nn:ss :zzz"},
      {"Datetime", "", false, "%f", "%g"},  // the unit must match exactly
      {"", "format=%8.3f", false, "%8.3f", "%g"},
  };
  for (const Case& c : cases) {
    const TAxisFormat f = AxisFormatOf(c.unit, c.comment);
    EXPECT_EQ(f.DateTime, c.dateTime) << c.unit << " / " << c.comment;
    EXPECT_EQ(f.Display, c.display) << c.unit << " / " << c.comment;
    EXPECT_EQ(f.Edit, c.edit) << c.unit << " / " << c.comment;
  }
}

TEST(AxisFormat, TextsOfValues) {
  const TAxisFormat number = AxisFormatOf("", "");
  // The default display pattern shows two decimals, while the edit text keeps 15 significant
  // digits so that editing loses little.
  EXPECT_EQ(DisplayText(number, 1.0 / 3), "0.33");
  EXPECT_EQ(EditText(number, 1.0 / 3), "0.333333333333333");
  const TAxisFormat clock = AxisFormatOf("datetime", "format=hh:nn");
  // The date and the time add into one day count, whose fraction is the time of day.
  const double dt = EncodeDate(2009, 2, 28) + EncodeTime(10, 5, 7, 250);
  EXPECT_EQ(DisplayText(clock, dt), "10:05");
  EXPECT_EQ(EditText(clock, dt), "28.02.2009 10:05:07 :250");
  // Values no date can hold, and patterns that do not fit, still give a text.
  EXPECT_EQ(DisplayText(clock, 1e300), "1E300");
  // An infinite-size or NaN value still gives a plain number text under a date pattern, instead of
  // an error.
  EXPECT_EQ(DisplayText(clock, std::numeric_limits<double>::quiet_NaN()), "NAN");
  // A "%d" pattern does not fit a fractional value, so the plain number text is given.
  EXPECT_EQ(DisplayText(AxisFormatOf("", "format=%d"), 1.5), "1.5");
}

TEST(AxisFormat, ReadsCellTexts) {
  const TAxisFormat number = AxisFormatOf("", "");
  const TAxisFormat dateTime = AxisFormatOf("datetime", "");
  // A comma is read as the decimal point in numbers and as a date separator. A date text must
  // carry every part of the edit pattern, down to the milliseconds.
  struct Case { const TAxisFormat* f; const char* text; double expected; };
  const Case good[] = {
      {&number, "1,5", 1.5},
      {&number, "-2.5E3", -2500},
      {&number, " 1 ", 1},  // blanks around a number are no part of it
      {&dateTime, "28.02.2009 10:00:00 :000", EncodeDate(2009, 2, 28) + EncodeTime(10, 0, 0, 0)},
      {&dateTime, "29.02.2008 23:59:59 :999", EncodeDate(2008, 2, 29) + EncodeTime(23, 59, 59, 999)},
      {&dateTime, "01,01,2000 00:00:00 :007", EncodeDate(2000, 1, 1) + EncodeTime(0, 0, 0, 7)},
  };
  // Each good text must be read and stored in v, and the -7 placed in v beforehand shows that v
  // was written.
  for (const Case& c : good) {
    double v = -7;
    EXPECT_TRUE(ReadAxisText(*c.f, c.text, v)) << c.text;
    EXPECT_DOUBLE_EQ(v, c.expected) << c.text;
  }
  // Rejected: several points, letters, infinity, an impossible date (31 February, or 29 February
  // in a year that is not a leap year), hour 24, a missing or non-digit millisecond part, and
  // empty text.
  const Case bad[] = {
      {&number, "", 0},         {&number, "1.5.2", 0},  {&number, "abc", 0},
      {&number, "inf", 0},      {&dateTime, "31.02.2009 10:00:00 :000", 0},
      {&dateTime, "29.02.2009 10:00:00 :000", 0},      {&dateTime, "28.02.2009 24:00:00 :000", 0},
      {&dateTime, "28.02.2009 10:00:00", 0},           {&dateTime, "28.02.2009 10:00:00 :0x0", 0},
      {&dateTime, "", 0},
  };
  // A failed read must return false and leave v at its -7.
  for (const Case& c : bad) {
    double v = -7;
    EXPECT_FALSE(ReadAxisText(*c.f, c.text, v)) << c.text;
    EXPECT_EQ(v, -7) << c.text;
  }
}

}  // namespace
}  // namespace tarvo
