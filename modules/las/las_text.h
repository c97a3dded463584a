#pragma once

// Text pieces of the LAS format shared by the reader and the writer: header lines,
// numbers, and how an item's unit travels in an attribute's comment.

#include <string>
#include <string_view>

namespace tarvo::las {

std::string_view Trim(std::string_view s);
std::string_view TrimLeft(std::string_view s);

// A finite decimal number filling the whole text ("12", "-0.125", "+1.5E+12"), read
// exactly as std::from_chars reads it; "inf", "nan", hexadecimal and anything with
// blanks or trailing text are not numbers.
bool ParseNumber(std::string_view text, double& v);
// A number text that is kept as a number attribute: a number without a redundant
// leading zero ("0123456" is a code, "0.216" a number).
bool IsNumberValue(std::string_view text, double& v);

// Splits "MNEM.UNIT VALUE : DESCRIPTION": the mnemonic ends at the first '.', the unit
// at the first blank after it; the description follows the first ':' that does not
// stand between two digits (so "13:45" stays in the value). A line without ':' has an
// empty description. False when there is no '.' before that ':' or no mnemonic.
bool SplitHeaderLine(std::string_view line, std::string& mnemonic, std::string& unit, std::string& value,
                     std::string& description);

// An item's description and unit as one attribute comment: "BIT SIZE [MM]"; the
// comment alone without a unit. SplitComment is the inverse.
std::string CommentWithUnit(const std::string& description, const std::string& unit);
void SplitComment(const std::string& comment, std::string& description, std::string& unit);

}  // namespace tarvo::las
