/*
 * Converts doubles to and from the 10-byte extended format by hand: it moves the sign, rebiases
 * the exponent and shifts the significand, without using a native long double. Store and the
 * reading loop fix the little-endian byte order. ShiftRound supplies round-to-nearest-even for the
 * narrowing direction, where 11 or more significand bits are dropped.
 */
#include "core/extended_float.h"

#include <bit>

namespace tarvo {
namespace {

constexpr int kExtBias = 16383;
constexpr int kDoubleBias = 1023;
// The extended format stores the leading one explicitly in bit 63, which a double leaves implied.
constexpr uint64_t kIntegerBit = uint64_t{1} << 63;
constexpr uint64_t kSignBit = uint64_t{1} << 63;  // of a double
constexpr uint64_t kDoubleMantissa = (uint64_t{1} << 52) - 1;

void Store(uint8_t out[10], bool negative, uint32_t exponent, uint64_t significand) {
  for (int i = 0; i < 8; ++i) out[i] = static_cast<uint8_t>(significand >> (8 * i));
  const uint32_t top = (negative ? 0x8000u : 0u) | (exponent & 0x7FFFu);
  out[8] = static_cast<uint8_t>(top);
  out[9] = static_cast<uint8_t>(top >> 8);
}

double FromBits(bool negative, uint64_t bits) {
  return std::bit_cast<double>(bits | (negative ? kSignBit : 0));
}

// Rounds significand >> shift to nearest, ties to even (shift 1..64).
uint64_t ShiftRound(uint64_t significand, int shift) {
  // A shift of 64 keeps nothing and counts the whole significand as the remainder, which avoids a
  // shift by 64 bits.
  const uint64_t kept = shift >= 64 ? 0 : significand >> shift;
  const uint64_t rest = shift >= 64 ? significand : significand & ((uint64_t{1} << shift) - 1);
  const uint64_t half = uint64_t{1} << (shift - 1);
  // Significand 0b1011 with shift 2 gives kept 0b10 and rest 0b11, which is more than half (0b10),
  // so the result is 0b11. A rest of exactly half rounds up only when kept is odd.
  return kept + ((rest > half || (rest == half && (kept & 1))) ? 1 : 0);
}

}  // namespace

void DoubleToExtended(double v, uint8_t out[10]) {
  const uint64_t bits = std::bit_cast<uint64_t>(v);
  const bool negative = bits >> 63;
  const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
  const uint64_t mantissa = bits & kDoubleMantissa;
  if (exponent == 0x7FF) {  // infinity, or NaN with its payload (kept quiet)
    // The 52 payload bits move up to bits 62..11, and setting bit 62 makes every NaN a quiet one.
    Store(out, negative, 0x7FFF, mantissa == 0 ? kIntegerBit : kIntegerBit | (mantissa << 11) |
                                                                   (uint64_t{1} << 62));
  } else if (exponent == 0 && mantissa == 0) {
    Store(out, negative, 0, 0);
  } else if (exponent == 0) {  // denormal double: a normal extended value
    // A nonzero 52-bit mantissa has at least 12 leading zeros, so this shift brings its top set
    // bit to bit 63.
    const int shift = std::countl_zero(mantissa);
    // mantissa x 2^-1074 = (mantissa << shift) / 2^63 x 2^(-1011 - shift)
    Store(out, negative, static_cast<uint32_t>(kExtBias - 1011 - shift), mantissa << shift);
  } else {
    // For a normal double the exponent is rebiased by 16383 - 1023, and the implied one is made
    // explicit.
    Store(out, negative, static_cast<uint32_t>(exponent - kDoubleBias + kExtBias),
          kIntegerBit | (mantissa << 11));
  }
}

double ExtendedToDouble(const uint8_t in[10]) {
  uint64_t significand = 0;
  for (int i = 0; i < 8; ++i) significand |= uint64_t{in[i]} << (8 * i);
  const uint32_t top = in[8] | (uint32_t{in[9]} << 8);
  const bool negative = top & 0x8000u;
  const int exponent = static_cast<int>(top & 0x7FFFu);
  constexpr uint64_t kInfinityBits = uint64_t{0x7FF} << 52;
  if (exponent == 0x7FFF) {
    if ((significand & ~kIntegerBit) == 0) return FromBits(negative, kInfinityBits);
    const uint64_t payload = (significand >> 11) & kDoubleMantissa;
    return FromBits(negative, kInfinityBits | payload | (uint64_t{1} << 51));
  }
  if (significand == 0) return FromBits(negative, 0);
  // Normalise (also unnormal and denormal encodings): value = 1.f x 2^unbiased.
  const int shift = std::countl_zero(significand);
  significand <<= shift;
  // An exponent field of 0 counts as 1, as it does for denormal encodings. The shift accounts for
  // a leading one that sits below bit 63.
  const int unbiased = (exponent == 0 ? 1 : exponent) - kExtBias - shift;
  if (unbiased > kDoubleBias) return FromBits(negative, kInfinityBits);
  if (unbiased >= 1 - kDoubleBias) {
    // Rounding 64 bits down to 53 can carry into bit 53 (all ones rounding up), which is undone by
    // one more shift and a larger e.
    uint64_t q = ShiftRound(significand, 11);  // 53 bits with the leading one
    int e = unbiased;
    if (q >> 53) {
      q >>= 1;
      ++e;
    }
    if (e > kDoubleBias) return FromBits(negative, kInfinityBits);
    return FromBits(negative, (static_cast<uint64_t>(e + kDoubleBias) << 52) | (q & kDoubleMantissa));
  }
  // Denormal result: q x 2^-1074. A carry into bit 52 yields the smallest normal.
  const int denormalShift = -1011 - unbiased;
  // denormalShift is at least 12 here. Above 64, every bit lies below half of the smallest
  // denormal, and the result is a zero carrying the sign.
  if (denormalShift > 64) return FromBits(negative, 0);
  return FromBits(negative, ShiftRound(significand, denormalShift));
}

}  // namespace tarvo
