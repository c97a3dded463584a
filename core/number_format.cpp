/*
 * Converts between doubles, integers and text, and between day-count date-time values and text.
 * Numbers pass through a Decimal (digit string plus decimal exponent) that ToDecimal builds from
 * std::to_chars output; RoundDigits rounds it half away from zero, and FixedText or ExponentText
 * writes it out, so FloatToStr, FloatToStrF and the printf-like FormatNumber share one rounding
 * path. Parsers check the text's shape themselves before calling from_chars, and the throwing
 * forms raise ConvertError. A date-time value holds days from 30.12.1899 in its whole part and the
 * time of day as a fraction; Split turns it into calendar parts that AppendFormatted writes by
 * pattern letters, and ParseDateTime reads "d.m.y [h:n[:s[.z]]]" or a time alone.
 */
#include "core/number_format.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>

#include "core/errors.h"

namespace tarvo {
namespace {

// A finite non-zero magnitude as decimal digits: |v| = d0.d1d2... x 10^exponent.
struct Decimal {
  bool negative = false;
  // The single digit "0" with exponent 0 is how a value rounded away to nothing is held; IsZero
  // tests exactly that.
  std::string digits;  // no trailing zeros, at least one digit
  int exponent = 0;
};

// Rounds half away from zero so that `kept` significant digits stay (kept >= 0).
void RoundDigits(Decimal& d, int kept) {
  if (kept >= static_cast<int>(d.digits.size())) return;
  // kept < 0 means the rounding place lies above the leading digit. Example: 0.004 is digits "4",
  // exponent -3; rounding to 2 decimals gives kept = -3+1+2 = 0, and '4' < '5' gives zero. With
  // 0.005 instead, kept 0 falls through: the digits are emptied, the carry inserts '1' and the
  // exponent becomes -2, giving 0.01.
  if (kept < 0 || (kept == 0 && d.digits[0] < '5')) {
    d.digits = "0";
    d.exponent = 0;
    return;
  }
  // Only the first dropped digit decides the direction; later digits are not looked at.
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
  // The magnitude is formatted and the sign taken separately from signbit, so -0.0 keeps its sign.
  const auto res = precision < 0 ? std::to_chars(buf, buf + sizeof buf, a, format)
                                 : std::to_chars(buf, buf + sizeof buf, a, format, precision);
  const std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
  const size_t e = text.find('e');
  Decimal d;
  d.negative = std::signbit(v);
  // Every character before 'e' except the point is a digit: "1.2345e+02" gives digits "12345" and
  // exponent 2.
  for (char c : text.substr(0, e))
    if (c != '.') d.digits.push_back(c);
  // The '+' of the exponent is skipped because from_chars for integers does not accept a leading
  // plus.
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
  // isnormal leaves out zero, subnormals and non-finite values; those take the 18-digit path.
  if (precision <= 15 && std::isnormal(v)) {
    d = ParseScientific(v, std::chars_format::scientific, -1);
    // Example: 0.1 has the shortest form "1e-01", one digit, so it is returned at once for any
    // precision of 1 or more.
    if (static_cast<int>(d.digits.size()) <= precision) return d;
  }
  // Seventeen digits after the point give the 18 significant digits that RoundDigits then cuts to
  // precision.
  d = ParseScientific(v, std::chars_format::scientific, 17);
  RoundDigits(d, precision);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// Rounds half away from zero so that `decimals` digits stay after the decimal point.
void RoundDecimal(Decimal& d, int decimals) { RoundDigits(d, d.exponent + 1 + decimals); }

bool IsZero(const Decimal& d) { return d.digits == "0"; }

// Positions outside the stored digits read as '0', which is how fixed and exponent text pad with
// zeros on either side.
char DigitAt(const Decimal& d, int index) {
  return index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(index)]
                                                                 : '0';
}

// Fixed notation with exactly `decimals` digits after the point (no point when 0).
std::string FixedText(const Decimal& d, int decimals) {
  std::string out;
  if (d.negative && !IsZero(d)) out.push_back('-');
  // A negative exponent means |v| < 1, so the integer part is a single 0.
  if (d.exponent < 0 || IsZero(d)) {
    out.push_back('0');
  } else {
    // Writes digits 0 through exponent: digits "125" with exponent 3 gives "1250".
    for (int i = 0; i <= d.exponent; ++i) out.push_back(DigitAt(d, i));
  }
  if (decimals > 0) {
    out.push_back('.');
    // Fraction digit i is the digit at exponent+i. Example: 0.0125 (digits "125", exponent -2)
    // with 4 decimals reads indices -1, 0, 1, 2 and writes "0.0125".
    for (int i = 1; i <= decimals; ++i) out.push_back(IsZero(d) ? '0' : DigitAt(d, d.exponent + i));
  }
  return out;
}

// Exponent notation "d.dddE-5"; minExpDigits pads the exponent, forceSign writes "+".
std::string ExponentText(const Decimal& d, int decimals, int minExpDigits, bool forceSign) {
  std::string out;
  // Unlike FixedText, the '-' is written also for a zero Decimal marked negative.
  if (d.negative) out.push_back('-');
  out.push_back(d.digits[0]);
  if (decimals > 0) {
    out.push_back('.');
    for (int i = 1; i <= decimals; ++i) out.push_back(DigitAt(d, i));
  }
  out.push_back('E');
  // A zero is written with exponent 0 whatever its stored exponent.
  const int e = IsZero(d) ? 0 : d.exponent;
  if (e < 0) {
    out.push_back('-');
  } else if (forceSign) {
    out.push_back('+');
  }
  std::string digits = std::to_string(std::abs(e));
  // The 'e' conversion passes 3 here, so 1.5 comes out as "1.5E+000"; GeneralText passes 0 and
  // gets "1.5E0".
  if (static_cast<int>(digits.size()) < minExpDigits)
    digits.insert(0, static_cast<size_t>(minExpDigits) - digits.size(), '0');
  return out + digits;
}

// nullptr for any finite value; every writer asks this first, because ToDecimal and the Decimal
// writers take only finite values.
const char* SpecialText(double v) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  return nullptr;
}

std::string GeneralText(double v, int digits) {
  if (const char* s = SpecialText(v)) return s;
  // Zero is answered directly, since ToDecimal expects a non-zero magnitude.
  if (v == 0) return "0";
  digits = std::clamp(digits, 1, 17);
  const Decimal d = ToDecimal(v, digits);
  // Fixed notation is used when the decimal exponent lies in [-4, digits). Example: 1234.5 gives
  // digits "12345", exponent 3, so 1 decimal and "1234.5"; 1E20 has exponent 20 >= 15 and is
  // written "1E20"; 1.5E-7 has exponent -7 and becomes "1.5E-7".
  if (d.exponent >= -4 && d.exponent < digits) {
    const int decimals = std::max(0, static_cast<int>(d.digits.size()) - 1 - d.exponent);
    return FixedText(d, decimals);
  }
  return ExponentText(d, static_cast<int>(d.digits.size()) - 1, 0, false);
}

std::string FixedRounded(double v, int decimals) {
  if (const char* s = SpecialText(v)) return s;
  decimals = std::clamp(decimals, 0, 18);
  // The value is first cut to 15 significant digits and only then rounded to the decimals asked
  // for. Example: 2.675 is stored a little below 2.675, but its 15-digit form is 2.67500000000000,
  // so two decimals give "2.68".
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
  // A string of blanks only fails.
  if (s.empty()) return false;
  bool negative = false;
  std::string_view body = s;
  // The sign is removed and applied at the end, so from_chars sees an unsigned body; it would not
  // accept a '+' itself.
  if (body[0] == '+' || body[0] == '-') {
    negative = body[0] == '-';
    body.remove_prefix(1);
  }
  // Validate the shape ourselves: from_chars alone accepts "inf", "nan" and hex forms.
  size_t i = 0;
  // These counters serve only to tell overflow from underflow when from_chars reports out of
  // range.
  size_t mantissaDigits = 0;
  int leadingZeros = 0;   // fraction zeros before the first significant digit
  int integerDigits = 0;  // significant digits before the point
  bool seenNonZero = false;
  // Leading zeros of the integer part are not counted: "007.5" has integerDigits 1.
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
  // A mantissa without digits, such as "." or "e5", fails.
  if (mantissaDigits == 0) return false;
  long exponent = 0;
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    ++i;
    bool expNegative = false;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) expNegative = body[i++] == '-';
    if (i == body.size() || !IsDigit(body[i])) return false;
    while (i < body.size() && IsDigit(body[i])) {
      // The exponent saturates at 100000 so the long cannot overflow; any exponent that large is
      // far outside the double range anyway.
      exponent = std::min(exponent * 10 + (body[i] - '0'), 100000L);
      ++i;
    }
    if (expNegative) exponent = -exponent;
  }
  // Any character left after the exponent makes the whole text invalid.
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
      // Text beyond the 15-digit spelling of the largest double still fails as an overflow;
      // anything up to it reads as the largest double.
      if (w.ec != std::errc() || wide > kLargestWritten) return false;
      magnitude = std::numeric_limits<double>::max();
    } else {
      // An underflow reads as zero; with a '-' sign it becomes -0.0.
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
  // Unlike ParseFloat, no blanks are trimmed: " 5" fails.
  if (s.empty()) return false;
  std::string_view body = s;
  // A '+' is taken only before a digit, so "+-5" and "+" fail; from_chars handles '-' itself but
  // not '+'.
  if (body[0] == '+') {
    body.remove_prefix(1);
    if (body.empty() || !IsDigit(body[0])) return false;
  }
  const auto res = std::from_chars(body.data(), body.data() + body.size(), v);
  // Values outside Int's range make from_chars report an error, and any trailing character fails,
  // so "12a" is rejected.
  return res.ec == std::errc() && res.ptr == body.data() + body.size();
}

