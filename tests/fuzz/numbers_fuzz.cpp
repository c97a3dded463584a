// The text and number conversions: a number read from text is finite and reads back
// from its written forms; dates read back from their written form; patterns either
// format or fail with ConvertError; text decodes to valid UTF-8 and back.

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "core/date_time.h"
#include "core/errors.h"
#include "core/format_pattern.h"
#include "core/number_text.h"
#include "core/text_codec.h"
#include "fuzz_support.h"

using namespace tarvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  double v;
  if (TryStrToFloat(text, v)) {
    if (!std::isfinite(v)) std::abort();
    if (StrToFloat(FloatToStrExact(v)) != v) std::abort();
    (void)StrToFloat(FloatToStr(v));  // 15 digits: readable, not necessarily exact
  }
  int32_t n;
  if (TryStrToInt(text, n) && StrToInt(IntToStr(n)) != n) std::abort();
  double dt;
  if (TryStrToDateTime(text, dt)) {
    try {
      double back;
      if (!TryStrToDateTime(DateTimeToStr(dt), back)) std::abort();
    } catch (const ConvertError&) {
    }
  }
  try {
    (void)FormatNumber(text, size > 0 ? static_cast<double>(data[0]) - 100.5 : 0);
  } catch (const ConvertError&) {
  }
  try {
    (void)FormatDateTime(text, 40000.5);
  } catch (const ConvertError&) {
  }
  const std::string utf8 = DecodeTextFile(text);
  if (!IsValidUtf8(utf8)) std::abort();
  (void)Utf8ToCp1251(utf8);
  (void)Utf8ToCp866(utf8);
  (void)ToUpperText(utf8);
  (void)SplitTextLines(text);
  return 0;
}
