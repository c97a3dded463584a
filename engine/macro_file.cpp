/*
 * Builds and takes apart the text of macro files. SplitMacroText divides a file's lines at the
 * marker into description and code. MacroFileBytes and RecordedMacroBytes join description, marker
 * and code back into CR LF text and convert the whole of it to Windows-1251 in one step.
 * ReplaceFileContents refuses a read-only file before the atomic write. The remaining helpers
 * clean a typed macro name and turn a native file path into its "\Macro\..." form or give it the
 * ".mrs" extension.
 */
#include "engine/macro_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "core/errors.h"
#include "core/file_io.h"
#include "core/text_codec.h"
#include "engine/macro_parser.h"

namespace fs = std::filesystem;

namespace tarvo {

namespace {

constexpr char kEndOfFile = 26;
constexpr std::string_view kIgnoredNameChars = "=[]\\/:*?\"><|";

void AppendLine(std::string& out, std::string_view line) {
  out.append(line);
  out.append("\r\n");
}

// Both save formats begin the same way: each description line and then the marker, every one ended
// by CR LF, so the code always starts on a fresh line.
std::string MarkerAndDescription(const std::vector<std::string>& description) {
  std::string text;
  for (const std::string& line : description) AppendLine(text, line);
  AppendLine(text, kMacroMarker);
  return text;
}

}  // namespace

TMacroText SplitMacroText(const std::vector<std::string>& lines) {
  TMacroText text;
  size_t i = 0;
  // The comparison is exact, unlike IsMacroMarker, which ignores letter case; a marker written in
  // another case stays in the description here.
  for (; i < lines.size() && lines[i] != kMacroMarker; ++i) text.Description.push_back(lines[i]);
  // i stops at the marker or at lines.size(). The ++i of the next loop steps over the marker;
  // without one it starts past the end, so Code stays empty.
  text.HasMarker = i < lines.size();
  for (++i; i < lines.size(); ++i)
    if (lines[i] != std::string_view(&kEndOfFile, 1)) text.Code.push_back(lines[i]);
  return text;
}

std::string MacroFileBytes(const std::vector<std::string>& description,
                           const std::vector<std::string>& code) {
  std::string text = MarkerAndDescription(description);
  // first keeps the separator between kept lines only: code {"a", "  ", " b "} gives "a\r\nb",
  // with no break after the last line.
  bool first = true;
  for (const std::string& line : code) {
    const std::string_view trimmed = TrimLine(line);
    if (trimmed.empty()) continue;
    if (!first) text.append("\r\n");
    text.append(trimmed);
    first = false;
  }
  return Utf8ToCp1251(text);
}

std::string RecordedMacroBytes(const std::vector<std::string>& description,
                               const std::vector<std::string>& recorded) {
  std::string text = MarkerAndDescription(description);
  // Recorded lines go in untrimmed, and each keeps its own CR LF, the last one included.
  for (const std::string& line : recorded) AppendLine(text, line);
  return Utf8ToCp1251(text);
}

void ReplaceFileContents(const std::string& path, std::string_view bytes) {
  // A read-only file is never replaced (the rename alone would allow it).
  if (IsReadOnlyFile(path)) throw FileError(FileError::Operation::Write, path, EACCES);
  WriteFileAtomic(path, bytes, TReplaceMode::KeepReplaced);
}

bool IsReadOnlyFile(const std::string& path) {
  struct stat st {};
  // A failing stat, for example on a missing file, gives false, so a new path counts as writable.
  // Any one of the three write bits makes the file writable.
  return ::stat(path.c_str(), &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool IsIgnoredNameChar(char32_t c) {
  // The test for values below 0x80 keeps the narrowing cast from mapping a larger code point onto
  // an ASCII byte; such code points are never ignored.
  return c < 0x80 && kIgnoredNameChars.find(static_cast<char>(c)) != std::string_view::npos;
}

std::string WithoutIgnoredNameChars(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // The ignored characters are ASCII, which never occurs inside a UTF-8 sequence.
  for (char c : text)
    if (!IsIgnoredNameChar(static_cast<unsigned char>(c))) out.push_back(c);
  return out;
}

std::string CleanMacroName(std::string_view text) {
  // Removal happens before trimming, so blanks that removal exposes are trimmed too: " = a " gives
  // "a".
  return std::string(TrimLine(WithoutIgnoredNameChars(text)));
}

std::string MacroPathOfFile(const std::string& appFolder, const std::string& file) {
  std::error_code ec;
  const fs::path root = fs::weakly_canonical(fs::path(appFolder) / "Macro", ec);
  const fs::path target = fs::weakly_canonical(fs::path(file), ec);
  const fs::path relative = target.lexically_relative(root);
  // A relative path that begins with ".." lies outside the macro folder. An empty one means no
  // relative path could be formed. Both give an empty string.
  if (ec || relative.empty() || *relative.begin() == "..") return {};
  std::string path = "\\Macro";
  // Components are always joined with backslashes: <app>/Macro/sub/x.mrs gives "\Macro\sub\x.mrs".
  for (const fs::path& part : relative) path += "\\" + part.string();
  return path;
}

std::string WithMacroExtension(const std::string& path) {
  // Only the last extension is replaced: "a.b.txt" gives "a.b.mrs", and "a" gives "a.mrs".
  return fs::path(path).replace_extension(".mrs").string();
}

}  // namespace tarvo
