/*
 * Builds printer output and sends it to the station printer, falling back to protocol.txt in the
 * application folder. The number helpers format values for the printout. ReadTemplateLines loads
 * the header template and turns UTF-8 text into CP866, leaving other bytes unchanged, and
 * Printout::Template wraps its lines in escape sequences. PrintChannel opens the device named in
 * TarvoKVR.ini, or the default device, and writes byte strings in full. SendToPrintChannel writes
 * each finished line with CR LF and any unfinished tail without one, then closes explicitly.
 */
#include "modules/exmod/print_channel.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "core/errors.h"
#include "core/file_io.h"
#include "core/format_pattern.h"
#include "core/ini_file.h"
#include "core/text_codec.h"
#include "modules/exmod/app_files.h"
#include "modules/exmod/numbers_dates.h"
#include "modules/exmod/text_files.h"

namespace tarvo::exmod {

std::string DecimalText(double v) { return Fixed2(v); }

std::string DecimalTextIn(double v, int width) {
  // A negative width is clamped to 0 so the cast to size_t cannot wrap; a width of 0 leaves the
  // text unpadded.
  return PadText(DecimalText(v), static_cast<size_t>(std::max(width, 0)), true);
}

std::string FixedNumber(double v, int width, int decimals) {
  // Example: width 8 and decimals 2 build the pattern "%8.2f".
  return FormatNumber("%" + std::to_string(width) + "." + std::to_string(decimals) + "f", v);
}

// ---- Template ------------------------------------------------------------------------

namespace {

bool HasNonAscii(std::string_view bytes) {
  return std::any_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

}  // namespace

std::vector<std::string> ReadTemplateLines(const std::string& path) {
  if (!FileExists(path)) return {};
  std::string bytes = ReadFile(path);
  // Station templates are kept in the printer's own code page and go out as they are;
  // one edited here in UTF-8 is turned into that code page.
  bool utf8 = HasNonAscii(bytes) && IsValidUtf8(bytes);
  // The byte-order mark is stripped only from text that will be converted.
  if (utf8 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  std::vector<std::string> lines = SplitAtLineFeeds(bytes);
  if (utf8)
    for (std::string& line : lines) line = Utf8ToCp866(line);
  return lines;
}

void Printout::Template(const TKVRList& list) {
  std::vector<std::string> lines = ReadTemplateLines(AppFile(list, "zaglk.txt"));
  Line(std::string(kEscCondensed));
  Line(std::string(kEscProportionalOn));
  for (std::string& line : lines) Line(std::move(line));
  Line(std::string(kEscProportionalOff));
}

// ---- Channel -------------------------------------------------------------------------

std::string StationPrinterDevice(const TKVRList& list) {
  TIniFile ini(AppFile(list, "TarvoKVR.ini"));
  std::string device = ini.ReadString("Main", "StationPrinter", "");
  return device.empty() ? kDefaultStationPrinter : device;
}

namespace {

// The printer device is opened for writing only when it exists: a missing device is
// never created as a file. O_NONBLOCK keeps an absent printer from hanging the open;
// the writes themselves block as usual.
int OpenDevice(const std::string& device) {
  // Without O_CREAT the open fails on a missing device, which leads PrintChannel to the protocol
  // file.
  int fd = ::open(device.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  int flags = ::fcntl(fd, F_GETFL);
  // Non-blocking mode is needed only for the open, so it is cleared again; if that fails, the
  // device counts as unusable.
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

PrintChannel::PrintChannel(const TKVRList& list) {
  target_ = StationPrinterDevice(list);
  fd_ = OpenDevice(target_);
  if (fd_ >= 0) return;
  target_ = AppFile(list, "protocol.txt");
  // The fallback file is appended to and created with mode 0644 when it is missing.
  fd_ = ::open(target_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) throw FileError(FileError::Operation::Open, target_, errno);
}

PrintChannel::~PrintChannel() {
  if (fd_ >= 0) ::close(fd_);
}

void PrintChannel::Write(std::string_view bytes) {
  // After Close, fd_ is -1, so a later write throws instead of writing to a stale descriptor.
  if (fd_ < 0) throw FileError(FileError::Operation::Write, target_, EBADF);  // closed already
  while (!bytes.empty()) {
    ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileError(FileError::Operation::Write, target_, errno);
    }
    // Partial writes are resumed until every byte has gone out.
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void PrintChannel::WriteLine(std::string_view bytes) {
  std::string line;
  line.reserve(bytes.size() + 2);
  line.append(bytes);
  line.append("\r\n");
  Write(line);
}

void PrintChannel::Close() {
  if (fd_ < 0) return;
  int fd = fd_;
  // fd_ is cleared before closing, so the destructor never closes the descriptor a second time;
  // EINTR from close counts as success.
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) throw FileError(FileError::Operation::Write, target_, errno);
}

void SendToPrintChannel(const TKVRList& list, const Printout& printout) {
  PrintChannel channel(list);
  for (const std::string& line : printout.Lines()) channel.WriteLine(line);
  if (!printout.UnfinishedLine().empty()) channel.Write(printout.UnfinishedLine());
  // The explicit Close lets a failing close throw; the destructor would drop that error silently.
  channel.Close();
}

}  // namespace tarvo::exmod
