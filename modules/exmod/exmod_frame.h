#pragma once

// Shared frame of the exchange module: where its files live, how it turns numbers and
// dates into text, how it reads and writes text files, attribute lookups, the
// temporary KVR through which functions hand parameters to the depth-mark routine,
// and the guard every exported module function runs under.
//
// Numbers and dates always use "." as decimal and date separator and ":" as time
// separator, whatever the locale (the conversions of core/number_format.h).

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/host_services.h"
#include "core/kvr.h"
#include "core/kvr_list.h"
#include "core/module_abi.h"

namespace tarvo::exmod {

// ---- Application folder and files ------------------------------------------------

// The folder of the host program file (list.Application->ProgramPath()), ending with
// '/'. Without host services, the folder of the running program.
std::string AppFolder(const TKVRList& list);
// AppFolder(list) + name.
std::string AppFile(const TKVRList& list, std::string_view name);
// The report file: the application folder, the name of KVR 0 made safe as a file name
// (separators and reserved characters become blanks) and ".txt". Throws
// ListIndexError on an empty list.
std::string ReportPath(const TKVRList& list);

// The host services of the list; throws TarvoError when the list has none.
IHostServices& Host(const TKVRList& list);

bool FileExists(const std::string& path);

// ---- Text files --------------------------------------------------------------------

// The lines of a text file (UTF-8 or Windows-1251, CR LF or LF) as UTF-8; an empty
// list when the file does not exist. Throws FileError when it exists but cannot be read.
std::vector<std::string> ReadLinesIfExists(const std::string& path);
// Writes the lines in Windows-1251, each ended by CR LF, replacing the file. Characters
// Windows-1251 cannot hold become '?'. Throws FileError.
void WriteLines(const std::string& path, const std::vector<std::string>& lines);

// Reads a file line by line in large blocks, so memory stays bounded however long the
// file is. Lines are raw bytes without their CR LF / LF; a final line without an end
// is returned too. A line longer than maxLine is cut to maxLine bytes (such a line is
// binary data, never a real record). Throws FileError when the file cannot be opened
// or read.
class LineReader {
 public:
  explicit LineReader(const std::string& path, size_t maxLine = size_t{1} << 20);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Sets line to the next line (valid until the next call); false at the end.
  bool Next(std::string_view& line);
  // The number of the line Next returned last, counted from 1 (0 before the first).
  size_t LineNumber() const { return lineNumber_; }

 private:
  bool ReadLine(std::string_view& line);
  bool Fill();

  std::FILE* file_ = nullptr;
  std::string path_;
  std::vector<char> buffer_;
  size_t begin_ = 0;
  size_t end_ = 0;
  bool eof_ = false;
  bool first_ = true;
  size_t maxLine_;
  std::string long_;  // a line that spans blocks
  size_t lineNumber_ = 0;
};

// ---- Numbers and dates -----------------------------------------------------------

// Shortest general form, 15 significant digits ("1.5", "1E-5").
std::string NumberText(double v);
// Two decimals ("0.00").
std::string Fixed2(double v);
// Two decimals padded on the left with blanks to 8 characters, never cut.
std::string Fixed2In8(double v);
// Date followed by the long time ("12.03.2009 14:05:00"); the time is left out at
// exactly midnight.
std::string DateTimeText(double dt);

// Pads text (UTF-8, counted in characters) with blanks to width: on the left when
// right-aligned ("%18s"), on the right otherwise ("%-18s"). Never cuts.
std::string PadText(std::string_view text, size_t width, bool rightAlign = true);

// Strict number reading with the module's separators, surrounding blanks allowed.
bool TryNumber(std::string_view text, double& v);

// ---- Attributes ------------------------------------------------------------------

// The first attribute of kvr named name exactly, or nullptr (also when kvr is null).
const TKVRAttr* FindAttr(const TKVR* kvr, std::string_view name);
// The value as text: a string unchanged, a number or date-time in its default form.
std::string AttrText(const TKVRAttr& attr);
// The value as a number; throws ConvertError when it is not one.
double AttrNumber(const TKVRAttr& attr);

// Required inputs: the KVR / attribute, or a TarvoError naming what is missing.
TKVR& RequireKVR(const TKVRList& list, const std::string& name);
const TKVRAttr& RequireAttr(const TKVR& kvr, std::string_view name);

// ---- Graduation age ----------------------------------------------------------------

// A graduation is current while it is less than 91 whole days old (the absolute
// difference between now and its date, fraction cut off). From 91 whole days on it
// counts as outdated: 91 days is already past the 90-day window.
bool IsGraduationOutdated(double gradDate, double now);

// ---- Temporary KVR ---------------------------------------------------------------

// The KVR "TempKVR" ("Временная переменная") through which a caller hands
// ComputeDepthMarks its parameters. Construction pushes it at index 0 of the list
// with empty points; destruction removes and frees it, on every path, so a failed
// call never leaves it in the working list.
class TempKVR {
 public:
  explicit TempKVR(TKVRList& list);
  ~TempKVR();
  TempKVR(const TempKVR&) = delete;
  TempKVR& operator=(const TempKVR&) = delete;

  TKVR& Kvr() { return *kvr_; }
  // Clears the points and sets the header that tells ComputeDepthMarks its three
  // KVRs: XName the mark sensor, YName the receiver, XDim the depth parameters.
  void SetDepthMarkHeader(const std::string& sensor = "RDM", const std::string& receiver = "TempKVR",
                          const std::string& parameters = "RC1");

 private:
  TKVRList& list_;
  TKVR* kvr_;
};

inline constexpr const char* kTempKVRName = "TempKVR";
inline constexpr const char* kTempKVRComment = "Временная переменная";

// ---- Module functions ------------------------------------------------------------

// Runs the body of an exported module function: a null list gives 1, any exception
// gives 1, otherwise the body's result.
//
//   KVR_MODULE_FUNCTION AFGrad(tarvo::TKVRList* list) {
//     return tarvo::exmod::RunModuleFunction(list, tarvo::exmod::Grad);
//   }
template <typename Body>
int32_t RunModuleFunction(TKVRList* list, Body&& body) noexcept {
  return GuardModuleCall(list, body);
}

}  // namespace tarvo::exmod
