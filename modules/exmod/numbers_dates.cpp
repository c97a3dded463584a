/*
 * Formats numbers for reports with two decimals, pads text to a width counted in UTF-8 characters,
 * and decides whether a graduation is outdated; Fixed2In8 combines Fixed2 with PadText.
 */
#include "modules/exmod/numbers_dates.h"

#include <cmath>

#include "core/number_text.h"
#include "core/text_codec.h"

namespace tarvo::exmod {

std::string Fixed2(double v) { return FloatToStrF(v, 2); }

std::string Fixed2In8(double v) { return PadText(Fixed2(v), 8, true); }

std::string PadText(std::string_view text, size_t width, bool rightAlign) {
  size_t len = Utf8Length(text);
  // Longer text is returned whole, so a column simply grows.
  if (len >= width) return std::string(text);
  std::string blanks(width - len, ' ');
  return rightAlign ? blanks + std::string(text) : std::string(text) + blanks;
}

bool IsGraduationOutdated(double gradDate, double now) {
  double days = std::trunc(std::fabs(now - gradDate));
  return days >= 91;
}

}  // namespace tarvo::exmod
