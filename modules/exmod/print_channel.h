#pragma once

// The station printer channel: raw text mixed with Epson ESC/P sequences, sent to the
// dot-matrix printer device, or appended to protocol.txt beside the program when the
// device cannot be opened. Printouts are built in memory as byte lines first
// (Printout), so missing inputs fail before anything is printed, then sent in one go.

#include <string>
#include <string_view>
#include <vector>

#include "core/kvr_list.h"
#include "core/text_codec.h"

namespace tarvo::exmod {

// Epson ESC/P sequences (ESC is byte 27).
inline constexpr std::string_view kEscDoubleWidthOn = "\x1bW1";
inline constexpr std::string_view kEscDoubleWidthOff = "\x1bW0";
inline constexpr std::string_view kEscDoubleHeightOn = "\x1bw1";
inline constexpr std::string_view kEscDoubleHeightOff = "\x1bw0";
inline constexpr std::string_view kEscCondensed = "\x1bg";  // 15 characters per inch
inline constexpr std::string_view kEscProportionalOn = "\x1bp1";
inline constexpr std::string_view kEscProportionalOff = "\x1bp0";

// The device used when TarvoKVR.ini names none ([Main] StationPrinter).
inline constexpr const char* kDefaultStationPrinter = "/dev/lp0";

// Printer text is in the OEM code page (CP866, Utf8ToCp866), one byte per character;
// text the printer receives unconverted is in the ANSI code page the station's texts
// are held in (Windows-1251, Utf8ToCp1251).

// Number texts of the printouts.
// Two decimals, at least one digit before the period ("0.50", "-3.25").
std::string DecimalText(double v);
// DecimalText padded on the left with blanks to width, never cut.
std::string DecimalTextIn(double v, int width);
// d decimals right-aligned in width characters, wider when it does not fit.
std::string FixedNumber(double v, int width, int decimals);

// The lines of one printout, as bytes without their line ends.
class Printout {
 public:
  void Line(std::string bytes) { lines_.push_back(std::move(bytes)); }
  void Oem(std::string_view utf8) { lines_.push_back(Utf8ToCp866(utf8)); }
  void Empty() { lines_.emplace_back(); }
  void Empty(int count) { lines_.insert(lines_.end(), static_cast<size_t>(count), std::string()); }
  // The title template zaglk.txt of the application folder, each line unchanged,
  // between condensed, proportional-on and proportional-off lines.
  void Template(const TKVRList& list);
  // Text after the last line that is sent without a line end.
  void Unfinished(std::string bytes) { unfinished_ = std::move(bytes); }

  const std::vector<std::string>& Lines() const { return lines_; }
  const std::string& UnfinishedLine() const { return unfinished_; }

 private:
  std::vector<std::string> lines_;
  std::string unfinished_;
};

// The template lines as the printer gets them: the file's bytes unchanged, except that
// a file written in UTF-8 is converted to CP866. No lines when the file is missing.
// Throws FileError when it exists but cannot be read.
std::vector<std::string> ReadTemplateLines(const std::string& path);

// The station printer device: [Main] StationPrinter of TarvoKVR.ini beside the
// program, or kDefaultStationPrinter.
std::string StationPrinterDevice(const TKVRList& list);

// An open print channel. Opening never fails over the device (it falls back to
// protocol.txt); a fallback that cannot be opened, and every failing write or close,
// throws FileError. What was written before a failure stays written.
class PrintChannel {
 public:
  explicit PrintChannel(const TKVRList& list);
  ~PrintChannel();
  PrintChannel(const PrintChannel&) = delete;
  PrintChannel& operator=(const PrintChannel&) = delete;

  // Writes bytes followed by CR LF.
  void WriteLine(std::string_view bytes);
  // Writes bytes as they are.
  void Write(std::string_view bytes);
  // Flushes and closes; throws FileError on failure.
  void Close();

  // The device or file the channel writes to.
  const std::string& Target() const { return target_; }

 private:
  int fd_ = -1;
  std::string target_;
};

// Opens the print channel, writes every line of the printout and closes it.
void SendToPrintChannel(const TKVRList& list, const Printout& printout);

}  // namespace tarvo::exmod
