#include "core/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/errors.h"

namespace tarvo {
namespace {

// A finite non-zero magnitude as decimal digits: |v| = d0.d1d2... x 10^exponent.
struct Decimal {
  bool negative = false;
  std::string digits;  // no trailing zeros, at least one digit
  int exponent = 0;
};

// Rounds half away from zero so that `kept` significant digits stay (kept >= 0).
void RoundDigits(Decimal& d, int kept) {
  if (kept >= static_cast<int>(d.digits.size())) return;
  if (kept < 0 || (kept == 0 && d.digits[0] < '5')) {
    d.digits = "0";
    d.exponent = 0;
    return;
  }
  const bool up = d.digits[static_cast<size_t>(kept)] >= '5';
  d.digits.resize(static_cast<size_t>(kept));
  if (up) {
    int i = kept - 1;
    while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') d.digits[static_cast<size_t>(i--)] = '0';
    if (i >= 0) {
      ++d.digits[static_cast<size_t>(i)];
    } else {
      d.digits.insert(d.digits.begin(), '1');
      ++d.exponent;
    }
  }
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.digits = "0";
}

// |v| in scientific notation, shortest round-trip form when precision < 0, split into
// digits (trailing zeros dropped) and exponent; the sign is taken from v.
Decimal ParseScientific(double v, std::chars_format format, int precision) {
  char buf[64];
  const double a = std::fabs(v);
  const auto res = precision < 0 ? std::to_chars(buf, buf + sizeof buf, a, format)
                                 : std::to_chars(buf, buf + sizeof buf, a, format, precision);
  const std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
  const size_t e = text.find('e');
  Decimal d;
  d.negative = std::signbit(v);
  for (char c : text.substr(0, e))
    if (c != '.') d.digits.push_back(c);
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                  d.exponent);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// The value's first `precision` significant digits (1..17) the way the stations'
// number formatting takes them: the 18-digit decimal form of the value, then rounded
// half away from zero on its digits. So 100000000000000.5 gives 100000000000001, and a
// value whose 18-digit form ends in ...5000 rounds up where the binary value is a
// hair below the half.
Decimal ToDecimal(double v, int precision) {
  // Most values have a shortest round-trip form of at most 15 digits; when precision is
  // 15 or less that form is already the rounded 18-digit form (a normal double lies
  // closer to it than half a unit of the 15th digit), so the slower path is skipped.
  Decimal d;
  if (precision <= 15 && std::isnormal(v)) {
    d = ParseScientific(v, std::chars_format::scientific, -1);
    if (static_cast<int>(d.digits.size()) <= precision) return d;
  }
  d = ParseScientific(v, std::chars_format::scientific, 17);
  RoundDigits(d, precision);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// Rounds half away from zero so that `decimals` digits stay after the decimal point.
void RoundDecimal(Decimal& d, int decimals) { RoundDigits(d, d.exponent + 1 + decimals); }

bool IsZero(const Decimal& d) { return d.digits == "0"; }

char DigitAt(const Decimal& d, int index) {
  return index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(index)]
                                                                 : '0';
}

// Fixed notation with exactly `decimals` digits after the point (no point when 0).
std::string FixedText(const Decimal& d, int decimals) {
  std::string out;
  if (d.negative && !IsZero(d)) out.push_back('-');
  if (d.exponent < 0 || IsZero(d)) {
    out.push_back('0');
  } else {
    for (int i = 0; i <= d.exponent; ++i) out.push_back(DigitAt(d, i));
  }
  if (decimals > 0) {
    out.push_back('.');
    for (int i = 1; i <= decimals; ++i) out.push_back(IsZero(d) ? '0' : DigitAt(d, d.exponent + i));
  }
  return out;
}

// Exponent notation "d.dddE-5"; minExpDigits pads the exponent, forceSign writes "+".
std::string ExponentText(const Decimal& d, int decimals, int minExpDigits, bool forceSign) {
  std::string out;
  if (d.negative) out.push_back('-');
  out.push_back(d.digits[0]);
  if (decimals > 0) {
    out.push_back('.');
    for (int i = 1; i <= decimals; ++i) out.push_back(DigitAt(d, i));
  }
  out.push_back('E');
  const int e = IsZero(d) ? 0 : d.exponent;
  if (e < 0) {
    out.push_back('-');
  } else if (forceSign) {
    out.push_back('+');
  }
  std::string digits = std::to_string(std::abs(e));
  if (static_cast<int>(digits.size()) < minExpDigits)
    digits.insert(0, static_cast<size_t>(minExpDigits) - digits.size(), '0');
  return out + digits;
}

const char* SpecialText(double v) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  return nullptr;
}

std::string GeneralText(double v, int digits) {
  if (const char* s = SpecialText(v)) return s;
  if (v == 0) return "0";
  digits = std::clamp(digits, 1, 17);
  const Decimal d = ToDecimal(v, digits);
  if (d.exponent >= -4 && d.exponent < digits) {
    const int decimals = std::max(0, static_cast<int>(d.digits.size()) - 1 - d.exponent);
    return FixedText(d, decimals);
  }
  return ExponentText(d, static_cast<int>(d.digits.size()) - 1, 0, false);
}

std::string FixedRounded(double v, int decimals) {
  if (const char* s = SpecialText(v)) return s;
  decimals = std::clamp(decimals, 0, 18);
  Decimal d = v == 0 ? Decimal{false, "0", 0} : ToDecimal(v, 15);
  RoundDecimal(d, decimals);
  return FixedText(d, decimals);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The largest double as FloatToStr writes it (15 significant digits, rounded up).
constexpr long double kLargestWritten = 1.79769313486232E308L;

// Accepts, with blanks around it: [sign] digits [. digits] [e|E [sign] digits], or
// [sign] ".digits". Only finite values: "inf", "nan", hexadecimal forms and overflow fail.
bool ParseFloat(std::string_view s, double& v) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  if (s.empty()) return false;
  bool negative = false;
  std::string_view body = s;
  if (body[0] == '+' || body[0] == '-') {
    negative = body[0] == '-';
    body.remove_prefix(1);
  }
  // Validate the shape ourselves: from_chars alone accepts "inf", "nan" and hex forms.
  size_t i = 0;
  size_t mantissaDigits = 0;
  int leadingZeros = 0;   // fraction zeros before the first significant digit
  int integerDigits = 0;  // significant digits before the point
  bool seenNonZero = false;
  while (i < body.size() && IsDigit(body[i])) {
    if (body[i] != '0') seenNonZero = true;
    if (seenNonZero) ++integerDigits;
    ++i, ++mantissaDigits;
  }
  if (i < body.size() && body[i] == '.') {
    ++i;
    while (i < body.size() && IsDigit(body[i])) {
      if (body[i] != '0') seenNonZero = true;
      if (!seenNonZero) ++leadingZeros;
      ++i, ++mantissaDigits;
    }
  }
  if (mantissaDigits == 0) return false;
  long exponent = 0;
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    ++i;
    bool expNegative = false;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) expNegative = body[i++] == '-';
    if (i == body.size() || !IsDigit(body[i])) return false;
    while (i < body.size() && IsDigit(body[i])) {
      exponent = std::min(exponent * 10 + (body[i] - '0'), 100000L);
      ++i;
    }
    if (expNegative) exponent = -exponent;
  }
  if (i != body.size()) return false;
  double magnitude = 0;
  const auto res = std::from_chars(body.data(), body.data() + body.size(), magnitude);
  if (res.ec == std::errc::result_out_of_range) {
    // Decimal order of magnitude tells an overflow from an underflow.
    const long order = integerDigits > 0 ? integerDigits + exponent : exponent - leadingZeros;
    if (order > 0) {
      // The largest doubles written with 15 digits round up past the range
      // ("1.79769313486232E308"): such text still reads, as the largest double.
      long double wide = 0;
      const auto w = std::from_chars(body.data(), body.data() + body.size(), wide);
      if (w.ec != std::errc() || wide > kLargestWritten) return false;
      magnitude = std::numeric_limits<double>::max();
    } else {
      magnitude = 0;
    }
  } else if (res.ec != std::errc() || res.ptr != body.data() + body.size()) {
    return false;
  }
  v = negative ? -magnitude : magnitude;
  return true;
}

