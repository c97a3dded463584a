#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kvrcore_global.h"

namespace tarvo {

// Numbers as text and back, independent of the C locale: "." is the only decimal
// separator.

// Shortest general form with at most 15 significant digits: fixed notation for
// 1E-4 <= |v| < 1E15, else exponent form with the shortest exponent and no "+"
// ("1E-5", "1.5E20"); "0" for zero; "NAN", "INF", "-INF" for the special values.
KVRCORE_EXPORT std::string FloatToStr(double v);
// The same general form with the given number of significant digits (1..17);
// FloatToStr(v) == FloatToStrG(v, 15). Single-precision values read best with 7.
KVRCORE_EXPORT std::string FloatToStrG(double v, int digits);
// Fixed notation with the given number of decimals ("0.00" style), rounding half away
// from zero on the decimal digits of the value.
KVRCORE_EXPORT std::string FloatToStrF(double v, int decimals);
// Exponent form with the given number of significant digits (1..17), the exponent
// signed and at least three digits long: "1.50000000000000E+002" for 150 with 15.
KVRCORE_EXPORT std::string FloatToStrE(double v, int digits);
// The shortest text that reads back to the same double (round trip exact).
KVRCORE_EXPORT std::string FloatToStrExact(double v);
// The same text written at first, for callers that format many numbers into one
// buffer; [first, first + 32) must be writable. Returns the end of the text.
KVRCORE_EXPORT char* FloatToCharsExact(char* first, double v);

// Strict conversions: optional sign, digits, "." as the only decimal separator,
// optional exponent. Floats: blanks and tabs around the number are allowed, and only
// finite values are read ("inf", "nan", hexadecimal forms and overflow fail), so every
// number read from text can be written to every file of the system. Integers: no
// blanks. Throw ConvertError with the text "'<s>' is not a valid floating point value"
// / "... integer value".
KVRCORE_EXPORT double StrToFloat(std::string_view s);
KVRCORE_EXPORT int32_t StrToInt(std::string_view s);
KVRCORE_EXPORT int64_t StrToInt64(std::string_view s);
// Non-throwing forms.
KVRCORE_EXPORT bool TryStrToFloat(std::string_view s, double& v);
KVRCORE_EXPORT bool TryStrToInt(std::string_view s, int32_t& v);
KVRCORE_EXPORT std::string IntToStr(int64_t v);

}  // namespace tarvo
