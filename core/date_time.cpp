/*
 * Converts between calendar dates, times of day and the day-count double used across the program,
 * and formats and parses them as text. Encoding goes through DaysFromCivil, shifted by the day
 * number of the base date. Decoding goes through Split, which bounds the value, rounds it to
 * milliseconds and fills a DateTimeParts that AppendFormatted renders token by token. Parsing
 * reads fixed separators with ReadField and ParseTime, then joins date and time with Combine, the
 * same sign rule Split undoes. Two-digit years and Now depend on the local clock and time zone.
 */
#include "core/date_time.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>

#include "core/errors.h"

namespace tarvo {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr int64_t kMsPerDay = 86400000;
// Days from 01.01.0001 to 31.12.9999 around the base date 30.12.1899.
constexpr int64_t kMinDay = -693593;
constexpr int64_t kMaxDay = 2958465;

// Days since 01.01.1970 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // The year is counted from March, so January and February belong to the previous year and the
  // leap day falls at the end.
  y -= m <= 2;
  // Subtracting 399 makes the division round down for negative years, so era stays right before
  // year 0.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
}

// This is the day number of 30.12.1899 counted from 01.01.1970, so DateValue(1899, 12, 30) is 0
// and DateValue(1900, 1, 1) is 2.
const int64_t kBaseDays = DaysFromCivil(1899, 12, 30);

double DateValue(int y, int m, int d) {
  return static_cast<double>(DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)) -
                             kBaseDays);
}

double TimeValue(int h, int n, int s, int ms) {
  // For 06:00, 6*3600*1000 = 21600000 ms, and dividing by 86400000 gives 0.25. The int sum never
  // exceeds 86399999 for valid fields.
  return static_cast<double>(((h * 60 + n) * 60 + s) * 1000 + ms) / static_cast<double>(kMsPerDay);
}

// A date before the base date keeps its time as a positive fraction counted away from
// zero: -1.25 is 29.12.1899 06:00.
double Combine(double date, double time) { return date < 0 ? date - time : date + time; }

struct DateTimeParts {
  int year, month, day, hour, minute, second, ms, dayOfWeek;  // dayOfWeek 1 = Sunday
};

DateTimeParts Split(double dt) {
  if (!std::isfinite(dt)) throw ConvertError("Invalid date-time value");
  // trunc rounds toward zero, so -1.25 gives a whole part of -1, and the time is taken from the
  // absolute fraction 0.25, as Combine built it.
  double whole = std::trunc(dt);
  if (whole < kMinDay || whole > kMaxDay) throw ConvertError("Invalid date-time value");
  int64_t day = static_cast<int64_t>(whole);
  // For -1.25: ms = 0.25 * 86400000 = 21600000, which is 06:00 on the day before the base date.
  int64_t ms = std::llround(std::fabs(dt - whole) * kMsPerDay);
  if (ms >= kMsPerDay) {  // rounding reached the next day (away from the base date)
    ms -= kMsPerDay;
    day += dt < 0 ? -1 : 1;
  }
  DateTimeParts p{};
  CivilFromDays(day + kBaseDays, p.year, p.month, p.day);
  p.hour = static_cast<int>(ms / 3600000);
  p.minute = static_cast<int>(ms / 60000 % 60);
  p.second = static_cast<int>(ms / 1000 % 60);
  p.ms = static_cast<int>(ms % 1000);
  // The % of a negative day can be negative, so 7 is added before the second %. For day 0
  // (01.01.1970), (0 + 7 + 4) % 7 = 4, and 4 + 1 = 5, which is Thursday when 1 is Sunday.
  p.dayOfWeek = static_cast<int>(((day + kBaseDays) % 7 + 7 + 4) % 7) + 1;  // 01.01.1970 Thursday
  return p;
}

// Indexed by dayOfWeek - 1, so the list starts with Sunday.
const char* const kShortDayNames[] = {"Вс", "Пн", "Вт", "Ср", "Чт", "Пт", "Сб"};
const char* const kLongDayNames[] = {"воскресенье", "понедельник", "вторник", "среда",
                                     "четверг",     "пятница",     "суббота"};
// Indexed by month - 1. A run of three m takes the short list, and four or more take the long
// list.
const char* const kShortMonthNames[] = {"янв", "фев", "мар", "апр", "май", "июн",
                                        "июл", "авг", "сен", "окт", "ноя", "дек"};
