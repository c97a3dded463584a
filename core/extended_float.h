#pragma once

#include <cstdint>

#include "kvrcore_global.h"

namespace tarvo {

// The 80-bit extended format of .kvr files: 64-bit significand with an explicit integer
// bit, 15-bit exponent (bias 16383), sign; 10 bytes little-endian.
// Every double (zeros, denormals, infinities, NaN payloads) widens exactly.
KVRCORE_EXPORT void DoubleToExtended(double v, uint8_t out[10]);
// Narrows to the nearest double (ties to even); values beyond the double range give
// +-infinity, values below it round to a denormal or zero.
KVRCORE_EXPORT double ExtendedToDouble(const uint8_t in[10]);

}  // namespace tarvo
