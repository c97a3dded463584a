#pragma once

// Numbers and dates in the exchange module's reports. Numbers and dates always use "."
// as decimal and date separator and ":" as time separator, whatever the locale (the
// conversions of core/number_text.h and core/date_time.h).

#include <cstddef>
#include <string>
#include <string_view>

namespace tarvo::exmod {

// Two decimals ("0.00").
std::string Fixed2(double v);
// Two decimals padded on the left with blanks to 8 characters, never cut.
std::string Fixed2In8(double v);

// Pads text (UTF-8, counted in characters) with blanks to width: on the left when
// right-aligned ("%18s"), on the right otherwise ("%-18s"). Never cuts.
std::string PadText(std::string_view text, size_t width, bool rightAlign = true);

// A graduation is current while it is less than 91 whole days old (the absolute
// difference between now and its date, fraction cut off). From 91 whole days on it
// counts as outdated: 91 days is already past the 90-day window.
bool IsGraduationOutdated(double gradDate, double now);

}  // namespace tarvo::exmod
