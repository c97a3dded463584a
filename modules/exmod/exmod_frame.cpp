/*
 * Implements the module's shared helpers: paths in the application folder, report reading and
 * writing, a block-buffered line reader, number and text formatting, attribute lookups, the
 * graduation-age test and the scoped temporary KVR. AppFile and ReportPath both build on
 * AppFolder. Reports are read back through ReadRawLines and rewritten through WriteRawLines, and
 * only the newly added lines pass through Utf8ToCp1251. LineReader keeps its block, position and
 * pending-LF state between calls, so each Next continues exactly where the previous one stopped.
 */
#include "modules/exmod/exmod_frame.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "core/app_paths.h"
#include "core/errors.h"
#include "core/file_io.h"
#include "core/number_format.h"
#include "core/text_codec.h"

namespace tarvo::exmod {

namespace fs = std::filesystem;

// The trailing '/' is added only when missing, so an empty folder text becomes "/".
std::string AppFolder(const TKVRList& list) {
  std::string program = list.Application ? list.Application->ProgramPath() : CurrentProgramPath();
  std::string folder = FolderOf(program);
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string AppFile(const TKVRList& list, std::string_view name) {
  return AppFolder(list) + std::string(name);
}

std::string ReportPath(const TKVRList& list) {
  // The name comes from KVR 0, so the list must not be empty; SafeFileName keeps a name such as
  // "A/B" from reaching into another folder.
  return AppFolder(list) + SafeFileName(list.Get(0).Name) + ".txt";
}

IHostServices& Host(const TKVRList& list) {
  if (list.Application == nullptr) throw TarvoError("The working list has no host services");
  return *list.Application;
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  // The error_code overload turns a missing path or a denied lookup into false instead of an
  // exception; a directory also counts as absent.
  return fs::is_regular_file(path, ec);
}

std::vector<std::string> ReadLinesIfExists(const std::string& path) {
  // A missing file yields no lines, so callers treat it like an empty file.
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
  // kept is taken by value, so the caller's vector stays unchanged; the added lines are converted
  // and kept lines are written back as they were read.
  kept.reserve(kept.size() + added.size());
  for (const std::string& line : added) kept.push_back(Utf8ToCp1251(line));
  WriteRawLines(path, kept);
}

void AppendToReport(const std::string& path, const std::vector<std::string>& added) {
  // Read, extend and rewrite: each append costs the whole report, and a missing report starts
  // empty.
  WriteReport(path, ReadReportLines(path), added);
}

// ---- LineReader --------------------------------------------------------------------

namespace {
constexpr size_t kBlockSize = size_t{1} << 20;
}

LineReader::LineReader(const std::string& path, size_t maxLine) : path_(path), maxLine_(maxLine) {
  TInputFile file(path);
  // A small file needs no block of full size (one byte more sees its end at once).
  const std::optional<uint64_t> size = file.Size();
  // Example: a 100-byte file gets a 101-byte buffer, so the first fread returns 100 < 101 and sets
  // eof_ without a second read. An unknown size uses the full 1 MiB block.
  buffer_.resize(size ? static_cast<size_t>(std::min<uint64_t>(kBlockSize, *size + 1)) : kBlockSize);
  file_ = file.Release();
}

LineReader::~LineReader() {
  if (file_) std::fclose(file_);
}

bool LineReader::Fill() {
  if (eof_) return false;
  // A short read means end of file or an error; ferror tells them apart, so a read error throws
  // instead of looking like the end.
  size_t n = std::fread(buffer_.data(), 1, buffer_.size(), file_);
  if (n < buffer_.size()) {
    if (std::ferror(file_)) throw FileError(FileError::Operation::Read, path_, errno);
    eof_ = true;
  }
  begin_ = 0;
  end_ = n;
  if (first_) {
    first_ = false;
    // UTF-8 byte order marks are not part of the first line.
    while (end_ - begin_ >= 3 && std::memcmp(buffer_.data() + begin_, "\xEF\xBB\xBF", 3) == 0) begin_ += 3;
  }
  // An empty read returns false, which tells ReadLine that no bytes remain.
  return n > 0;
}

bool LineReader::Next(std::string_view& line) {
  if (!ReadLine(line)) return false;
  ++lineNumber_;
  return true;
}

bool LineReader::ReadLine(std::string_view& line) {
  long_.clear();
  bool any = false;  // bytes of this line were seen in an earlier block
  for (;;) {
    // At the end, a piece gathered from earlier blocks is still returned as the last line; with no
    // pending piece the reader reports the end.
    while (begin_ == end_) {
      if (Fill()) continue;
      if (!any) return false;
      line = long_;  // the final line, without an end
      return true;
    }
    const char* data = buffer_.data();
    if (skipLF_) {  // a CR ended the previous line; its LF belongs to it
      skipLF_ = false;
      // If that LF was the block's last byte, the loop refills before looking for the next line.
      if (data[begin_] == '\n' && ++begin_ == end_) continue;
    }
    // The line ends at the first CR or LF: CR LF, LF and a lone CR all end lines.
    const char* from = data + begin_;
    const char* nl = static_cast<const char*>(std::memchr(from, '\n', end_ - begin_));
    const char* limit = nl ? nl : data + end_;
    // CR is searched only before the first LF, so in "a\r\nb" the line stops at the CR.
    const char* cr = static_cast<const char*>(std::memchr(from, '\r', static_cast<size_t>(limit - from)));
    const char* stop = cr ? cr : limit;
    const size_t len = static_cast<size_t>(stop - from);
    if (stop == data + end_) {  // no end in this block: keep the piece, read on
      // The inner min keeps maxLine_ minus long_.size() from wrapping below zero; once long_
      // reaches maxLine_, further pieces are consumed but add nothing.
      long_.append(from, std::min(len, maxLine_ - std::min(maxLine_, long_.size())));
      any = true;
      begin_ = end_;
      continue;
    }
    size_t next = static_cast<size_t>(stop - data) + 1;
    if (*stop == '\r') {
      // A CR that is the block's last byte may have its LF at the start of the next block, so
      // skipLF_ defers that check.
      if (next < end_) next += data[next] == '\n' ? 1 : 0;
      else skipLF_ = true;
    }
    begin_ = next;
    if (!any) {
      // The view points into buffer_ and stays valid only until the next Fill overwrites the
      // block.
      line = std::string_view(from, std::min(len, maxLine_));  // a view, no copy
      return true;
    }
    long_.append(from, std::min(len, maxLine_ - std::min(maxLine_, long_.size())));
    line = long_;
    return true;
  }
}

// ---- Numbers and dates -----------------------------------------------------------

std::string NumberText(double v) { return FloatToStr(v); }

std::string Fixed2(double v) { return FloatToStrF(v, 2); }

std::string Fixed2In8(double v) { return PadText(Fixed2(v), 8, true); }

std::string DateTimeText(double dt) { return DateTimeToStr(dt); }

namespace {
size_t Utf8Length(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}
}  // namespace

std::string PadText(std::string_view text, size_t width, bool rightAlign) {
  size_t len = Utf8Length(text);
  if (len >= width) return std::string(text);
  std::string blanks(width - len, ' ');
  return rightAlign ? blanks + std::string(text) : std::string(text) + blanks;
}

bool TryNumber(std::string_view text, double& v) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // Blanks and tabs are trimmed first, so text made only of blanks fails instead of reaching
  // TryStrToFloat.
  return !text.empty() && TryStrToFloat(text, v);
}

// ---- Attributes ------------------------------------------------------------------

const TKVRAttr* FindAttr(const TKVR* kvr, std::string_view name) {
  return kvr ? kvr->Attrs.Find(std::string(name)) : nullptr;
}

std::string AttrText(const TKVRAttr& attr) { return attr.Value.ToText(); }

double AttrNumber(const TKVRAttr& attr) { return attr.Value.ToDouble(); }

TKVR& RequireKVR(const TKVRList& list, const std::string& name) {
  TKVR* kvr = list.FindByName(name);
  // A missing KVR becomes an exception that names it, instead of a null the caller must check.
  if (kvr == nullptr) throw TarvoError("KVR \"" + name + "\" not found");
  return *kvr;
}

const TKVRAttr& RequireAttr(const TKVR& kvr, std::string_view name) {
  const TKVRAttr* attr = FindAttr(&kvr, name);
  if (attr == nullptr)
    throw TarvoError("KVR \"" + kvr.Name + "\" has no attribute \"" + std::string(name) + "\"");
  return *attr;
}

// ---- Graduation age ----------------------------------------------------------------

bool IsGraduationOutdated(double gradDate, double now) {
  // Example: 90.9 days truncates to 90 and is current; 91.0 is outdated. Because of fabs, a date
  // in the future ages the same way.
  double days = std::trunc(std::fabs(now - gradDate));
  return days >= 91;
}

// ---- Temporary KVR ---------------------------------------------------------------

TempKVR::TempKVR(TKVRList& list) : list_(list) {
  list_.AddNew(kTempKVRName, kTempKVRComment);
  // Relies on AddNew placing the new KVR at index 0, the slot ComputeDepthMarks later reads as its
  // parameter KVR.
  kvr_ = &list_.Get(0);
  kvr_->ClearValues();
}

TempKVR::~TempKVR() {
  // Removes it only while it is still in the list, so a KVR already taken out is not removed
  // twice.
  if (list_.IndexOf(kvr_) >= 0) list_.Remove(kvr_);
}

void TempKVR::SetDepthMarkHeader(const std::string& sensor, const std::string& receiver,
                                 const std::string& parameters) {
  // The points are cleared so that nothing left from an earlier use reaches the depth-mark
  // routine.
  kvr_->ClearValues();
  kvr_->XName = sensor;
  kvr_->YName = receiver;
  kvr_->XDim = parameters;
}

}  // namespace tarvo::exmod
