/*
 * Builds tagged values through named factories and classifies their kinds. Every integer width is
 * widened into the int64_t alternative, so IntValue reads each of them, while Currency keeps its
 * scaled int64_t and DateTime a double; the kind tag, not the stored alternative, says which of
 * these a value is. IsFloat counts Currency among the floats although it holds an int64_t, so a
 * raw read of it uses IntValue, not DoubleValue.
 */
#include "core/variant.h"

namespace tarvo {

// Null and Empty both hold monostate, but the defaulted == also compares the kind, so Null() never
// equals a default-made TVariant.
TVariant TVariant::Null() { return {VariantKind::Null, std::monostate{}}; }
TVariant TVariant::Int8(int8_t v) { return {VariantKind::Int8, int64_t{v}}; }
TVariant TVariant::Int16(int16_t v) { return {VariantKind::Int16, int64_t{v}}; }
TVariant TVariant::Int32(int32_t v) { return {VariantKind::Int32, int64_t{v}}; }
TVariant TVariant::Int64(int64_t v) { return {VariantKind::Int64, v}; }
TVariant TVariant::UInt8(uint8_t v) { return {VariantKind::UInt8, int64_t{v}}; }
TVariant TVariant::UInt16(uint16_t v) { return {VariantKind::UInt16, int64_t{v}}; }
TVariant TVariant::UInt32(uint32_t v) { return {VariantKind::UInt32, int64_t{v}}; }
TVariant TVariant::Single(float v) { return {VariantKind::Single, v}; }
TVariant TVariant::Double(double v) { return {VariantKind::Double, v}; }
TVariant TVariant::CurrencyScaled(int64_t scaled) { return {VariantKind::Currency, scaled}; }
TVariant TVariant::DateTime(double days) { return {VariantKind::DateTime, days}; }
TVariant TVariant::Boolean(bool v) { return {VariantKind::Boolean, v}; }
TVariant TVariant::String(std::string utf8) { return {VariantKind::String, std::move(utf8)}; }
TVariant TVariant::WideString(std::u16string text) {
  return {VariantKind::WideString, std::move(text)};
}

bool TVariant::IsInteger() const {
  switch (kind_) {
    case VariantKind::Int8: case VariantKind::Int16: case VariantKind::Int32:
    case VariantKind::Int64: case VariantKind::UInt8: case VariantKind::UInt16:
    case VariantKind::UInt32:
      return true;
    default:
      return false;
  }
}

bool TVariant::IsFloat() const {
  return kind_ == VariantKind::Single || kind_ == VariantKind::Double ||
         kind_ == VariantKind::Currency || kind_ == VariantKind::DateTime;
}

// ToDouble and ToText live in variant_text.cpp, beside the number formats they use.

}  // namespace tarvo