const char* const kLongMonthNames[] = {"Январь", "Февраль", "Март",     "Апрель",
                                       "Май",    "Июнь",    "Июль",     "Август",
                                       "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};

constexpr std::string_view kShortDate = "dd.mm.yyyy";
constexpr std::string_view kLongDate = "d mmmm yyyy";
constexpr std::string_view kShortTime = "h:nn";
constexpr std::string_view kLongTime = "h:nn:ss";

// Only pads: day 5 in width 2 gives "05", while a number wider than width is kept whole.
void Number(std::string& out, int v, int width) {
  std::string s = std::to_string(v);
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), '0');
  out += s;
}

void AppendFormatted(std::string& out, std::string_view pattern, const DateTimeParts& p, int depth) {
  // Remembers the last letter token, so that an m run right after an h run is read as minutes.
  char lastToken = 0;
  for (size_t i = 0; i < pattern.size();) {
    const char raw = pattern[i];
    // Quoted text is copied without its quotes, and an unclosed quote copies the rest of the
    // pattern.
    if (raw == '"' || raw == '\'') {
      const size_t end = pattern.find(raw, i + 1);
      const size_t stop = end == std::string_view::npos ? pattern.size() : end;
      out.append(pattern.substr(i + 1, stop - i - 1));
      i = stop == pattern.size() ? stop : stop + 1;
      continue;
    }
    char token = static_cast<char>(std::tolower(static_cast<unsigned char>(raw)));
    size_t run = 1;
    // Runs are counted ignoring case, so "Dd" is one d run of length 2.
    while (i + run < pattern.size() &&
           std::tolower(static_cast<unsigned char>(pattern[i + run])) == token)
      ++run;
    const bool letter = token >= 'a' && token <= 'z';
    if (letter && token == 'm' && lastToken == 'h') token = 'n';  // "hh:mm" means minutes
    if (letter) lastToken = token;
    const int n = static_cast<int>(run);
    switch (token) {
      case 'y':
        // A run of one or two y gives the last two digits (2024 gives "24"); three or more give
        // four digits.
        if (n <= 2) Number(out, p.year % 100, 2);
        else Number(out, p.year, 4);
        break;
      case 'm':
        if (n <= 2) Number(out, p.month, n);
        else out += (n == 3 ? kShortMonthNames : kLongMonthNames)[p.month - 1];
        break;
      case 'd':
        if (n <= 2) Number(out, p.day, n);
        else if (n == 3) out += kShortDayNames[p.dayOfWeek - 1];
        else if (n == 4) out += kLongDayNames[p.dayOfWeek - 1];
        else if (depth == 0) AppendFormatted(out, n == 5 ? kShortDate : kLongDate, p, 1);
        break;
      case 'h': Number(out, p.hour, std::min(n, 2)); break;
      case 'n': Number(out, p.minute, std::min(n, 2)); break;
      case 's': Number(out, p.second, std::min(n, 2)); break;
      // One or two z give the milliseconds unpadded, and three or more give three digits: 7 ms
      // gives "7" or "007".
      case 'z': Number(out, p.ms, n >= 3 ? 3 : 1); break;
      case 't':
        if (depth == 0) AppendFormatted(out, n == 1 ? kShortTime : kLongTime, p, 1);
        break;
      // c gives the short date, plus the long time when the time is not exactly on a whole day to
      // the second. Milliseconds alone do not add the time.
      case 'c':
        if (depth == 0) {
          AppendFormatted(out, kShortDate, p, 1);
          if (p.hour || p.minute || p.second) {
            out.push_back(' ');
            AppendFormatted(out, kLongTime, p, 1);
          }
        }
        break;
      // '/' is the date separator, which is always '.'.
      case '/': out.append(run, '.'); break;
      // Any other run, including digits and blanks, is copied whole.
      default: out.append(pattern.substr(i, run)); break;
    }
    i += run;
  }
}

// Reads 1..maxDigits digits at s[i]; false when there are none.
bool ReadField(std::string_view s, size_t& i, int maxDigits, int& value, int& digits) {
  value = 0;
  digits = 0;
  // Reading stops at maxDigits even when more digits follow, so with "123:00" the hour reads 12
  // and the ':' check then fails on '3'.
  while (i < s.size() && IsDigit(s[i]) && digits < maxDigits) {
    value = value * 10 + (s[i++] - '0');
    ++digits;
  }
  return digits > 0;
}

