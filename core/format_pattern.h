#pragma once

#include <string>
#include <string_view>

#include "kvrcore_global.h"

namespace tarvo {

// printf-style formatting of one number: %d %i %u %x %X %f %n %e %g %s with flags
// (- + blank 0), width and precision ("%8.2f", "%-10s", "%5d"); the decimal separator
// is always ".". Defaults: %f two decimals, %g the FloatToStr form with 15 digits,
// %e 15 digits as "1.00000000000000E+002", %s the FloatToStr text. Integer
// conversions need a whole value. Throws ConvertError on a pattern that does not fit
// the value (or holds a second placeholder).
KVRCORE_EXPORT std::string FormatNumber(std::string_view pattern, double v);

}  // namespace tarvo