[[noreturn]] void ThrowNotFloat(std::string_view s) {
  throw ConvertError("'" + std::string(s) + "' is not a valid floating point value");
}
[[noreturn]] void ThrowNotInt(std::string_view s) {
  throw ConvertError("'" + std::string(s) + "' is not a valid integer value");
}

}  // namespace

// Fifteen significant digits in %g-like form: 0.1 gives "0.1", 1E20 gives "1E20".
std::string FloatToStr(double v) { return GeneralText(v, 15); }
std::string FloatToStrG(double v, int digits) { return GeneralText(v, digits); }
std::string FloatToStrF(double v, int decimals) { return FixedRounded(v, decimals); }

std::string FloatToStrExact(double v) {
  char buf[32];
  // 32 bytes is the bound FloatToCharsExact passes to to_chars.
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
  // Zero, non-finite values and magnitudes from 1E15 up are left to to_chars; NaN fails both
  // comparisons and is sent there too.
  if (!(a > 0 && a < 1e15)) return nullptr;
  int k = 0;
  uint64_t m = 0;
  // Finds the fewest decimals k for which m / 10^k reproduces |v|. Example: 0.1 at k = 0 gives m =
  // 0, which does not match; at k = 1 the scaled value is 1, m = 1, and 1 / 10 == 0.1, so k = 1.
  for (;; ++k) {
    if (k == 9) return nullptr;
    const double scaled = a * kPow10[k];
    // Keeping the scaled value below 1E15 keeps m exact as a double and at most 15 digits long.
    if (scaled >= 1e15) return nullptr;
    m = static_cast<uint64_t>(scaled + 0.5);
    if (static_cast<double>(m) / kPow10[k] == a) break;
  }
  char digits[20];
  int n = 0;
  // Digits are stored least significant first; m is never 0 here, since m / 10^k equals a value
  // greater than zero.
  for (uint64_t rest = m; rest != 0; rest /= 10) digits[n++] = static_cast<char>('0' + rest % 10);
  // Significant digits and decimal exponent of the scientific form.
  int significant = n;
  // For a whole number, trailing zeros of m are not significant in the scientific form: 1200 needs
  // only "1.2e+03".
  if (k == 0)
    while (significant > 1 && digits[n - significant] == '0') --significant;
  const int exponent = n - k - 1;
  const int negative = v < 0 ? 1 : 0;
  // Example: 0.125 (m = 125, k = 3, n = 3, exponent -1) has fixed length 5 ("0.125") and
  // scientific length 8 ("1.25e-01"); to_chars always writes a sign and at least two exponent
  // digits, hence the 2 + 2.
  const int fixedLength = negative + (n > k ? n - k : 1) + (k > 0 ? k + 1 : 0);
  const int scientificLength =
      negative + significant + (significant > 1 ? 1 : 0) + 2 + (std::abs(exponent) >= 100 ? 3 : 2);
  // Fixed is kept when it is not longer. Example: 1E14 (k = 0, n = 15, one significant digit) has
  // fixed length 15 against 5, so to_chars writes "1e+14".
  if (fixedLength > scientificLength) return nullptr;
  char* p = first;
  if (negative) *p++ = '-';
  // Below 1 the text is "0." then k - n zeros then the digits: 0.005 (m = 5, k = 3) gives "0.005".
  if (n <= k) {
    *p++ = '0';
    *p++ = '.';
    for (int z = n; z < k; ++z) *p++ = '0';
    for (int i = n - 1; i >= 0; --i) *p++ = digits[i];
    return p;
  }
  for (int i = n - 1; i >= 0; --i) {
    *p++ = digits[i];
    // The point follows the digit with k digits still to its right: 12.5 (m = 125, k = 1) gives
    // "12.5".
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
  // The caller must provide 32 bytes at first; to_chars writes the shortest round-trip form.
  return std::to_chars(first, first + 32, v).ptr;
}

double StrToFloat(std::string_view s) {
  double v;
  if (!ParseFloat(s, v)) ThrowNotFloat(s);
  return v;
}

// v is written only when the text is valid; on failure it keeps its previous value.
bool TryStrToFloat(std::string_view s, double& v) { return ParseFloat(s, v); }

// Any text outside the int32 range, such as "2147483648", throws like malformed text.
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

// ---- printf-style patterns ----

namespace {

// Flags as in printf; width and precision are -1 when the pattern gives none.
struct FormatField {
  bool left = false, plus = false, space = false, zero = false;
  int width = -1;
  int precision = -1;
  char conversion = 0;
};

[[noreturn]] void ThrowBadFormat(std::string_view pattern) {
  throw ConvertError("Format '" + std::string(pattern) + "' invalid or incompatible with argument");
}

std::string IntegerText(const FormatField& field, double v, std::string_view pattern) {
  // Integer conversions accept only whole finite values of magnitude below 2^63: 1.5 with %d
  // throws.
  if (!std::isfinite(v) || v != std::trunc(v) || std::fabs(v) >= 9.2233720368547758e18)
    ThrowBadFormat(pattern);
  const int64_t n = static_cast<int64_t>(v);
  const bool hex = field.conversion == 'x' || field.conversion == 'X';
  char buf[32];
  // The magnitude is computed in unsigned arithmetic so negation cannot overflow a signed value.
  const uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  // A negative value under a hex conversion is written in its 64-bit two's complement form: -1
  // with %x gives "ffffffffffffffff" and no sign.
  std::string digits(buf, std::to_chars(buf, buf + sizeof buf, hex && n < 0 ? static_cast<uint64_t>(n)
                                                                            : magnitude,
                                        hex ? 16 : 10).ptr);
  if (hex) {
    for (char& c : digits) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (field.conversion == 'x')
      for (char& c : digits) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // Precision is a minimum digit count, and the sign goes before those zeros: -42 with %.5d gives
  // "-00042".
  if (field.precision > static_cast<int>(digits.size()))
    digits.insert(0, static_cast<size_t>(field.precision) - digits.size(), '0');
  return (n < 0 && !hex ? "-" : "") + digits;
}

std::string ConvertOne(const FormatField& field, double v, std::string_view pattern) {
  switch (field.conversion) {
    case 'd': case 'i': case 'u': case 'x': case 'X':
      return IntegerText(field, v, pattern);
    case 'f': case 'F': case 'n': case 'N':
      // f, F, n and N all give plain fixed text, two decimals unless a precision is given.
      return FixedRounded(v, field.precision < 0 ? 2 : field.precision);
    case 'g': case 'G':
      // Precision counts significant digits here, and 0 is taken as 1.
      return GeneralText(v, field.precision < 0 ? 15 : std::max(field.precision, 1));
    case 'e': case 'E': {
      if (const char* s = SpecialText(v)) return s;
      // Example: 1234 with %.3e is cut to digits "123", exponent 3, and written "1.23E+003".
      const int digits = std::clamp(field.precision < 0 ? 15 : field.precision, 1, 17);
      // A zero keeps its sign, so -0.0 is written with a leading '-'.
      const Decimal d = v == 0 ? Decimal{std::signbit(v), "0", 0} : ToDecimal(v, digits);
      return ExponentText(d, digits - 1, 3, true);
    }
    case 's': case 'S': {
      // %s writes FloatToStr's text, cut to the precision when one is given.
      std::string s = FloatToStr(v);
      if (field.precision >= 0 && field.precision < static_cast<int>(s.size()))
        s.resize(static_cast<size_t>(field.precision));
      return s;
    }
    // Any other conversion character, including a letter this switch does not list, throws.
    default:
      ThrowBadFormat(pattern);
  }
}

std::string Pad(std::string text, const FormatField& field) {
  const bool numeric = field.conversion != 's' && field.conversion != 'S';
  // '+' or ' ' is added only before text starting with a digit, so NAN, INF and negative numbers
  // get no extra sign.
  if (numeric && text[0] != '-' && std::isdigit(static_cast<unsigned char>(text[0]))) {
    if (field.plus) text.insert(0, 1, '+');
    else if (field.space) text.insert(0, 1, ' ');
  }
  // Width is a minimum; longer text is never cut.
  if (field.width <= static_cast<int>(text.size())) return text;
  const size_t fill = static_cast<size_t>(field.width) - text.size();
  if (field.left) return text + std::string(fill, ' ');
  // Zero fill goes after any sign and only for text ending in a digit. Example: -3.5 with %08.2f
  // becomes "-0003.50", while INF is padded with spaces.
  if (field.zero && numeric && std::isdigit(static_cast<unsigned char>(text.back()))) {
    const size_t signLen = (text[0] == '-' || text[0] == '+' || text[0] == ' ') ? 1 : 0;
    return text.insert(signLen, fill, '0');
  }
  return std::string(fill, ' ') + text;
}

int ReadNumber(std::string_view p, size_t& i) {
  int n = 0;
  while (i < p.size() && IsDigit(p[i])) n = std::min(n * 10 + (p[i++] - '0'), 1000);
  return n;
}

}  // namespace

std::string FormatNumber(std::string_view pattern, double v) {
  std::string out;
  bool used = false;
  for (size_t i = 0; i < pattern.size();) {
    const char c = pattern[i++];
    if (c != '%') {
      out.push_back(c);
      continue;
    }
    // "%%" writes one '%' and uses no value.
    if (i < pattern.size() && pattern[i] == '%') {
      out.push_back('%');
      ++i;
      continue;
    }
    // There is only one value, so a second placeholder throws.
    if (used) ThrowBadFormat(pattern);  // a second placeholder has no value
    FormatField field;
    // Flags may come in any order and repeat.
    for (; i < pattern.size(); ++i) {
      const char f = pattern[i];
      if (f == '-') field.left = true;
      else if (f == '+') field.plus = true;
      else if (f == ' ') field.space = true;
      else if (f == '0') field.zero = true;
      else break;
    }
    if (i < pattern.size() && IsDigit(pattern[i])) field.width = ReadNumber(pattern, i);
    if (i < pattern.size() && pattern[i] == '.') {
      ++i;
      field.precision = ReadNumber(pattern, i);
    }
    // A pattern ending before its conversion character, such as "%5", throws.
    if (i == pattern.size()) ThrowBadFormat(pattern);
    field.conversion = pattern[i++];
    // Example: "%6.1f" of 3.14159 becomes "   3.1".
    out += Pad(ConvertOne(field, v, pattern), field);
    used = true;
  }
  return out;
}

// ---- date and time ----

namespace {

constexpr int64_t kMsPerDay = 86400000;
// Days from 01.01.0001 to 31.12.9999 around the base date 30.12.1899.
constexpr int64_t kMinDay = -693593;
constexpr int64_t kMaxDay = 2958465;

// Days since 01.01.1970 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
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

// The offset between day numbers from 01.01.1970 and day numbers from the base date; subtracting
// it turns the one into the other.
const int64_t kBaseDays = DaysFromCivil(1899, 12, 30);

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // m must be 1..12; callers check the month before calling.
  return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

bool ValidDate(int y, int m, int d) {
  return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= DaysInMonth(y, m);
}

bool ValidTime(int h, int n, int s, int ms) {
  return h >= 0 && h < 24 && n >= 0 && n < 60 && s >= 0 && s < 60 && ms >= 0 && ms < 1000;
}

double DateValue(int y, int m, int d) {
  // Whole days from the base date: 01.01.1900 gives 2.
  return static_cast<double>(DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)) -
                             kBaseDays);
}

double TimeValue(int h, int n, int s, int ms) {
  // Milliseconds of the day over milliseconds per day: 06:00 gives 21600000 / 86400000 = 0.25.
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
  // trunc goes toward zero, so the whole part is the date also for negative values.
  double whole = std::trunc(dt);
  if (whole < kMinDay || whole > kMaxDay) throw ConvertError("Invalid date-time value");
  int64_t day = static_cast<int64_t>(whole);
  // The fraction is taken as a magnitude, matching Combine: -1.25 gives day -1 and 6 hours, i.e.
  // 29.12.1899 06:00.
  int64_t ms = std::llround(std::fabs(dt - whole) * kMsPerDay);
  // Example: 0.9999999999 rounds to 86400000 ms, so it becomes 00:00 of day 1.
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
  // day + kBaseDays counts days from 01.01.1970; adding 4 and reducing mod 7 (with the +7 keeping
  // negative counts in range) gives 0 for Sunday, so count 0 gives 4 + 1 = 5.
  p.dayOfWeek = static_cast<int>(((day + kBaseDays) % 7 + 7 + 4) % 7) + 1;  // 01.01.1970 Thursday
  return p;
}

// Day names are indexed by dayOfWeek - 1 (Sunday first), month names by month - 1.
const char* const kShortDayNames[] = {"Вс", "Пн", "Вт", "Ср", "Чт", "Пт", "Сб"};
const char* const kLongDayNames[] = {"воскресенье", "понедельник", "вторник", "среда",
                                     "четверг",     "пятница",     "суббота"};
const char* const kShortMonthNames[] = {"янв", "фев", "мар", "апр", "май", "июн",
                                        "июл", "авг", "сен", "окт", "ноя", "дек"};
const char* const kLongMonthNames[] = {"Январь", "Февраль", "Март",     "Апрель",
                                       "Май",    "Июнь",    "Июль",     "Август",
                                       "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};

// The patterns that ddddd, dddddd, t, tt and c expand to, and that DateToStr and TimeToStr use.
constexpr std::string_view kShortDate = "dd.mm.yyyy";
constexpr std::string_view kLongDate = "d mmmm yyyy";
constexpr std::string_view kShortTime = "h:nn";
constexpr std::string_view kLongTime = "h:nn:ss";

void Number(std::string& out, int v, int width) {
  // Pads with zeros to width but never cuts: a year of 4 digits under width 2 is not passed here,
  // since 'y' reduces it first.
  std::string s = std::to_string(v);
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), '0');
  out += s;
}

