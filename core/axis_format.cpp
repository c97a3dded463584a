/*
 * Derives each axis's display and edit patterns from its unit and comment, turns values into text
 * with those patterns, and reads typed cell text back into values. Date-time axes go through the
 * date_time encoders and formatter, and number axes go through the number text helpers. Any
 * formatting error derived from TarvoError falls back to FloatToStr text.
 */
#include "core/axis_format.h"

#include <algorithm>

#include "core/date_time.h"
#include "core/errors.h"
#include "core/format_pattern.h"
#include "core/number_text.h"

namespace tarvo {

namespace {

constexpr std::string_view kFormatKey = "format=";

std::string_view Trimmed(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// The whole number in text[from, from + length) (from counted from 0); false unless all
// of it is there and every character is a digit.
bool Field(const std::string& text, size_t from, size_t length, int& value) {
  // Text shorter than from + length fails before any digit is read.
  if (from + length > text.size()) return false;
  value = 0;
  for (size_t i = from; i < from + length; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

bool ReadDateTime(const std::string& text, double& v) {
  int day, month, year, hour, minute, second, ms;
  // The characters between fields are not checked, so "01-02-2020 03:04:05 :006" reads like the
  // dotted form. Characters after the milliseconds are ignored.
  if (!Field(text, 0, 2, day) || !Field(text, 3, 2, month) || !Field(text, 6, 4, year) ||
      !Field(text, 11, 2, hour) || !Field(text, 14, 2, minute) ||
      !Field(text, 17, 2, second) || !Field(text, 21, 3, ms))
    return false;
  try {
    const double date = EncodeDate(year, month, day);
    const double time = EncodeTime(hour, minute, second, ms);
    v = date < 0 ? date - time : date + time;  // the time counts away from the base date
    return true;
  } catch (const ConvertError&) {
    return false;
  }
}

}  // namespace

TAxisFormat AxisFormatOf(std::string_view unit, std::string_view comment) {
  TAxisFormat f;
  f.DateTime = unit == "datetime";
  // Only the first "format=" counts, and everything after it up to the end becomes the pattern: a
  // comment of "ms format= %.3f " gives "%.3f".
  const size_t at = comment.find(kFormatKey);
  if (at != std::string_view::npos)
    f.Display = std::string(Trimmed(comment.substr(at + kFormatKey.size())));
  else
    f.Display = f.DateTime ? "dd.mm.yyyy hh:nn:ss" : "%f";
  f.Edit = f.DateTime ? "dd.mm.yyyy hh:nn:ss :zzz" : "%g";
  return f;
}

std::string FormatAxisValue(const TAxisFormat& format, std::string_view pattern, double v) {
  try {
    // A ConvertError, for example from a date outside years 1..9999, is caught here as a
    // TarvoError and becomes the general number form.
    return format.DateTime ? FormatDateTime(pattern, v) : FormatNumber(pattern, v);
  } catch (const TarvoError&) {
    return FloatToStr(v);
  }
}

bool ReadAxisText(const TAxisFormat& format, std::string text, double& v) {
  // Both decimal marks are accepted, so "3,5" reads as 3.5.
  std::replace(text.begin(), text.end(), ',', '.');
  if (format.DateTime) return ReadDateTime(text, v);
  double read;
  if (!TryStrToFloat(text, read)) return false;
  v = read;
  return true;
}

}  // namespace tarvo
