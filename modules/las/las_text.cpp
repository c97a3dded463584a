/*
 * Trims blanks, reads numbers strictly, splits a LAS header line and moves an item's unit into and
 * out of an attribute comment. ParseNumber has two paths: a fast exact path for short plain
 * decimals, and std::from_chars for everything else. SplitHeaderLine picks the '.' and ':' that
 * delimit each field. SplitComment recovers a nonempty unit without blanks or brackets that
 * CommentWithUnit appended. None of the functions share state.
 */
#include "modules/las/las_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace tarvo::las {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  return s;
}

std::string_view Trim(std::string_view s) {
  s = TrimLeft(s);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool ParseNumber(std::string_view text, double& v) {
  const char* p = text.data();
  const char* end = p + text.size();
  // Plain decimals of up to 15 digits ("-1234.5678"), the bulk of a data section: the
  // digits form an exact integer m < 2^53 and m / 10^k, a division of two exact
  // doubles, is correctly rounded, as from_chars would give it.
  static constexpr double kPow10[] = {1,    1e1,  1e2,  1e3,  1e4,  1e5,  1e6, 1e7,
                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const bool negative = p < end && *p == '-';
  // One sign of either kind is skipped, but only '-' negates the result.
  const char* q = p + ((p < end && (*p == '-' || *p == '+')) ? 1 : 0);
  uint64_t m = 0;
  int digits = 0;
  int decimals = 0;
  // The digit count covers integer and fraction digits together. A longer run may wrap m, but then
  // the count exceeds 15 and m is never used.
  for (; q < end && IsDigit(*q); ++q, ++digits) m = m * 10 + static_cast<uint64_t>(*q - '0');
  if (q < end && *q == '.') {
    const char* point = ++q;
    for (; q < end && IsDigit(*q); ++q, ++digits) m = m * 10 + static_cast<uint64_t>(*q - '0');
    // Here decimals is at most the digit count, so on the fast path it is at most 15 and stays
    // inside kPow10. For "-1234.5678": m = 12345678, decimals = 4, 12345678 / 1e4 = 1234.5678,
    // then negated.
    decimals = static_cast<int>(q - point);
  }
  // The fast path needs the whole text consumed and at least one digit, which rejects "", "-" and
  // ".". "5." reads as 5 and ".5" as 0.5.
  if (q == end && digits > 0 && digits <= 15) {
    const double r = static_cast<double>(m) / kPow10[decimals];
    v = negative ? -r : r;
    return true;
  }
  // Everything else (exponents, long mantissas) through from_chars, which takes no
  // '+'; a sign must be followed by a digit or the point.
  if (p < end && *p == '+' && p + 1 < end && (IsDigit(p[1]) || p[1] == '.')) ++p;
  // Only '-', '.' or a digit may lead from here, which keeps out the words from_chars would accept
  // as well as a leading blank.
  if (p == end || (*p != '-' && *p != '.' && !IsDigit(*p))) return false;  // "inf", "nan"
  const auto result = std::from_chars(p, end, v, std::chars_format::general);
  // The finite test catches "-inf" and "-nan", which pass the check above. Hexadecimal stops after
  // "0", so the end is not reached and the text is rejected.
  return result.ec == std::errc() && result.ptr == end && std::isfinite(v);
}

bool IsNumberValue(std::string_view text, double& v) {
  std::string_view digits = text;
  if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) digits.remove_prefix(1);
  // A zero followed by another digit after the sign marks a code, so "0123" and "-007" are
  // rejected while "0" and "0.5" still pass.
  if (digits.size() > 1 && digits[0] == '0' && IsDigit(digits[1])) return false;
  return ParseNumber(text, v);
}

bool SplitHeaderLine(std::string_view line, std::string& mnemonic, std::string& unit, std::string& value,
                     std::string& description) {
  line = Trim(line);
  size_t colon = std::string_view::npos;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] != ':') continue;
    // A ':' between two digits belongs to the value. In "DATE. 13:45:00 : LOG DATE" both time
    // colons are skipped and the description starts after " : ".
    if (i > 0 && i + 1 < line.size() && IsDigit(line[i - 1]) && IsDigit(line[i + 1])) continue;
    colon = i;
    break;
  }
  const size_t dot = line.find('.');
  // The first '.' must come before the chosen ':'; with no ':' the npos comparison never fails.
  if (dot == std::string_view::npos || dot > colon) return false;
  mnemonic = Trim(line.substr(0, dot));
  if (mnemonic.empty()) return false;
  const std::string_view left = line.substr(0, colon == std::string_view::npos ? line.size() : colon);
  // The unit runs from just after the first '.' to the first blank. " NULL. -999.25 : NULL VALUE"
  // therefore gives an empty unit and the value "-999.25", whose own '.' is never searched.
  size_t unitEnd = dot + 1;
  while (unitEnd < left.size() && !IsBlank(left[unitEnd])) ++unitEnd;
  unit = left.substr(dot + 1, unitEnd - dot - 1);
  value = Trim(left.substr(unitEnd));
  description = colon == std::string_view::npos ? std::string() : std::string(Trim(line.substr(colon + 1)));
  return true;
}

std::string CommentWithUnit(const std::string& description, const std::string& unit) {
  if (unit.empty()) return description;
  return description.empty() ? "[" + unit + "]" : description + " [" + unit + "]";
}

void SplitComment(const std::string& comment, std::string& description, std::string& unit) {
  description = comment;
  unit.clear();
  if (comment.empty() || comment.back() != ']') return;
  const size_t open = comment.rfind('[');
  // The '[' must open the comment or follow a blank, so "A[MM]" keeps no unit.
  if (open == std::string::npos || (open > 0 && comment[open - 1] != ' ')) return;
  const std::string inner = comment.substr(open + 1, comment.size() - open - 2);
  // An inner part holding a blank, tab or bracket is not a unit: "X [A B]" stays whole.
  if (inner.empty() || inner.find_first_of(" \t[]") != std::string::npos) return;
  unit = inner;
  description = comment.substr(0, open > 0 ? open - 1 : 0);
}

}  // namespace tarvo::las