void AppendFormatted(std::string& out, std::string_view pattern, const DateTimeParts& p, int depth) {
  char lastToken = 0;
  for (size_t i = 0; i < pattern.size();) {
    const char raw = pattern[i];
    // Text in double or single quotes is copied as it stands; an unclosed quote runs to the end of
    // the pattern.
    if (raw == '"' || raw == '\'') {
      const size_t end = pattern.find(raw, i + 1);
      const size_t stop = end == std::string_view::npos ? pattern.size() : end;
      out.append(pattern.substr(i + 1, stop - i - 1));
      i = stop == pattern.size() ? stop : stop + 1;
      continue;
    }
    // Letters are case-insensitive, and a run of one letter is one token: "yyyy" is 'y' with n =
    // 4.
    char token = static_cast<char>(std::tolower(static_cast<unsigned char>(raw)));
    size_t run = 1;
    while (i + run < pattern.size() &&
           std::tolower(static_cast<unsigned char>(pattern[i + run])) == token)
      ++run;
    const bool letter = token >= 'a' && token <= 'z';
    // lastToken changes only on letters, so in "hh:mm" the ':' between does not stop the m from
    // meaning minutes.
    if (letter && token == 'm' && lastToken == 'h') token = 'n';  // "hh:mm" means minutes
    if (letter) lastToken = token;
    const int n = static_cast<int>(run);
    switch (token) {
      case 'y':
        // y and yy write the last two digits of the year; three or more letters write four digits.
        if (n <= 2) Number(out, p.year % 100, 2);
        else Number(out, p.year, 4);
        break;
      case 'm':
        // m and mm write the month number, mmm the short name, mmmm or longer the full name.
        if (n <= 2) Number(out, p.month, n);
        else out += (n == 3 ? kShortMonthNames : kLongMonthNames)[p.month - 1];
        break;
      case 'd':
        // d and dd write the day number, ddd and dddd the weekday name, ddddd the short date and
        // six or more the long date.
        if (n <= 2) Number(out, p.day, n);
        else if (n == 3) out += kShortDayNames[p.dayOfWeek - 1];
        else if (n == 4) out += kLongDayNames[p.dayOfWeek - 1];
        else if (depth == 0) AppendFormatted(out, n == 5 ? kShortDate : kLongDate, p, 1);
        break;
      case 'h': Number(out, p.hour, std::min(n, 2)); break;
      case 'n': Number(out, p.minute, std::min(n, 2)); break;
      case 's': Number(out, p.second, std::min(n, 2)); break;
      // z and zz write milliseconds unpadded; three or more z write three digits.
      case 'z': Number(out, p.ms, n >= 3 ? 3 : 1); break;
      case 't':
        // Expansions happen only at depth 0, so an expanded pattern is never expanded again.
        if (depth == 0) AppendFormatted(out, n == 1 ? kShortTime : kLongTime, p, 1);
        break;
      case 'c':
        if (depth == 0) {
          AppendFormatted(out, kShortDate, p, 1);
          // The time part of c is left out at midnight to the second; milliseconds do not count.
          if (p.hour || p.minute || p.second) {
            out.push_back(' ');
            AppendFormatted(out, kLongTime, p, 1);
          }
        }
        break;
      // The date separator '/' is always written as '.'.
      case '/': out.append(run, '.'); break;
      // Any other character, including letters with no meaning here, is copied as it stands.
      default: out.append(pattern.substr(i, run)); break;
    }
    i += run;
  }
}

