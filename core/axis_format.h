#pragma once

#include <string>
#include <string_view>

#include "kvrcore_global.h"

namespace tarvo {

// How one axis of a KVR (X or Y) shows and reads its values. An axis holds date-times
// when its unit is exactly "datetime". Its display pattern is the text after "format="
// in its comment, blanks trimmed, when the comment holds it; else "%f" for numbers and
// "dd.mm.yyyy hh:nn:ss" for date-times. Its edit pattern is "%g" for numbers and
// "dd.mm.yyyy hh:nn:ss :zzz" for date-times.
struct TAxisFormat {
  bool DateTime = false;
  std::string Display = "%f";
  std::string Edit = "%g";
};

KVRCORE_EXPORT TAxisFormat AxisFormatOf(std::string_view unit, std::string_view comment);

// v in the pattern: a printf-style pattern for numbers, a date-time pattern for
// date-times. Never throws: a value or pattern that cannot be formatted (a date beyond
// 01.01.0001..31.12.9999, NaN, a pattern that does not fit the value) gives the general
// number form ("NAN", "1E300", ...), so a table or an axis always shows something.
KVRCORE_EXPORT std::string FormatAxisValue(const TAxisFormat& format, std::string_view pattern,
                                           double v);
inline std::string DisplayText(const TAxisFormat& f, double v) {
  return FormatAxisValue(f, f.Display, v);
}
inline std::string EditText(const TAxisFormat& f, double v) {
  return FormatAxisValue(f, f.Edit, v);
}

// Reads a typed cell text; returns false (v untouched) when it cannot be read. Every
// comma becomes a point first. Numbers: the strict form with "." as separator.
// Date-times: by position in "dd.mm.yyyy hh:nn:ss :zzz" (day 1-2, month 4-5, year 7-10,
// hour 12-13, minute 15-16, second 18-19, milliseconds 22-24, counted from 1), each a
// whole number of digits, together a valid date and time.
KVRCORE_EXPORT bool ReadAxisText(const TAxisFormat& format, std::string text, double& v);

}  // namespace tarvo
