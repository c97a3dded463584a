#pragma once
// The file access of the program: whole-file reads, streams for reading in order, and
// atomic whole-file writes. Every failure throws FileError with the message format of
// core/errors.h, naming the path and the system's cause.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kvrcore_global.h"

namespace tarvo {

// True iff path names an existing regular file (or a link to one); never throws.
KVRCORE_EXPORT bool FileExists(const std::string& path);

// A file open for reading its bytes in order through a stdio stream, closed when the
// object goes (or handed over with Release).
class KVRCORE_EXPORT TInputFile {
 public:
  // Opens path for reading bytes. Throws FileError (Operation::Open) when it cannot be
  // opened, also when path names a folder (cause "Is a directory").
  explicit TInputFile(const std::string& path);

  // The open stream; null only after Release.
  std::FILE* Stream() const { return file_.get(); }
  // The size of a regular file as it was at opening; none for a device, a pipe and
  // other files whose size is not known ahead.
  std::optional<uint64_t> Size() const { return size_; }
  // Hands the stream to the caller, who closes it with std::fclose.
  std::FILE* Release() { return file_.release(); }

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
  std::optional<uint64_t> size_;
};

// The whole content of path as bytes, unchanged (a byte-order mark included). Reads
// in one go into a buffer of the file's size; a file that grows meanwhile is read on
// to its end. Throws FileError: Operation::Open as TInputFile, Operation::Read when
// reading fails.
KVRCORE_EXPORT std::string ReadFile(const std::string& path);

// A file written in order, piece by piece, for content too large to hold whole;
// closed when the object goes. Writes go through the same write function as
// WriteFileAtomic. Every failure throws FileError naming path.
class KVRCORE_EXPORT TOutputFile {
 public:
  // Creates path, or empties it when it exists, with permissions (before the umask)
  // for a new file. Throws FileError (Operation::Create), also for a folder.
  explicit TOutputFile(const std::string& path, mode_t permissions = 0644);
  ~TOutputFile();  // closes a file still open, reporting nothing
  TOutputFile(const TOutputFile&) = delete;
  TOutputFile& operator=(const TOutputFile&) = delete;

  // Writes all of bytes after what was written before. Throws FileError
  // (Operation::Write); a device that takes no more fails with ENOSPC.
  void Write(std::string_view bytes);
  // Closes the file; throws FileError (Operation::Write) when the system reports
  // that the written bytes could not be kept.
  void Close();

 private:
  std::string path_;
  int fd_ = -1;
};

// Creates folder and the folders above it that are missing; a folder already there is
// fine. Throws FileError (Operation::CreateFolder) naming folder and the cause.
KVRCORE_EXPORT void CreateFolder(const std::string& folder);

// Flushes a folder's entries (files created or renamed into it) to the disk. A folder
// that cannot be opened is left alone; throws FileError (Operation::FlushFolder) when
// the system refuses the flush.
KVRCORE_EXPORT void SyncFolder(const std::string& folder);

// The permissions WriteFileAtomic gives the new file.
enum class TReplaceMode {
  Default,       // 0644 before the umask
  KeepReplaced,  // those of the file replaced; Default when there is none
};

// Writes a whole file so that a failure never leaves it half-written: the parts are
// written, in order, to a temporary file beside path ("<name>.tmp~"), flushed to the
// disk, and renamed over path; the folder is flushed too. On any failure (no space, no
// permission, a short write) the temporary file is removed, path keeps its previous
// content (or stays absent), and FileError names path and the cause.
KVRCORE_EXPORT void WriteFileAtomic(const std::string& path, std::initializer_list<std::string_view> parts,
                                    TReplaceMode mode = TReplaceMode::Default);
inline void WriteFileAtomic(const std::string& path, std::string_view bytes,
                            TReplaceMode mode = TReplaceMode::Default) {
  WriteFileAtomic(path, {bytes}, mode);
}

// The one function through which WriteFileAtomic and TOutputFile write their bytes,
// with the contract of ::write (bytes written, or -1 with errno set; 0 for a device
// that takes no more).
using TWriteFunction = ssize_t (*)(int fd, const void* data, size_t size);
// For tests only: replaces the write function of the whole process (nullptr restores
// ::write) and returns the previous one, so a test can make writes fail.
KVRCORE_EXPORT TWriteFunction SetWriteFunctionForTests(TWriteFunction write);

}  // namespace tarvo
