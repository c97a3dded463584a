#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "kvrcore_global.h"

namespace tarvo {

// Text conversions between the in-memory form (UTF-8) and the code pages the stations
// exchange: Windows-1251 for text files, CP866 for the station printer. Characters a
// code page cannot hold become '?' (never a failure, never a cut text).
KVRCORE_EXPORT std::string Utf8ToCp1251(std::string_view utf8);
KVRCORE_EXPORT std::string Cp1251ToUtf8(std::string_view cp1251);
KVRCORE_EXPORT std::string Utf8ToCp866(std::string_view utf8);
KVRCORE_EXPORT std::u16string Utf8ToUtf16(std::string_view utf8);
KVRCORE_EXPORT std::string Utf16ToUtf8(std::u16string_view utf16);

// Length of the well-formed UTF-8 sequence at the start of utf8, and its code point when
// codePoint is given; 0 when the text is empty or does not start with one (overlong
// forms, surrogates and code points above U+10FFFF are not well-formed).
KVRCORE_EXPORT size_t Utf8SequenceLength(std::string_view utf8, char32_t* codePoint = nullptr);

// Letter case of ASCII and Cyrillic letters; other characters are kept as they are.
KVRCORE_EXPORT char32_t ToLowerLetter(char32_t cp);
KVRCORE_EXPORT std::string ToLowerText(std::string_view utf8);
KVRCORE_EXPORT std::string ToUpperText(std::string_view utf8);
// True when a and b are equal ignoring the letter case of ASCII and Cyrillic letters.
KVRCORE_EXPORT bool SameText(std::string_view a, std::string_view b);

// True when the bytes are well-formed UTF-8.
KVRCORE_EXPORT bool IsValidUtf8(std::string_view bytes);
// The characters of a UTF-8 text: its bytes that do not continue a character, so a
// malformed sequence counts by its lead bytes and never makes the count fail. Inline:
// report columns call it once per number.
inline size_t Utf8Length(std::string_view utf8) {
  size_t count = 0;
  for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}
// The byte offset at which character number count (from 0, counted as Utf8Length
// does) begins; utf8.size() when the text holds no more than count characters.
// utf8.substr(0, Utf8Offset(utf8, n)) is the text cut to n characters.
KVRCORE_EXPORT size_t Utf8Offset(std::string_view utf8, size_t count);
// A file's bytes as UTF-8: leading UTF-8 byte-order marks are dropped, the rest is
// taken as UTF-8 when valid, otherwise as Windows-1251.
KVRCORE_EXPORT std::string DecodeTextFile(std::string_view bytes);

// Splits text into lines: CR LF, LF and a lone CR each end a line; a final line
// without an end is kept; an empty text has no lines.
KVRCORE_EXPORT std::vector<std::string> SplitTextLines(std::string_view text);
// Reads a whole text file (UTF-8 or Windows-1251, see DecodeTextFile) and splits it
// into lines with SplitTextLines. Throws FileError.
KVRCORE_EXPORT std::vector<std::string> ReadTextLines(const std::string& path);
// The lines of a file as stored bytes, not decoded (line ends as SplitTextLines).
// Throws FileError.
KVRCORE_EXPORT std::vector<std::string> ReadRawLines(const std::string& path);
// Writes lines as they are, each followed by CR LF, with WriteFileAtomic (core/file_io.h):
// a failed write leaves the previous file intact. Throws FileError.
KVRCORE_EXPORT void WriteRawLines(const std::string& path, const std::vector<std::string>& lines,
                                  bool append = false);
// Writes lines in Windows-1251, each followed by CR LF (see WriteRawLines). Throws FileError.
KVRCORE_EXPORT void WriteTextLines(const std::string& path, const std::vector<std::string>& lines,
                                   bool append = false);

}  // namespace tarvo