// Reads 1..maxDigits digits at s[i]; false when there are none.
bool ReadField(std::string_view s, size_t& i, int maxDigits, int& value, int& digits) {
  value = 0;
  digits = 0;
  // Reading stops after maxDigits: "123" with maxDigits 2 reads 12 and leaves the 3, which the
  // caller then rejects.
  while (i < s.size() && IsDigit(s[i]) && digits < maxDigits) {
    value = value * 10 + (s[i++] - '0');
    ++digits;
  }
  return digits > 0;
}

// Hours and minutes are required, seconds are optional, and milliseconds come only after seconds.
bool ParseTime(std::string_view s, size_t& i, double& time) {
  int h, n, sec = 0, ms = 0, len;
  if (!ReadField(s, i, 2, h, len) || i >= s.size() || s[i++] != ':') return false;
  if (!ReadField(s, i, 2, n, len)) return false;
  if (i < s.size() && s[i] == ':') {
    ++i;
    if (!ReadField(s, i, 2, sec, len)) return false;
    if (i < s.size() && s[i] == '.') {
      ++i;
      if (!ReadField(s, i, 3, ms, len)) return false;
      // The fraction is scaled by its length: ".5" is 500 ms, ".05" is 50 ms.
      ms *= len == 1 ? 100 : len == 2 ? 10 : 1;
    }
  }
  if (!ValidTime(h, n, sec, ms)) return false;
  time = TimeValue(h, n, sec, ms);
  return true;
}