bool ParseTime(std::string_view s, size_t& i, double& time) {
  int h, n, sec = 0, ms = 0, len;
  // Hours and minutes are required. Seconds, and a fraction after '.', are optional.
  if (!ReadField(s, i, 2, h, len) || i >= s.size() || s[i++] != ':') return false;
  if (!ReadField(s, i, 2, n, len)) return false;
  if (i < s.size() && s[i] == ':') {
    ++i;
    if (!ReadField(s, i, 2, sec, len)) return false;
    if (i < s.size() && s[i] == '.') {
      ++i;
      if (!ReadField(s, i, 3, ms, len)) return false;
      // The fraction is read as decimal digits: ".5" is 500 ms, ".05" is 50 ms and ".005" is 5 ms.
      ms *= len == 1 ? 100 : len == 2 ? 10 : 1;
    }
  }
  if (!IsValidTime(h, n, sec, ms)) return false;
  time = TimeValue(h, n, sec, ms);
  return true;
}

int ExpandTwoDigitYear(int yy) {
  // Within fifty years of the current year, as the station's date settings do.
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  const int current = tm.tm_year + 1900;
  // With C the current year, yy is first put in C's century and then moved one century so that the
  // result lies in C-50..C+49.
  int year = current / 100 * 100 + yy;
  if (year < current - 50) year += 100;
  if (year > current + 49) year -= 100;
  return year;
}

bool ParseDateTime(std::string_view s, double& dt) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  if (s.empty()) return false;
  size_t i = 0;
  // A text with no '.' is read as a time of day alone, which gives a value in 0..1.
  if (s.find('.') == std::string_view::npos) {  // time only
    double time;
    if (!ParseTime(s, i, time) || i != s.size()) return false;
    dt = time;
    return true;
  }
  int d, m, y, len;
  if (!ReadField(s, i, 2, d, len) || i >= s.size() || s[i++] != '.') return false;
  if (!ReadField(s, i, 2, m, len) || i >= s.size() || s[i++] != '.') return false;
  if (!ReadField(s, i, 4, y, len)) return false;
  // Only years of one or two digits are expanded, so "0020" stays year 20.
  if (len <= 2) y = ExpandTwoDigitYear(y);
  if (!IsValidDate(y, m, d)) return false;
  double time = 0;
  if (i < s.size()) {
    // Date and time must be separated by at least one blank.
    if (s[i] != ' ') return false;
    while (i < s.size() && s[i] == ' ') ++i;
    if (!ParseTime(s, i, time) || i != s.size()) return false;
  }
  dt = Combine(DateValue(y, m, d), time);
  return true;
}

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValidDate(int year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

bool IsValidTime(int hour, int minute, int second, int ms) {
  return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 &&
         ms >= 0 && ms < 1000;
}

double EncodeDate(int year, int month, int day) {
  if (!IsValidDate(year, month, day)) throw ConvertError("Invalid argument to date encode");
  return DateValue(year, month, day);
}

double EncodeTime(int hour, int minute, int second, int ms) {
  if (!IsValidTime(hour, minute, second, ms)) throw ConvertError("Invalid argument to time encode");
  return TimeValue(hour, minute, second, ms);
}

double EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int ms) {
  return Combine(EncodeDate(year, month, day), EncodeTime(hour, minute, second, ms));
}

void DecodeDateTime(double dt, int& year, int& month, int& day, int& hour, int& minute,
                    int& second, int& ms) {
  const DateTimeParts p = Split(dt);
  year = p.year;
  month = p.month;
  day = p.day;
  hour = p.hour;
  minute = p.minute;
  second = p.second;
  ms = p.ms;
}

double Now() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  const int ms = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  // On a leap second tm_sec can be 60, and min holds it at 59 so that the value keeps to the valid
  // time range. The milliseconds come from the same clock reading.
  return Combine(DateValue(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday),
                 TimeValue(tm.tm_hour, tm.tm_min, std::min(tm.tm_sec, 59), ms));
}

std::string FormatDateTime(std::string_view pattern, double dt) {
  std::string out;
  // An empty pattern means "c". Split throws ConvertError for NaN, infinities and days outside
  // years 1..9999 before anything is appended.
  AppendFormatted(out, pattern.empty() ? std::string_view("c") : pattern, Split(dt), 0);
  return out;
}

std::string DateToStr(double dt) { return FormatDateTime(kShortDate, dt); }
std::string TimeToStr(double dt) { return FormatDateTime(kLongTime, dt); }
std::string DateTimeToStr(double dt) { return FormatDateTime("c", dt); }

double StrToDateTime(std::string_view s) {
  double dt;
  if (!ParseDateTime(s, dt))
    throw ConvertError("'" + std::string(s) + "' is not a valid date and time");
  return dt;
}

bool TryStrToDateTime(std::string_view s, double& dt) { return ParseDateTime(s, dt); }

}  // namespace tarvo
