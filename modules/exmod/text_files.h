#pragma once

// Text files and reports the exchange module reads and writes.

#include <string>
#include <string_view>
#include <vector>

namespace tarvo::exmod {

// Splits bytes at LF (CR LF or LF ends a line; a last line without an end is kept). A
// lone CR stays inside its line: printer templates and stored reports pass through with
// their bytes, and a printer reads a lone CR as a return to the line's start.
std::vector<std::string> SplitAtLineFeeds(std::string_view bytes);

// The lines of a text file (UTF-8 or Windows-1251, CR LF or LF) as UTF-8; an empty
// list when the file does not exist. Throws FileError when it exists but cannot be read.
std::vector<std::string> ReadLinesIfExists(const std::string& path);
// Writes the lines in Windows-1251, each ended by CR LF, replacing the file. Characters
// Windows-1251 cannot hold become '?'. Throws FileError.
void WriteLines(const std::string& path, const std::vector<std::string>& lines);

// Report files that the module rewrites keep their bytes: the lines a report holds
// pass through as stored, whatever their encoding; only the lines the module adds
// (UTF-8) are encoded to Windows-1251. Lines end with CR LF when written.
//
// ReadReportLines: the stored lines (CR LF, LF or CR ends); none when the file does
// not exist. WriteReport writes kept, then added, replacing the file. AppendToReport
// does both on one file (creating it when missing). Throw FileError.
std::vector<std::string> ReadReportLines(const std::string& path);
void WriteReport(const std::string& path, std::vector<std::string> kept, const std::vector<std::string>& added);
void AppendToReport(const std::string& path, const std::vector<std::string>& added);

}  // namespace tarvo::exmod