template <typename Int>
bool ParseInt(std::string_view s, Int& v) {
  if (s.empty()) return false;
  std::string_view body = s;
  if (body[0] == '+') {
    body.remove_prefix(1);
    if (body.empty() || !IsDigit(body[0])) return false;
  }
  const auto res = std::from_chars(body.data(), body.data() + body.size(), v);
  return res.ec == std::errc() && res.ptr == body.data() + body.size();
}

[[noreturn]] void ThrowNotFloat(std::string_view s) {
  throw ConvertError("'" + std::string(s) + "' is not a valid floating point value");
}
[[noreturn]] void ThrowNotInt(std::string_view s) {
  throw ConvertError("'" + std::string(s) + "' is not a valid integer value");
}

}  // namespace

std::string FloatToStr(double v) { return GeneralText(v, 15); }
std::string FloatToStrG(double v, int digits) { return GeneralText(v, digits); }
std::string FloatToStrF(double v, int decimals) { return FixedRounded(v, decimals); }

std::string FloatToStrE(double v, int digits) {
  if (const char* s = SpecialText(v)) return s;
  digits = std::clamp(digits, 1, 17);
  const Decimal d = v == 0 ? Decimal{std::signbit(v), "0", 0} : ToDecimal(v, digits);
  return ExponentText(d, digits - 1, 3, true);
}

