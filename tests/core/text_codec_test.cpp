/*
 * Tests of the text encoding helpers. They cover conversion between UTF-8 and the single-byte
 * Windows-1251 and CP866 code pages, conversion between UTF-8 and UTF-16, and validity checks.
 * They also cover byte order mark handling, counting and cutting UTF-8 by characters, splitting on
 * any line end and Cyrillic case folding. Text files are written in Windows-1251 with a CRLF after
 * each line and read back from either UTF-8 or Windows-1251, whatever the line ends, and a missing
 * file or folder raises FileError.
 */
#include <gtest/gtest.h>

#include "core/errors.h"
#include "core/text_codec.h"
#include "temp_folder.h"

namespace tarvo {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

TEST(TextCodec, Cp1251RoundTripAndReplacement) {
  const std::string word = "Привет, Ёж №1";
  const std::string cp = Utf8ToCp1251(word);
  // Each Cyrillic letter and sign becomes a single byte, while ASCII passes through unchanged.
  EXPECT_EQ(cp, "\xCF\xF0\xE8\xE2\xE5\xF2, \xA8\xE6 \xB9" "1");
  // Converting back restores the exact UTF-8 string.
  EXPECT_EQ(Cp1251ToUtf8(cp), word);
  // Characters outside the code page, and malformed UTF-8, become one '?' each.
  EXPECT_EQ(Utf8ToCp1251("a\xE4\xB8\xAD" "b\xFF" "c"), "a?b?c");
  EXPECT_EQ(Cp1251ToUtf8("x\x98y"), "x?y");  // 0x98 is unassigned
  EXPECT_EQ(Utf8ToCp866("Да"), "\x84\xA0");
}

TEST(TextCodec, Utf16ConversionsKeepSurrogatePairs) {
  const std::string text = "Ж\xF0\x9F\x98\x80z";  // U+1F600 needs a pair
  const std::u16string wide = Utf8ToUtf16(text);
  // A character outside the basic plane becomes two UTF-16 units, and converting back joins them
  // into one four-byte sequence.
  EXPECT_EQ(wide, (std::u16string{u'Ж', 0xD83D, 0xDE00, u'z'}));
  EXPECT_EQ(Utf16ToUtf8(wide), text);
  EXPECT_EQ(Utf16ToUtf8(std::u16string{u'a', 0xD800, u'b'}), "a?b");  // lone surrogate
}

TEST(TextCodec, Utf8Validity) {
  EXPECT_TRUE(IsValidUtf8("plain Кириллица"));
  // Each of these sequences breaks the UTF-8 rules and must be rejected.
  for (const char* bad : {"\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xD0", "\xCF\xF0"})
    EXPECT_FALSE(IsValidUtf8(bad)) << bad;
  // A leading byte order mark is dropped, and text that is not valid UTF-8 is decoded as
  // Windows-1251.
  EXPECT_EQ(DecodeTextFile("\xEF\xBB\xBFok"), "ok");
  EXPECT_EQ(DecodeTextFile("\xC4\xE0"), "Да");
  // The mark goes whatever follows it: here Windows-1251 text.
  EXPECT_EQ(DecodeTextFile("\xEF\xBB\xBF[Main]\xC4\xE0"), "[Main]Да");
  EXPECT_EQ(DecodeTextFile("\xEF\xBB\xBF"), "");
  // A doubled mark is stripped twice, and the text after it is decoded by the same rule.
  EXPECT_EQ(DecodeTextFile("\xEF\xBB\xBF\xEF\xBB\xBF[Main]\xC4\xE0"), "[Main]Да");  // found by fuzzing
}

TEST(TextCodec, Utf8CharacterCountAndCut) {
  struct Case { std::string_view text; size_t length; size_t cutAfter2; };
  const Case cases[] = {
      {"", 0, 0},
      {"ab", 2, 2},
      {"abc", 3, 2},
      {"ГК 1", 4, 4},           // two-byte letters
      {"€€€", 3, 6},            // three-byte characters stay whole
      {"\x80\x80" "a", 1, 3},  // stray continuation bytes count for no character
      {"a\xC3", 2, 2},          // a lead byte without its continuation still counts
  };
  // Utf8Offset(text, 2) gives the byte offset just after two characters, or the whole length when
  // there are fewer; for "€€€" the cut falls at 6 because each character takes three bytes.
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8Length(c.text), c.length) << c.text;
    EXPECT_EQ(Utf8Offset(c.text, 2), c.cutAfter2) << c.text;
  }
}

TEST(TextCodec, EveryLineEndSplitsLines) {
  struct Case { const char* text; std::vector<std::string> lines; };
  const Case cases[] = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},        // lone CR: old Mac files, some loggers
      {"a\r\rb", {"a", "", "b"}},
      {"a\n\r\nb\r", {"a", "", "b"}},
      {"\r\n", {""}},
  };
  // Each CR, LF or CRLF ends one line, a final line end adds no empty line, and two line ends in a
  // row give an empty line between them.
  for (const Case& c : cases) EXPECT_EQ(SplitTextLines(c.text), c.lines) << c.text;
}

TEST(TextCodec, CaseFoldingCoversCyrillic) {
  // Folding covers Cyrillic including Ё, and SameText compares without regard to case.
  EXPECT_EQ(ToLowerText("MaCRO Ёлка ПАПКА"), "macro ёлка папка");
  EXPECT_EQ(ToUpperText("macro ёлка"), "MACRO ЁЛКА");
  EXPECT_TRUE(SameText("Модуль.DLL", "мОДУЛЬ.dll"));
  EXPECT_FALSE(SameText("abc", "abd"));
}

TEST(TextCodec, TextFilesAreWrittenIn1251WithCrLfAndReadEitherWay) {
  TempFolder dir;
  const std::string path = dir / "a.txt";
  // Every line is written with a CRLF, the last one included, and the empty string becomes an
  // empty line.
  WriteTextLines(path, {"Строка 1", "", "line 3"});
  EXPECT_EQ(ReadBytes(path), "\xD1\xF2\xF0\xEE\xEA\xE0 1\r\n\r\nline 3\r\n");
  // Passing true appends to the existing file instead of replacing it, so four lines read back.
  WriteTextLines(path, {"+"}, true);
  EXPECT_EQ(ReadTextLines(path), (std::vector<std::string>{"Строка 1", "", "line 3", "+"}));

  // A UTF-8 file with mixed line ends and no final line end still reads line by line.
  WriteBytes(path, "utf8 Строка\nmixed\r\nlast");
  EXPECT_EQ(ReadTextLines(path), (std::vector<std::string>{"utf8 Строка", "mixed", "last"}));
  WriteBytes(path, "");
  EXPECT_TRUE(ReadTextLines(path).empty());
  WriteBytes(path, "\xEF\xBB\xBF");  // a mark-only file is an empty file
  EXPECT_TRUE(ReadTextLines(path).empty());
  WriteBytes(path, "one\rtwo");
  EXPECT_EQ(ReadTextLines(path), (std::vector<std::string>{"one", "two"}));

  // Reading a missing file and writing into a missing folder both raise FileError instead of
  // returning empty.
  EXPECT_THROW(ReadTextLines(dir / "missing.txt"), FileError);
  EXPECT_THROW(WriteTextLines(dir / "no/such/folder.txt", {"x"}), FileError);
}

}  // namespace
}  // namespace tarvo
