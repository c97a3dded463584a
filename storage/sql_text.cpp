/*
 * Turns text into the SQL the storage runs and back: it splits scripts into statements, writes
 * doubles in their shortest exact form, and writes attribute values in their stored text form.
 */
#include "storage/sql_text.h"

#include <charconv>
#include <cctype>

#include "core/text_codec.h"

namespace tarvo {

std::vector<std::string_view> SplitSqlStatements(std::string_view text) {
  std::vector<std::string_view> out;
  auto push = [&](size_t from, size_t to) {
    while (from < to && std::isspace(static_cast<unsigned char>(text[from]))) ++from;
    while (to > from && std::isspace(static_cast<unsigned char>(text[to - 1]))) --to;
    if (to > from) out.push_back(text.substr(from, to - from));
  };
  char quote = 0;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quote) {
      // Inside a quote, a backslash skips the next character, except within backtick identifiers,
      // so 'a\';b' stays one text.
      if (c == '\\' && quote != '`') ++i;  // the escaped character is part of the text
      else if (c == quote) quote = 0;      // a doubled quote re-opens at once
      continue;
    }
    if (c == '\'' || c == '"' || c == '`') {
      quote = c;
    } else if (c == ';') {
      // "x='a;b'; y" gives "x='a;b'" and "y".
      push(start, i);
      start = i + 1;
    }
  }
  // Text after the last semicolon still forms a final statement.
  push(start, text.size());
  return out;
}

void AppendDouble(std::string& out, double v) {
  // 32 bytes hold any shortest double text, which is at most 24 characters.
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

namespace {

std::string CurrencyText(int64_t scaled) {
  // Exact decimal of amount / 10,000 with trailing zeros removed.
  bool negative = scaled < 0;
  // Negating in unsigned arithmetic keeps the most negative value from overflowing.
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
  std::string text = std::to_string(magnitude / 10000);
  uint64_t fraction = magnitude % 10000;
  if (fraction != 0) {
    // For 12500, the fraction is 2500; adding 10000 gives "12500", dropping the leading 1 gives
    // "2500", and trimming gives "25", so the result is "1.25". An input of -5 gives "-0.0005".
    std::string digits = std::to_string(fraction + 10000).substr(1);
    while (digits.back() == '0') digits.pop_back();
    text += "." + digits;
  }
  return negative ? "-" + text : text;
}

}  // namespace

std::string StoredValueText(const TVariant& value) {
  std::string out;
  char buf[32];
  switch (value.Kind()) {
    case VariantKind::Single: {
      // The float overload writes the shortest float text, so 0.1f gives 0.1 rather than the
      // digits of its widened double.
      auto r = std::to_chars(buf, buf + sizeof buf, value.SingleValue());
      return std::string(buf, r.ptr);
    }
    case VariantKind::Double:
      AppendDouble(out, value.DoubleValue());
      return out;
    case VariantKind::Currency:
      return CurrencyText(value.IntValue());
    case VariantKind::String:
      return value.StringValue();
    case VariantKind::WideString:
      return Utf16ToUtf8(value.WideValue());
    default:
      return value.ToText();  // integers, date-times, Booleans, Empty, Null
  }
}

}  // namespace tarvo
