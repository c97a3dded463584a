#include "modules/exmod/text_files.h"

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

std::vector<std::string> ReadReportLines(const std::string& path) {
  if (!FileExists(path)) return {};
  return ReadRawLines(path);
}

void WriteReport(const std::string& path, std::vector<std::string> kept, const std::vector<std::string>& added) {
  kept.reserve(kept.size() + added.size());
  for (const std::string& line : added) kept.push_back(Utf8ToCp1251(line));
  WriteRawLines(path, kept);
}

void AppendToReport(const std::string& path, const std::vector<std::string>& added) {
  WriteReport(path, ReadReportLines(path), added);
}

}  // namespace tarvo::exmod
