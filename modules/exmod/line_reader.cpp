#include "modules/exmod/line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>

#include "core/errors.h"
#include "core/file_io.h"

namespace tarvo::exmod {

namespace {
constexpr size_t kBlockSize = size_t{1} << 20;
}

LineReader::LineReader(const std::string& path, size_t maxLine) : path_(path), maxLine_(maxLine) {
  TInputFile file(path);
  // A small file needs no block of full size (one byte more sees its end at once).
  const std::optional<uint64_t> size = file.Size();
  buffer_.resize(size ? static_cast<size_t>(std::min<uint64_t>(kBlockSize, *size + 1)) : kBlockSize);
  file_ = file.Release();
}

LineReader::~LineReader() {
  if (file_) std::fclose(file_);
}

bool LineReader::Fill() {
  if (eof_) return false;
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
    while (begin_ == end_) {
      if (Fill()) continue;
      if (!any) return false;
      line = long_;  // the final line, without an end
      return true;
    }
    const char* data = buffer_.data();
    if (skipLF_) {  // a CR ended the previous line; its LF belongs to it
      skipLF_ = false;
      if (data[begin_] == '\n' && ++begin_ == end_) continue;
    }
    // The line ends at the first CR or LF: CR LF, LF and a lone CR all end lines.
    const char* from = data + begin_;
    const char* nl = static_cast<const char*>(std::memchr(from, '\n', end_ - begin_));
    const char* limit = nl ? nl : data + end_;
    const char* cr = static_cast<const char*>(std::memchr(from, '\r', static_cast<size_t>(limit - from)));
    const char* stop = cr ? cr : limit;
    const size_t len = static_cast<size_t>(stop - from);
    if (stop == data + end_) {  // no end in this block: keep the piece, read on
      long_.append(from, std::min(len, maxLine_ - std::min(maxLine_, long_.size())));
      any = true;
      begin_ = end_;
      continue;
    }
    size_t next = static_cast<size_t>(stop - data) + 1;
    if (*stop == '\r') {
      if (next < end_) next += data[next] == '\n' ? 1 : 0;
      else skipLF_ = true;
    }
    begin_ = next;
    if (!any) {
      line = std::string_view(from, std::min(len, maxLine_));  // a view, no copy
      return true;
    }
    long_.append(from, std::min(len, maxLine_ - std::min(maxLine_, long_.size())));
    line = long_;
    return true;
  }
}

}  // namespace tarvo::exmod
