/*
 * Keeps an ini file as its list of lines and edits that list in place. The constructor loads the
 * lines, every read and write goes through the linear searches of Impl built on the two line
 * parsers, and UpdateFile writes the list back; nothing reaches the disk before it. Lookups take
 * the first section header and the first key line that match regardless of letter case, so later
 * duplicates are not seen by reads or key writes.
 */
#include "core/ini_file.h"

#include <filesystem>

#include "core/errors.h"
#include "core/number_text.h"
#include "core/text_codec.h"

namespace tarvo {
namespace {

// Index returned when a section or key is not found.
constexpr size_t kNone = static_cast<size_t>(-1);

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // The CR of a CR LF line end is dropped with the trailing blanks.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// "[name]" -> name (blanks around it removed).
bool ParseSectionLine(std::string_view line, std::string_view& name) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') return false;
  const size_t close = line.find(']');
  // Text after ] is ignored and a missing ] takes the rest of the line: "[A] ; note" gives A, "[]"
  // gives an empty name.
  name = Trim(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
  return true;
}

// "key = value" -> key, value (trimmed; one pair of enclosing quotes removed, as the
// platform's profile routines do). Comments (";") and lines without "=" are not keys.
bool ParseKeyLine(std::string_view line, std::string_view& key, std::string_view& value) {
  const std::string_view t = Trim(line);
  if (t.empty() || t.front() == ';' || t.front() == '[') return false;
  // The first = splits the line, so a value may hold =: "a = b=c" gives key a and value b=c.
  const size_t eq = t.find('=');
  if (eq == std::string_view::npos) return false;
  key = Trim(t.substr(0, eq));
  if (key.empty()) return false;
  value = Trim(t.substr(eq + 1));
  // Only a matching pair is removed: "x" and 'x' give x, while "x' stays as it is.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return true;
}

// Values are single lines: a line break would split the entry.
std::string OneLine(std::string_view value) {
  std::string out(value);
  for (char& c : out)
    if (c == '\r' || c == '\n') c = ' ';
  return out;
}

}  // namespace

struct TIniFile::Impl {
  std::string path;
  std::vector<std::string> lines;

  size_t FindSection(const std::string& section) const {
    std::string_view name;
    for (size_t i = 0; i < lines.size(); ++i)
      if (ParseSectionLine(lines[i], name) && SameText(name, section)) return i;
    return kNone;
  }

  // One past the last line of the section whose header is at header.
  size_t SectionEnd(size_t header) const {
    std::string_view name;
    // The section runs to the next header or the end of the file, so trailing blank lines and
    // comments belong to it.
    size_t i = header + 1;
    while (i < lines.size() && !ParseSectionLine(lines[i], name)) ++i;
    return i;
  }

  size_t FindKey(const std::string& section, const std::string& key) const {
    const size_t header = FindSection(section);
    if (header == kNone) return kNone;
    std::string_view k, v;
    // Only the first matching section is searched.
    for (size_t i = header + 1, end = SectionEnd(header); i < end; ++i)
      if (ParseKeyLine(lines[i], k, v) && SameText(k, key)) return i;
    return kNone;
  }
};

TIniFile::TIniFile(std::string path) : impl_(std::make_unique<Impl>()) {
  impl_->path = std::move(path);
  std::error_code ec;
  // A missing file leaves no lines, so reads return defaults and the first write starts new
  // content; an exception from ReadTextLines leaves the constructor.
  if (std::filesystem::is_regular_file(impl_->path, ec)) impl_->lines = ReadTextLines(impl_->path);
}

TIniFile::~TIniFile() = default;

const std::string& TIniFile::FileName() const { return impl_->path; }

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& def) const {
  const size_t i = impl_->FindKey(section, key);
  // An empty value, as in "k=", returns an empty string, not def.
  if (i == kNone) return def;
  std::string_view k, v;
  ParseKeyLine(impl_->lines[i], k, v);
  return std::string(v);
}

int TIniFile::ReadInteger(const std::string& section, const std::string& key, int def) const {
  int32_t v;
  // An absent key, or text that TryStrToInt does not accept, gives def.
  return TryStrToInt(ReadString(section, key, ""), v) ? v : def;
}