std::string FloatToStrExact(double v) {
  char buf[32];
  return std::string(buf, FloatToCharsExact(buf, v));
}

namespace {

// The text std::to_chars gives for v, found without it for the common case of a value
// with at most eight decimals well inside the exact range of doubles; nullptr when v
// is not such a value. With k the fewest decimals for which m / 10^k == |v| (m an
// integer; the division of two exact doubles rounds like reading the text), the fixed
// text "m with the point k digits from the right" reads back to v; below 1E15 / 10^k
// no other k-decimal text does, so it is the shortest fixed text, and it is what
// to_chars writes unless the scientific form is shorter.
char* ShortFixedText(char* first, double v) {
  static constexpr double kPow10[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
  const double a = std::fabs(v);
  if (!(a > 0 && a < 1e15)) return nullptr;
  int k = 0;
  uint64_t m = 0;
  for (;; ++k) {
    if (k == 9) return nullptr;
    const double scaled = a * kPow10[k];
    if (scaled >= 1e15) return nullptr;
    m = static_cast<uint64_t>(scaled + 0.5);
    if (static_cast<double>(m) / kPow10[k] == a) break;
  }
  char digits[20];
  int n = 0;
  for (uint64_t rest = m; rest != 0; rest /= 10) digits[n++] = static_cast<char>('0' + rest % 10);
  // Significant digits and decimal exponent of the scientific form.
  int significant = n;
  if (k == 0)
    while (significant > 1 && digits[n - significant] == '0') --significant;
  const int exponent = n - k - 1;
  const int negative = v < 0 ? 1 : 0;
  const int fixedLength = negative + (n > k ? n - k : 1) + (k > 0 ? k + 1 : 0);
  const int scientificLength =
      negative + significant + (significant > 1 ? 1 : 0) + 2 + (std::abs(exponent) >= 100 ? 3 : 2);
  if (fixedLength > scientificLength) return nullptr;
  char* p = first;
  if (negative) *p++ = '-';
  if (n <= k) {
    *p++ = '0';
    *p++ = '.';
    for (int z = n; z < k; ++z) *p++ = '0';
    for (int i = n - 1; i >= 0; --i) *p++ = digits[i];
    return p;
  }
  for (int i = n - 1; i >= 0; --i) {
    *p++ = digits[i];
    if (i == k && k > 0) *p++ = '.';
  }
  return p;
}

}  // namespace

char* FloatToCharsExact(char* first, double v) {
  if (const char* s = SpecialText(v)) {
    const size_t n = std::strlen(s);
    std::memcpy(first, s, n);
    return first + n;
  }
  if (char* end = ShortFixedText(first, v)) return end;
  return std::to_chars(first, first + 32, v).ptr;
}

double StrToFloat(std::string_view s) {
  double v;
  if (!ParseFloat(s, v)) ThrowNotFloat(s);
  return v;
}

bool TryStrToFloat(std::string_view s, double& v) { return ParseFloat(s, v); }

int32_t StrToInt(std::string_view s) {
  int32_t v;
  if (!ParseInt(s, v)) ThrowNotInt(s);
  return v;
}

int64_t StrToInt64(std::string_view s) {
  int64_t v;
  if (!ParseInt(s, v)) ThrowNotInt(s);
  return v;
}

bool TryStrToInt(std::string_view s, int32_t& v) { return ParseInt(s, v); }

std::string IntToStr(int64_t v) {
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

}  // namespace tarvo