int ExpandTwoDigitYear(int yy) {
  // Within fifty years of the current year, as the station's date settings do.
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  const int current = tm.tm_year + 1900;
  // The current century plus yy is moved by one century if needed to fall in the window from 50
  // years before to 49 years after the current year.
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
  // Without a '.' the text is read as a time alone, giving a value in [0, 1).
  if (s.find('.') == std::string_view::npos) {  // time only
    double time;
    if (!ParseTime(s, i, time) || i != s.size()) return false;
    dt = time;
    return true;
  }
  int d, m, y, len;
  // Day first, then month, one or two digits each, separated by '.'.
  if (!ReadField(s, i, 2, d, len) || i >= s.size() || s[i++] != '.') return false;
  if (!ReadField(s, i, 2, m, len) || i >= s.size() || s[i++] != '.') return false;
  if (!ReadField(s, i, 4, y, len)) return false;
  // A year of one or two digits is expanded; "5" and "05" give the same year.
  if (len <= 2) y = ExpandTwoDigitYear(y);
  if (!ValidDate(y, m, d)) return false;
  double time = 0;
  if (i < s.size()) {
    // A time, when present, must follow the date after at least one space.
    if (s[i] != ' ') return false;
    while (i < s.size() && s[i] == ' ') ++i;
    if (!ParseTime(s, i, time) || i != s.size()) return false;
  }
  dt = Combine(DateValue(y, m, d), time);
  return true;
}

}  // namespace

double EncodeDate(int year, int month, int day) {
  // Throws for years outside 1..9999 and for days a month does not have, such as 29.02 of a
  // non-leap year.
  if (!ValidDate(year, month, day)) throw ConvertError("Invalid argument to date encode");
  return DateValue(year, month, day);
}

double EncodeTime(int hour, int minute, int second, int ms) {
  if (!ValidTime(hour, minute, second, ms)) throw ConvertError("Invalid argument to time encode");
  return TimeValue(hour, minute, second, ms);
}

void DecodeDateTime(double dt, int& year, int& month, int& day, int& hour, int& minute,
                    int& second, int& ms) {
  // Split throws ConvertError for non-finite values and days outside 01.01.0001..31.12.9999.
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
  return Combine(DateValue(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday),
                 TimeValue(tm.tm_hour, tm.tm_min, std::min(tm.tm_sec, 59), ms));
}

std::string FormatDateTime(std::string_view pattern, double dt) {
  std::string out;
  // An empty pattern means "c": the short date, plus the long time when it is not midnight.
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

// dt is written only when the text parses.
bool TryStrToDateTime(std::string_view s, double& dt) { return ParseDateTime(s, dt); }

}  // namespace tarvo