double TIniFile::ReadFloat(const std::string& section, const std::string& key, double def) const {
  double v;
  return TryStrToFloat(ReadString(section, key, ""), v) ? v : def;
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key, bool def) const {
  // Any nonzero integer is true; "yes" or another non-number gives def.
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
  auto& lines = impl_->lines;
  const std::string v = OneLine(value);
  const size_t existing = impl_->FindKey(section, key);
  if (existing != kNone) {
    std::string_view k, old;
    ParseKeyLine(lines[existing], k, old);
    // The line is rebuilt as key=value, so blanks around = and the old value's enclosing quotes
    // are not kept.
    lines[existing] = std::string(k) + "=" + v;  // the key keeps its spelling in the file
    return;
  }
  const size_t header = impl_->FindSection(section);
  if (header == kNone) {
    // A new section goes to the file's end together with its key.
    lines.push_back("[" + section + "]");
    lines.push_back(key + "=" + v);
    return;
  }
  // After the section's last non-blank line, so blank lines before the next section stay.
  size_t at = impl_->SectionEnd(header);
  while (at > header + 1 && Trim(lines[at - 1]).empty()) --at;
  // With the lines [A], a=1, blank, [B], SectionEnd is 3 and the blank line moves at back to 2,
  // giving [A], a=1, b=2, blank, [B]; the loop stops at header+1, so an empty section gets the key
  // right after its header.
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), key + "=" + v);
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
  WriteString(section, key, IntToStr(value));
}

void TIniFile::WriteFloat(const std::string& section, const std::string& key, double value) {
  WriteString(section, key, FloatToStr(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

bool TIniFile::SectionExists(const std::string& section) const {
  return impl_->FindSection(section) != kNone;
}

bool TIniFile::ValueExists(const std::string& section, const std::string& key) const {
  return impl_->FindKey(section, key) != kNone;
}

std::vector<std::string> TIniFile::ReadSections() const {
  std::vector<std::string> out;
  std::string_view name;
  for (const std::string& line : impl_->lines) {
    if (!ParseSectionLine(line, name)) continue;
    bool seen = false;
    // Sections differing only in letter case are listed once, spelled as in their first header.
    for (const std::string& s : out) seen = seen || SameText(s, name);
    if (!seen) out.emplace_back(name);
  }
  return out;
}

std::vector<std::string> TIniFile::ReadSection(const std::string& section) const {
  std::vector<std::string> out;
  const size_t header = impl_->FindSection(section);
  if (header == kNone) return out;
  std::string_view k, v;
  for (size_t i = header + 1, end = impl_->SectionEnd(header); i < end; ++i)
    if (ParseKeyLine(impl_->lines[i], k, v)) out.emplace_back(k);
  return out;
}

void TIniFile::EraseSection(const std::string& section) {
  auto& lines = impl_->lines;
  // Repeats until no header matches, removing every duplicate section along with its comments and
  // blank lines up to the next header.
  for (size_t header; (header = impl_->FindSection(section)) != kNone;) {
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(header),
                lines.begin() + static_cast<std::ptrdiff_t>(impl_->SectionEnd(header)));
  }
}

void TIniFile::DeleteKey(const std::string& section, const std::string& key) {
  const size_t i = impl_->FindKey(section, key);
  // Only the first matching line is removed, so a later duplicate then becomes visible to reads.
  if (i != kNone) impl_->lines.erase(impl_->lines.begin() + static_cast<std::ptrdiff_t>(i));
}

// OneLine keeps the raw line from turning into several lines.
void TIniFile::AppendRawLine(const std::string& line) { impl_->lines.push_back(OneLine(line)); }

void TIniFile::InsertEmptyLineAfter(const std::string& section, const std::string& key) {
  const size_t i = impl_->FindKey(section, key);
  if (i != kNone) impl_->lines.insert(impl_->lines.begin() + static_cast<std::ptrdiff_t>(i + 1), "");
}

// The whole line list is written, including lines no read could parse.
void TIniFile::UpdateFile() { WriteTextLines(impl_->path, impl_->lines); }

}  // namespace tarvo
