#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kvrcore_global.h"

namespace tarvo {

// Number and date-time conversions of the system, independent of the C locale:
// "." as decimal separator, "." as date separator, short date "dd.mm.yyyy".

// Shortest general form with at most 15 significant digits: fixed notation for
// 1E-4 <= |v| < 1E15, else exponent form with the shortest exponent and no "+"
// ("1E-5", "1.5E20"); "0" for zero; "NAN", "INF", "-INF" for the special values.
KVRCORE_EXPORT std::string FloatToStr(double v);
// The same general form with the given number of significant digits (1..17);
// FloatToStr(v) == FloatToStrG(v, 15). Single-precision values read best with 7.
KVRCORE_EXPORT std::string FloatToStrG(double v, int digits);
// Fixed notation with the given number of decimals ("0.00" style), rounding half away
// from zero on the decimal digits of the value.
KVRCORE_EXPORT std::string FloatToStrF(double v, int decimals);
// The shortest text that reads back to the same double (round trip exact).
KVRCORE_EXPORT std::string FloatToStrExact(double v);
// The same text written at first, for callers that format many numbers into one
// buffer; [first, first + 32) must be writable. Returns the end of the text.
KVRCORE_EXPORT char* FloatToCharsExact(char* first, double v);

// Strict conversions: optional sign, digits, "." as the only decimal separator,
// optional exponent; no blanks. Throw ConvertError with the text "'<s>' is not a valid
// floating point value" / "... integer value".
KVRCORE_EXPORT double StrToFloat(std::string_view s);
KVRCORE_EXPORT int32_t StrToInt(std::string_view s);
KVRCORE_EXPORT int64_t StrToInt64(std::string_view s);
// Non-throwing forms.
KVRCORE_EXPORT bool TryStrToFloat(std::string_view s, double& v);
KVRCORE_EXPORT bool TryStrToInt(std::string_view s, int32_t& v);
KVRCORE_EXPORT std::string IntToStr(int64_t v);

// printf-style formatting of one number: %d %i %u %x %X %f %n %e %g %s with flags
// (- + blank 0), width and precision ("%8.2f", "%-10s", "%5d"); the decimal separator
// is always ".". Defaults: %f two decimals, %g the FloatToStr form with 15 digits,
// %e 15 digits as "1.00000000000000E+002", %s the FloatToStr text. Integer
// conversions need a whole value. Throws ConvertError on a pattern that does not fit
// the value (or holds a second placeholder).
KVRCORE_EXPORT std::string FormatNumber(std::string_view pattern, double v);

// Date-time values are days since 30.12.1899 with the time of day as fraction.
KVRCORE_EXPORT double EncodeDate(int year, int month, int day);
KVRCORE_EXPORT double EncodeTime(int hour, int minute, int second, int ms);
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
