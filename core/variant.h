#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "kvrcore_global.h"

namespace tarvo {

// The kinds a variant (attribute value) can hold. The kind is kept exactly as set:
// a value is never converted to match the attribute's AttrType.
enum class VariantKind : uint8_t {
  Empty,
  Null,
  Int8,
  Int16,
  Int32,
  Int64,
  UInt8,
  UInt16,
  UInt32,
  Single,
  Double,
  Currency,   // amount x 10,000 as a 64-bit integer
  DateTime,   // days since 30.12.1899, fraction = time of day
  Boolean,
  String,     // narrow string, UTF-8 in memory
  WideString  // UTF-16 code units
};

// A tagged value. Integers of every width are held as int64_t, Single as float,
// Double and DateTime as double, Currency as its scaled int64_t.
class KVRCORE_EXPORT TVariant {
 public:
  TVariant() = default;  // Empty

  static TVariant Null();
  static TVariant Int8(int8_t v);
  static TVariant Int16(int16_t v);
  static TVariant Int32(int32_t v);
  static TVariant Int64(int64_t v);
  static TVariant UInt8(uint8_t v);
  static TVariant UInt16(uint16_t v);
  static TVariant UInt32(uint32_t v);
  static TVariant Single(float v);
  static TVariant Double(double v);
  static TVariant CurrencyScaled(int64_t scaled);  // raw amount x 10,000
  static TVariant DateTime(double days);
  static TVariant Boolean(bool v);
  static TVariant String(std::string utf8);
  static TVariant WideString(std::u16string text);

  VariantKind Kind() const { return kind_; }
  bool IsEmpty() const { return kind_ == VariantKind::Empty; }
  bool IsNull() const { return kind_ == VariantKind::Null; }
  bool IsInteger() const;  // any of the signed and unsigned integer kinds
  bool IsFloat() const;    // Single, Double, Currency, DateTime

  // Raw accessors; the caller checks the kind first.
  int64_t IntValue() const { return std::get<int64_t>(data_); }  // integers, Currency (scaled)
  float SingleValue() const { return std::get<float>(data_); }
  double DoubleValue() const { return std::get<double>(data_); }  // Double, DateTime
  bool BoolValue() const { return std::get<bool>(data_); }
  const std::string& StringValue() const { return std::get<std::string>(data_); }
  const std::u16string& WideValue() const { return std::get<std::u16string>(data_); }

  // The value as a number: integers, floats, Currency (divided by 10,000), DateTime,
  // Boolean (true = 1) and numeric texts ("." decimal
  // separator). Throws ConvertError for Empty, Null and texts that are not numbers.
  double ToDouble() const;

  // The value as text, formatted with the system's number and date-time rules
  // (shortest 15-digit general form, 7 digits for Single, "dd.mm.yyyy h:nn:ss" for
  // date-times with the date alone when the time is 0 and the time alone on day 0,
  // "True"/"False" for Booleans, empty for Empty and Null).
  std::string ToText() const;

  bool operator==(const TVariant& other) const = default;

 private:
  TVariant(VariantKind kind, std::variant<std::monostate, int64_t, float, double, bool, std::string,
                                          std::u16string> data)
      : kind_(kind), data_(std::move(data)) {}

  VariantKind kind_ = VariantKind::Empty;
  std::variant<std::monostate, int64_t, float, double, bool, std::string, std::u16string> data_;
};

}  // namespace tarvo
