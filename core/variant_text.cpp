#include <cmath>

#include "core/date_time.h"
#include "core/errors.h"
#include "core/number_text.h"
#include "core/text_codec.h"
#include "core/variant.h"

namespace tarvo {
namespace {

// Besides Empty and Null, only String and WideString get names of their own; WideString is
// reported as OleStr in the error text.
const char* KindName(VariantKind kind) {
  switch (kind) {
    case VariantKind::Empty: return "Empty";
    case VariantKind::Null: return "Null";
    case VariantKind::String: return "String";
    case VariantKind::WideString: return "OleStr";
    default: return "Variant";
  }
}

[[noreturn]] void ThrowNotDouble(VariantKind kind) {
  throw ConvertError(std::string("Could not convert variant of type (") + KindName(kind) +
                     ") into type (Double)");
}

// Only the space character is trimmed at both ends before parsing, so " 2.5 " gives 2.5.
double TextToDouble(std::string_view text, VariantKind kind) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  double v;
  if (!TryStrToFloat(text, v)) ThrowNotDouble(kind);
  return v;
}

// Exact decimal text of a currency amount: up to four decimals, trailing zeros dropped.
std::string CurrencyText(int64_t scaled) {
  // Negating through uint64_t keeps even the smallest int64_t representable. Example: -12345 gives
  // magnitude 12345, integer part "-1" and fraction "2345", so "-1.2345"; 1500000 gives "150" with
  // fraction "0" padded to "0000" and then dropped.
  const uint64_t magnitude = scaled < 0 ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
  std::string text = (scaled < 0 ? "-" : "") + std::to_string(magnitude / 10000);
  std::string fraction = std::to_string(magnitude % 10000);
  fraction.insert(0, 4 - fraction.size(), '0');
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  return fraction.empty() ? text : text + "." + fraction;
}

// Date only when there is no time of day, time only on the base date (day 0).
// A value outside the calendar (years 1..9999) is shown as its number.
std::string DateTimeText(double dt) {
  try {
    // trunc is 0 for every value between -1 and 1, so 0.25 shows as a time alone; 45000.0 is whole
    // and shows as a date; 45000.25 shows both.
    if (std::trunc(dt) == 0) return TimeToStr(dt);
    if (dt == std::trunc(dt)) return DateToStr(dt);
    return DateToStr(dt) + " " + TimeToStr(dt);
  } catch (const ConvertError&) {
    return FloatToStr(dt);
  }
}

}  // namespace

double TVariant::ToDouble() const {
  switch (kind_) {
    case VariantKind::Int8: case VariantKind::Int16: case VariantKind::Int32:
    case VariantKind::Int64: case VariantKind::UInt8: case VariantKind::UInt16:
    case VariantKind::UInt32:
      return static_cast<double>(IntValue());
    case VariantKind::Single: return SingleValue();
    case VariantKind::Double: case VariantKind::DateTime: return DoubleValue();
    case VariantKind::Currency: return static_cast<double>(IntValue()) / 10000.0;
    case VariantKind::Boolean: return BoolValue() ? 1.0 : 0.0;
    case VariantKind::String: return TextToDouble(StringValue(), kind_);
    case VariantKind::WideString: return TextToDouble(Utf16ToUtf8(WideValue()), kind_);
    case VariantKind::Empty: case VariantKind::Null: break;
  }
  ThrowNotDouble(kind_);
}

std::string TVariant::ToText() const {
  switch (kind_) {
    case VariantKind::Empty: case VariantKind::Null: return {};
    case VariantKind::Int8: case VariantKind::Int16: case VariantKind::Int32:
    case VariantKind::Int64: case VariantKind::UInt8: case VariantKind::UInt16:
    case VariantKind::UInt32:
      return IntToStr(IntValue());
    // A single holds about 7 significant digits; more would show binary noise (0.1 -> 0.1).
    case VariantKind::Single: return FloatToStrG(SingleValue(), 7);
    case VariantKind::Double: return FloatToStr(DoubleValue());
    case VariantKind::Currency: return CurrencyText(IntValue());
    case VariantKind::DateTime: return DateTimeText(DoubleValue());
    case VariantKind::Boolean: return BoolValue() ? "True" : "False";
    case VariantKind::String: return StringValue();
    case VariantKind::WideString: return Utf16ToUtf8(WideValue());
  }
  return {};
}

}  // namespace tarvo
