/*
 * Checks the date-time value, a day count in which the integer part counts days from 30 December
 * 1899 and the fraction is the time of day. The tests cover calendar checks for years 1 to 9999,
 * encoding with its ConvertError on invalid parts, decoding of negative values with millisecond
 * rounding, formatting by pattern, and reading of a date followed by an optional time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "core/errors.h"

namespace tarvo {
namespace {

// These two helpers keep the case tables short.
double Date(int y, int m, int d) { return EncodeDate(y, m, d); }
double Time(int h, int n, int s, int ms) { return EncodeTime(h, n, s, ms); }

TEST(DateTime, CalendarOfYearsOneTo9999) {
  struct Case { int y, m, days; };
  // Each case gives a year, a month and the days in that month. Months 0 and 13 have 0 days, so no
  // day of theirs is valid.
  const Case cases[] = {
      {2024, 2, 29}, {2023, 2, 28}, {1900, 2, 28}, {2000, 2, 29},
      {1, 1, 31},    {9999, 12, 31}, {2023, 4, 30}, {2023, 0, 0}, {2023, 13, 0},
  };
  // For each month the last day must be valid and the day after it invalid. With 0 days, day 0 and
  // day 1 both fail.
  for (const Case& c : cases) {
    EXPECT_EQ(DaysInMonth(c.y, c.m), c.days) << c.y << "-" << c.m;
    EXPECT_EQ(IsValidDate(c.y, c.m, c.days), c.days > 0) << c.y << "-" << c.m;
    EXPECT_FALSE(IsValidDate(c.y, c.m, c.days + 1)) << c.y << "-" << c.m;
  }
  EXPECT_FALSE(IsValidDate(0, 1, 1));
  EXPECT_FALSE(IsValidDate(10000, 1, 1));
  EXPECT_TRUE(IsValidTime(23, 59, 59, 999));
  EXPECT_FALSE(IsValidTime(-1, 0, 0, 0));
  EXPECT_FALSE(IsValidTime(0, 0, 0, 1000));
  // Before the base date the time counts away from zero, as the decoder reads it.
  EXPECT_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0), -1.25);
  // 1 January 1900 is day 2, so noon on that day adds 0.5 to give 2.5.
  EXPECT_EQ(EncodeDateTime(1900, 1, 1, 12, 0, 0, 0), 2.5);
  // A date that is not valid throws ConvertError and gives no value.
  EXPECT_THROW(EncodeDateTime(2023, 2, 29, 0, 0, 0, 0), ConvertError);
}

TEST(DateTime, EncodeCountsDaysFromTheBaseDate) {
  EXPECT_EQ(Date(1899, 12, 30), 0);
  EXPECT_EQ(Date(1900, 1, 1), 2);
  EXPECT_EQ(Date(2024, 2, 29), 45351);
  // Year 1 starts 693593 days before the base date, the lower end of the range.
  EXPECT_EQ(Date(1, 1, 1), -693593);
  EXPECT_EQ(Time(12, 0, 0, 0), 0.5);
  EXPECT_THROW(Date(2023, 2, 29), ConvertError);
  EXPECT_THROW(Date(2024, 13, 1), ConvertError);
  EXPECT_THROW(Date(0, 1, 1), ConvertError);
  EXPECT_THROW(Time(24, 0, 0, 0), ConvertError);
  EXPECT_THROW(Time(1, 60, 0, 0), ConvertError);
}

TEST(DateTime, DecodeHandlesNegativeValuesAndMillisecondRounding) {
  struct Case { double dt; int y, m, d, h, n, s, ms; };
  // For negative values the integer part gives the day and the size of the fraction gives the
  // time, so -1.25 is one day back at 06:00. A value within half a millisecond of midnight rounds
  // up into the next day, and 999.6 ms rounds up to a whole second.
  const Case cases[] = {
      {Date(2024, 3, 5) + Time(7, 8, 9, 10), 2024, 3, 5, 7, 8, 9, 10},
      {-1.25, 1899, 12, 29, 6, 0, 0, 0},  // before the base date the time still counts forward
      {-0.5, 1899, 12, 30, 12, 0, 0, 0},
      {Date(2024, 3, 5) + (86400000 - 0.4) / 86400000, 2024, 3, 6, 0, 0, 0, 0},
      {-1 - (86400000 - 0.4) / 86400000, 1899, 12, 28, 0, 0, 0, 0},
      {Date(2024, 3, 5) + 999.6 / 86400000, 2024, 3, 5, 0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    int y, m, d, h, n, s, ms;
    DecodeDateTime(c.dt, y, m, d, h, n, s, ms);
    EXPECT_EQ(std::vector<int>({y, m, d, h, n, s, ms}),
              std::vector<int>({c.y, c.m, c.d, c.h, c.n, c.s, c.ms}))
        << c.dt;
  }
  int y, m, d, h, n, s, ms;
  // NaN and values far beyond year 9999 cannot be decoded and throw ConvertError.
  EXPECT_THROW(DecodeDateTime(std::nan(""), y, m, d, h, n, s, ms), ConvertError);
  EXPECT_THROW(DecodeDateTime(1e12, y, m, d, h, n, s, ms), ConvertError);
}

TEST(DateTime, FormatDateTimePatterns) {
  const double dt = Date(2024, 3, 5) + Time(7, 8, 9, 10);
  struct Case { const char* pattern; const char* text; };
  // Quoted text is copied as it stands, and m right after h reads as minutes. "/" prints as the
  // date separator ".". ddd and dddd give the short and long weekday names, c gives the date and
  // time, and t and tt give the short and long time.
  const Case cases[] = {
      {"dd.mm.yyyy hh:nn:ss :zzz", "05.03.2024 07:08:09 :010"},
      {"d.m.yy h:n:s z", "5.3.24 7:8:9 10"},
      {"'Time' hh:mm", "Time 07:08"},  // m right after h means minutes
      {"\"dd\" dd", "dd 05"},
      {"yyyy/mm/dd", "2024.03.05"},
      {"ddd dddd", "Вт вторник"},
      {"c", "05.03.2024 7:08:09"},
      {"t|tt", "7:08|7:08:09"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDateTime(c.pattern, dt), c.text) << c.pattern;

  EXPECT_EQ(DateToStr(dt), "05.03.2024");
  EXPECT_EQ(TimeToStr(dt), "7:08:09");
  EXPECT_EQ(DateTimeToStr(dt), "05.03.2024 7:08:09");
  // A value with no time part prints as the date alone.
  EXPECT_EQ(DateTimeToStr(Date(2024, 3, 5)), "05.03.2024");
  // Negative values print through the same decoding, so -1.25 is 29 December 1899 at 6:00.
  EXPECT_EQ(DateTimeToStr(-1.25), "29.12.1899 6:00:00");
}

TEST(DateTime, StrToDateTimeReadsDateAndOptionalTime) {
  struct Case { const char* text; double dt; };
  // Blanks around the text and between date and time are allowed, and seconds are optional. A time
  // alone reads as a fraction of day zero.
  const Case good[] = {
      {"05.03.2024", Date(2024, 3, 5)},
      {"5.3.2024 7:08", Date(2024, 3, 5) + Time(7, 8, 0, 0)},
      {" 05.03.2024  07:08:09 ", Date(2024, 3, 5) + Time(7, 8, 9, 0)},
      {"29.12.1899 06:00:00", -1.25},
      {"12:30", Time(12, 30, 0, 0)},
  };
  for (const Case& c : good) EXPECT_EQ(StrToDateTime(c.text), c.dt) << c.text;
  // Rejected: a date with no year, a bare number, trailing characters, dash separators, an
  // impossible date and hour 25. Each must fail both the Try form, which returns false, and
  // StrToDateTime, which throws.
  for (const char* bad : {"", "abc", "31.02.2024", "05.03.2024 25:00", "05-03-2024", "05.03.2024x",
                          "05.03", "7"}) {
    double dt;
    EXPECT_FALSE(TryStrToDateTime(bad, dt)) << "'" << bad << "'";
    EXPECT_THROW(StrToDateTime(bad), ConvertError) << "'" << bad << "'";
  }
}

}  // namespace
}  // namespace tarvo
