/*
 * Formats one double through a printf-like pattern. FormatNumber copies literal text, turns %%
 * into %, parses the single placeholder into a FormatField, lets ConvertOne produce the bare text
 * for the conversion letter and Pad add the sign flag and width. A malformed or second placeholder
 * throws through ThrowBadFormat.
 */
#include "core/format_pattern.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "core/errors.h"
#include "core/number_text.h"

namespace tarvo {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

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
  // Fractions, infinities and NaN are rejected, and the bound keeps the value inside int64_t range
  // for the cast below.
  if (!std::isfinite(v) || v != std::trunc(v) || std::fabs(v) >= 9.2233720368547758e18)
    ThrowBadFormat(pattern);
  const int64_t n = static_cast<int64_t>(v);
  const bool hex = field.conversion == 'x' || field.conversion == 'X';
  char buf[32];
  // Hex prints the 64-bit two's-complement pattern of a negative value with no minus sign, so %x
  // of -1 gives ffffffffffffffff; decimal prints the magnitude and adds the sign at the end.
  const uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  std::string digits(buf, std::to_chars(buf, buf + sizeof buf, hex && n < 0 ? static_cast<uint64_t>(n)
                                                                            : magnitude,
                                        hex ? 16 : 10).ptr);
  if (hex) {
    for (char& c : digits) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (field.conversion == 'x')
      for (char& c : digits) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // Zeros for precision go in before the sign is added: %.5d of -42 gives -00042.
  if (field.precision > static_cast<int>(digits.size()))
    digits.insert(0, static_cast<size_t>(field.precision) - digits.size(), '0');
  return (n < 0 && !hex ? "-" : "") + digits;
}

std::string ConvertOne(const FormatField& field, double v, std::string_view pattern) {
  switch (field.conversion) {
    case 'd': case 'i': case 'u': case 'x': case 'X':
      return IntegerText(field, v, pattern);
    case 'f': case 'F': case 'n': case 'N':
      return FloatToStrF(v, field.precision < 0 ? 2 : field.precision);
    case 'g': case 'G':
      // %g uses at least one significant digit, so %.0g acts as %.1g.
      return FloatToStrG(v, field.precision < 0 ? 15 : std::max(field.precision, 1));
    case 'e': case 'E':
      return FloatToStrE(v, field.precision < 0 ? 15 : field.precision);
    case 's': case 'S': {
      std::string s = FloatToStr(v);
      // %s cuts the FloatToStr text to precision characters.
      if (field.precision >= 0 && field.precision < static_cast<int>(s.size()))
        s.resize(static_cast<size_t>(field.precision));
      return s;
    }
    default:
      // Any other letter, such as c or p, throws.
      ThrowBadFormat(pattern);
  }
}

std::string Pad(std::string text, const FormatField& field) {
  const bool numeric = field.conversion != 's' && field.conversion != 'S';
  // The + or blank flag applies only when the text starts with a digit; + wins over blank.
  if (numeric && text[0] != '-' && std::isdigit(static_cast<unsigned char>(text[0]))) {
    if (field.plus) text.insert(0, 1, '+');
    else if (field.space) text.insert(0, 1, ' ');
  }
  if (field.width <= static_cast<int>(text.size())) return text;
  const size_t fill = static_cast<size_t>(field.width) - text.size();
  if (field.left) return text + std::string(fill, ' ');
  // Zeros go after any sign, only for numeric text ending in a digit, and - wins over 0: %06d of
  // -42 gives -00042.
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
    if (i < pattern.size() && pattern[i] == '%') {
      out.push_back('%');
      ++i;
      continue;
    }
    if (used) ThrowBadFormat(pattern);  // a second placeholder has no value
    FormatField field;
    // Flags may come in any order and repeat; a leading 0 is read here as the flag, so %05d is the
    // 0 flag with width 5.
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
      // A dot without digits gives precision 0.
      field.precision = ReadNumber(pattern, i);
    }
    // A pattern ending inside a placeholder throws.
    if (i == pattern.size()) ThrowBadFormat(pattern);
    field.conversion = pattern[i++];
    out += Pad(ConvertOne(field, v, pattern), field);
    used = true;
  }
  // A pattern without a placeholder returns its literal text and ignores v.
  return out;
}

}  // namespace tarvo
