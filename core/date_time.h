#pragma once

#include <string>
#include <string_view>

#include "kvrcore_global.h"

namespace tarvo {

// Date-time values are days since 30.12.1899 with the time of day as fraction; a date
// before the base date keeps its time counted away from zero (-1.25 is 29.12.1899
// 06:00). Text uses "." as date separator and ":" as time separator, whatever the
// locale; the short date is "dd.mm.yyyy".

// The proleptic Gregorian calendar of years 1..9999.
KVRCORE_EXPORT bool IsLeapYear(int year);
// 28..31 for month 1..12; 0 for any other month.
KVRCORE_EXPORT int DaysInMonth(int year, int month);
// True iff year, month and day name a day of years 1..9999.
KVRCORE_EXPORT bool IsValidDate(int year, int month, int day);
// True iff 0..23 hours, 0..59 minutes and seconds, 0..999 milliseconds.
KVRCORE_EXPORT bool IsValidTime(int hour, int minute, int second, int ms);

// Throw ConvertError when IsValidDate / IsValidTime do not hold.
KVRCORE_EXPORT double EncodeDate(int year, int month, int day);
KVRCORE_EXPORT double EncodeTime(int hour, int minute, int second, int ms);
KVRCORE_EXPORT double EncodeDateTime(int year, int month, int day, int hour, int minute,
                                     int second, int ms);
KVRCORE_EXPORT void DecodeDateTime(double dt, int& year, int& month, int& day, int& hour,
                                   int& minute, int& second, int& ms);
KVRCORE_EXPORT double Now();  // local time
// Formats with the patterns of the system: d dd m mm yy yyyy h hh n nn s ss z zzz,
// literal text in quotes, other characters copied ("dd.mm.yyyy hh:nn:ss :zzz").
KVRCORE_EXPORT std::string FormatDateTime(std::string_view pattern, double dt);
KVRCORE_EXPORT std::string DateToStr(double dt);      // "dd.mm.yyyy"
KVRCORE_EXPORT std::string DateTimeToStr(double dt);  // "dd.mm.yyyy h:nn:ss" (time left out at 0)
KVRCORE_EXPORT std::string TimeToStr(double dt);      // long time "h:nn:ss"
// "dd.mm.yyyy" optionally followed by " h:nn[:ss]"; throws ConvertError.
KVRCORE_EXPORT double StrToDateTime(std::string_view s);
KVRCORE_EXPORT bool TryStrToDateTime(std::string_view s, double& dt);

}  // namespace tarvo
