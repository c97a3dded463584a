/*
 * Converts text between UTF-8, CP1251, CP866 and UTF-16, and maps letter case for ASCII and basic
 * Cyrillic. It also reads and writes CRLF line files, decoding each one as UTF-8 or else CP1251.
 * Utf8SequenceLength is the one UTF-8 validator; the UTF-16 conversion, IsValidUtf8 and the iconv
 * error recovery all rely on it. Pure ASCII input skips iconv. Each thread opens its own iconv
 * descriptors on first use and keeps them.
 */
#include "core/text_codec.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "core/errors.h"
#include "core/file_io.h"

namespace tarvo {
namespace {

// ASCII bytes are the same in UTF-8, CP1251 and CP866, so callers can return a plain copy; empty
// text counts as ASCII.
bool IsAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

}  // namespace

// Returns the byte length of the first sequence and stores its code point when codePoint is
// non-null. It returns 0 for empty, truncated or malformed input. Lead bytes 0xC0, 0xC1 and above
// 0xF4 fail at once.
size_t Utf8SequenceLength(std::string_view s, char32_t* codePoint) {
  const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  if (s.empty()) return 0;
  const unsigned char c = b(0);
  size_t len;
  char32_t cp;
  if (c < 0x80) {
    if (codePoint) *codePoint = c;
    return 1;
  } else if (c >= 0xC2 && c <= 0xDF) {
    len = 2;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  if (s.size() < len) return 0;
  for (size_t i = 1; i < len; ++i) {
    if ((b(i) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i) & 0x3F);
  }
  // Rejects overlong three- and four-byte forms, values past U+10FFFF and surrogates, e.g. E0 80
  // 80 decodes to 0, which is below 0x800, so it gives 0.
  if ((len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF ||
      (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  if (codePoint) *codePoint = cp;
  return len;
}

namespace {

// One iconv conversion direction, opened once per thread and reused.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts in; a sequence that cannot be converted (or is malformed) becomes '?'.
  // fromUtf8 tells how wide an unconvertible input character is.
  std::string Run(std::string_view in, bool fromUtf8) {
    std::string out;
    // If iconv_open failed, the input is returned unconverted.
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return std::string(in);  // no such codec
    // Resets the shift state, because the descriptor is reused for every call on this thread.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    out.resize(in.size() * 2 + 16);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    size_t done = 0;
    while (srcLeft > 0) {
      char* dst = out.data() + done;
      size_t dstLeft = out.size() - done;
      const size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      // done is recomputed from dstLeft, so output written before an error is kept; dst is
      // re-derived each pass because resize may move the buffer.
      done = out.size() - dstLeft;
      if (rc != static_cast<size_t>(-1)) break;
      if (errno == E2BIG) {
        out.resize(out.size() * 2);
        continue;
      }
      // EILSEQ or EINVAL: replace one input character by '?' and go on.
      size_t skip = 1;
      // A whole UTF-8 sequence is skipped so that one unconvertible character, e.g. the three
      // bytes of a CJK ideograph sent to CP1251, yields one '?'. A malformed byte skips only
      // itself.
      if (fromUtf8) {
        const size_t n = Utf8SequenceLength(std::string_view(src, srcLeft));
        if (n > 0) skip = n;
      }
      skip = std::min(skip, srcLeft);
      src += skip;
      srcLeft -= skip;
      if (out.size() - done < 1) out.resize(out.size() * 2);
      out[done++] = '?';
      // Clears the state left by the failed call before converting the rest.
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(done);
    return out;
  }

 private:
  iconv_t cd_;
};

// thread_local gives each thread its own descriptor, created on the thread's first call, so no two
// threads share one.
Converter& ToCp1251() {
  thread_local Converter c("CP1251", "UTF-8");
  return c;
}
Converter& FromCp1251() {
  thread_local Converter c("UTF-8", "CP1251");
  return c;
}
Converter& ToCp866() {
  thread_local Converter c("CP866", "UTF-8");
  return c;
}

// A missing path, or one whose existence check fails, reads as empty without throwing.
std::string ReadWholeFileIfExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec) ? ReadFile(path) : std::string();
}

}  // namespace

std::string Utf8ToCp1251(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  return ToCp1251().Run(utf8, true);
}

std::string Cp1251ToUtf8(std::string_view cp1251) {
  if (IsAscii(cp1251)) return std::string(cp1251);
  return FromCp1251().Run(cp1251, false);
}

std::string Utf8ToCp866(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  return ToCp866().Run(utf8, true);
}

// An invalid byte becomes one '?' and decoding resumes at the next byte. Code points above U+FFFF
// become surrogate pairs: U+1F600 minus 0x10000 is 0xF600, giving D83D DE00.
std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    char32_t cp = 0;
    size_t n = Utf8SequenceLength(utf8, &cp);
    if (n == 0) {
      cp = u'?';
      n = 1;
    }
    utf8.remove_prefix(n);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size(); ++i) {
    char32_t cp = utf16[i];
    // A high surrogate followed by a low one is combined, and i moves past the low unit.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[++i] - 0xDC00);
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = u'?';  // a lone surrogate has no UTF-8 form
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

namespace {

// Besides A-Z, U+0410..U+042F map down by 0x20 and U+0400..U+040F by 0x50, e.g. U+0401 becomes
// U+0451; anything else is returned unchanged.
char32_t LowerLetter(char32_t cp) {
  if (cp >= 'A' && cp <= 'Z') return cp + 0x20;
  if (cp >= 0x410 && cp <= 0x42F) return cp + 0x20;
  if (cp >= 0x400 && cp <= 0x40F) return cp + 0x50;
  return cp;
}

// Inverse of LowerLetter over the same three ranges.
char32_t UpperLetter(char32_t cp) {
  if (cp >= 'a' && cp <= 'z') return cp - 0x20;
  if (cp >= 0x430 && cp <= 0x44F) return cp - 0x20;
  if (cp >= 0x450 && cp <= 0x45F) return cp - 0x50;
  return cp;
}

// Maps every letter through map; bytes that are not ASCII or two-byte Cyrillic are
// copied unchanged (case mapping never changes a sequence's length here).
template <typename Map>
std::string MapLetters(std::string_view utf8, Map map) {
  // Lead bytes D0 and D1 cover U+0400..U+047F, and both maps stay inside that range. Each result
  // is therefore written back in place as two bytes.
  std::string out(utf8);
  for (size_t i = 0; i < out.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(out[i]);
    if (c < 0x80) {
      out[i] = static_cast<char>(map(c));
    } else if ((c == 0xD0 || c == 0xD1) && i + 1 < out.size()) {
      const unsigned char c2 = static_cast<unsigned char>(out[i + 1]);
      // A D0 or D1 byte without a continuation byte after it is left as is.
      if ((c2 & 0xC0) != 0x80) continue;
      const char32_t cp = map(static_cast<char32_t>(((c & 0x1Fu) << 6) | (c2 & 0x3Fu)));
      out[i] = static_cast<char>(0xC0 | (cp >> 6));
      out[++i] = static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

}  // namespace

char32_t ToLowerLetter(char32_t cp) { return LowerLetter(cp); }

std::string ToLowerText(std::string_view utf8) { return MapLetters(utf8, LowerLetter); }
std::string ToUpperText(std::string_view utf8) { return MapLetters(utf8, UpperLetter); }

// Comparing sizes first is sound because case mapping never changes byte length; the comparison
// ignores case only for ASCII and basic Cyrillic.
bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ToLowerText(a) == ToLowerText(b);
}

bool IsValidUtf8(std::string_view bytes) {
  while (!bytes.empty()) {
    const size_t n = Utf8SequenceLength(bytes);
    if (n == 0) return false;
    bytes.remove_prefix(n);
  }
  return true;
}

namespace {
bool StartsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }
}  // namespace


// Returns the byte offset of the 0-based count-th character, or the size when the text is shorter.
// For "Да!" (D0 94 D0 B0 21), count 1 gives 2 and count 3 gives 5.
size_t Utf8Offset(std::string_view utf8, size_t count) {
  size_t seen = 0;
  for (size_t i = 0; i < utf8.size(); ++i)
    if (StartsCharacter(utf8[i]) && seen++ == count) return i;
  return utf8.size();
}

std::string DecodeTextFile(std::string_view bytes) {
  // A UTF-8 byte-order mark is never text, whatever follows it; a tool that added one
  // to a file that had one leaves two.
  while (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  // Text valid as UTF-8, including pure ASCII, is kept. A single invalid byte makes the whole
  // content decode as CP1251.
  if (IsValidUtf8(bytes)) return std::string(bytes);
  return Cp1251ToUtf8(bytes);
}

// "\r\n", a lone "\r" and a lone "\n" each end a line. A final terminator adds no empty line, so
// "a\r\n\nb\n" gives "a", "", "b", and empty text gives no lines.
std::vector<std::string> SplitTextLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

// The returned lines are UTF-8 whichever of the two encodings the file uses.
std::vector<std::string> ReadTextLines(const std::string& path) {
  return SplitTextLines(DecodeTextFile(ReadFile(path)));
}

std::vector<std::string> ReadRawLines(const std::string& path) {
  return SplitTextLines(ReadFile(path));
}

// Every line, the last included, ends in "\r\n". When appending, the existing bytes are read
// unchanged and the whole content is passed to WriteFileAtomic in one call.
void WriteRawLines(const std::string& path, const std::vector<std::string>& lines, bool append) {
  std::string bytes = append ? ReadWholeFileIfExists(path) : std::string();
  for (const std::string& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  WriteFileAtomic(path, bytes);
}

// Each line is converted to CP1251 first, so characters CP1251 lacks become '?'.
void WriteTextLines(const std::string& path, const std::vector<std::string>& lines, bool append) {
  std::vector<std::string> encoded;
  encoded.reserve(lines.size());
  for (const std::string& line : lines) encoded.push_back(Utf8ToCp1251(line));
  WriteRawLines(path, encoded, append);
}

}  // namespace tarvo
