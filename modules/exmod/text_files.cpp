/*
 * Plain text reads and writes convert encoding, while report reads keep stored bytes and only
 * added UTF-8 lines become Windows-1251; AppendToReport reads the whole file, then rewrites it.
 */
#include "modules/exmod/text_files.h"

#include "core/file_io.h"
#include "core/text_codec.h"
#include "modules/exmod/app_files.h"

namespace tarvo::exmod {

std::vector<std::string> ReadLinesIfExists(const std::string& path) {
  if (!FileExists(path)) return {};
  return ReadTextLines(path);
}

void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
  WriteTextLines(path, lines, false);
}

std::vector<std::string> SplitAtLineFeeds(std::string_view bytes) {
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    const size_t nl = bytes.find('\n');
    // For "a\r\nb" this gives "a", then "b"; for "x\n" only "x", since the loop stops once no
    // bytes are left.
    std::string_view line = bytes.substr(0, nl);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (nl == std::string_view::npos) break;
    bytes.remove_prefix(nl + 1);
  }
  return lines;
}

std::vector<std::string> ReadReportLines(const std::string& path) {
  if (!FileExists(path)) return {};
  return ReadRawLines(path);
}

void WriteReport(const std::string& path, std::vector<std::string> kept, const std::vector<std::string>& added) {
  kept.reserve(kept.size() + added.size());
  // Only added lines are converted; kept lines are written exactly as read.
  for (const std::string& line : added) kept.push_back(Utf8ToCp1251(line));
  WriteRawLines(path, kept);
}

void AppendToReport(const std::string& path, const std::vector<std::string>& added) {
  WriteReport(path, ReadReportLines(path), added);
}

}  // namespace tarvo::exmod
