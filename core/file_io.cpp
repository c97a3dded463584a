/*
 * Wraps POSIX and stdio file calls in RAII types and helpers that report failures as FileError
 * carrying the failing call's errno. Every write, through TOutputFile or WriteFileAtomic, goes
 * through WriteAll and the replaceable g_write hook, so tests can inject short or failing writes.
 * WriteFileAtomic writes a sibling temporary file, fsyncs it, renames it over the target and then
 * tries to flush the folder, so the target holds either its old content or the whole new content.
 */
#include "core/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>

#include "core/errors.h"

namespace tarvo {
namespace {

ssize_t SystemWrite(int fd, const void* data, size_t size) { return ::write(fd, data, size); }

// The hook is atomic so a test can swap it while another thread writes. WriteAll loads it again
// for each chunk.
std::atomic<TWriteFunction> g_write{&SystemWrite};

// Writes all of bytes; false with errno set on failure (ENOSPC for a short write).
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = g_write.load()(fd, bytes.data(), bytes.size());
    // An interrupted write is retried. A return of 0 is reported as ENOSPC so the loop cannot
    // spin.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Best effort: some file systems refuse to flush folders.
void SyncFolderOf(const std::filesystem::path& file) {
  try {
    // A bare file name has no parent, so the current folder is flushed.
    SyncFolder(file.has_parent_path() ? file.parent_path().string() : std::string("."));
  } catch (const FileError&) {
  }
}

}  // namespace

bool FileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

void CreateFolder(const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) throw FileError(FileError::Operation::CreateFolder, folder, ec.value());
  // An existing path that is not a folder is reported as ENOTDIR.
  if (!std::filesystem::is_directory(folder, ec)) throw FileError(FileError::Operation::CreateFolder, folder, ENOTDIR);
}

void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder that cannot be opened is skipped without error; only a failing fsync throws.
  if (fd < 0) return;
  const bool ok = ::fsync(fd) == 0;
  // errno is saved before close can change it.
  const int err = errno;
  ::close(fd);
  if (!ok) throw FileError(FileError::Operation::FlushFolder, folder, err);
}

TInputFile::TInputFile(const std::string& path) : file_(std::fopen(path.c_str(), "rb")) {
  if (!file_) throw FileError(FileError::Operation::Open, path, errno);
  struct stat st {};
  // If fstat fails, the file stays open with no known size.
  if (::fstat(::fileno(file_.get()), &st) != 0) return;
  // A folder opens for reading here but holds no bytes to read.
  if (S_ISDIR(st.st_mode)) throw FileError(FileError::Operation::Open, path, EISDIR);
  // Only regular files report a size. Pipes and devices leave Size empty and are read to the end
  // in blocks.
  if (S_ISREG(st.st_mode)) size_ = static_cast<uint64_t>(st.st_size);
}

std::string ReadFile(const std::string& path) {
  TInputFile file(path);
  std::FILE* stream = file.Stream();
  // The first fread reads up to the expected size and resize trims the result if the file shrank.
  // The loop then picks up any growth, or the whole content when no size is known.
  std::string bytes(static_cast<size_t>(file.Size().value_or(0)), '\0');
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), stream));
  char block[1 << 16];
  size_t n;
  while ((n = std::fread(block, 1, sizeof block, stream)) > 0) bytes.append(block, n);
  if (std::ferror(stream)) throw FileError(FileError::Operation::Read, path, errno);
  return bytes;
}

TWriteFunction SetWriteFunctionForTests(TWriteFunction write) {
  // Passing nullptr restores the system write. The previous hook is returned so a test can put it
  // back.
  return g_write.exchange(write != nullptr ? write : &SystemWrite);
}

TOutputFile::TOutputFile(const std::string& path, mode_t permissions) : path_(path) {
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, permissions);
  if (fd_ < 0) throw FileError(FileError::Operation::Create, path, errno);
}

TOutputFile::~TOutputFile() {
  if (fd_ >= 0) ::close(fd_);
}

void TOutputFile::Write(std::string_view bytes) {
  if (fd_ < 0) throw FileError(FileError::Operation::Write, path_, EBADF);
  if (!WriteAll(fd_, bytes)) throw FileError(FileError::Operation::Write, path_, errno);
}

void TOutputFile::Close() {
  if (fd_ < 0) return;
  const int fd = fd_;
  // fd_ is cleared first, so the destructor never closes the descriptor again, even when close
  // fails. EINTR from close is not counted as a failure.
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) throw FileError(FileError::Operation::Write, path_, errno);
}

void WriteFileAtomic(const std::string& path, std::initializer_list<std::string_view> parts, TReplaceMode mode) {
  // The temporary file sits next to the target so that rename stays within one file system. Errors
  // name the target, not the temporary file.
  const std::string temp = path + ".tmp~";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw FileError(FileError::Operation::Create, path, errno);
  bool ok = true;
  // Once a part fails, the remaining parts are skipped and errno keeps the failing write's value.
  for (std::string_view part : parts) ok = ok && WriteAll(fd, part);
  struct stat replaced {};
  // KeepReplaced copies the permission bits of the file being replaced. When there is no such
  // file, the 0644 given to open, reduced by the umask, stays.
  if (ok && mode == TReplaceMode::KeepReplaced && ::stat(path.c_str(), &replaced) == 0)
    ok = ::fchmod(fd, replaced.st_mode & 07777) == 0;
  ok = ok && ::fsync(fd) == 0;
  int err = errno;
  // A close failure sets err only when nothing failed before.
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    throw FileError(FileError::Operation::Write, path, err);
  }
  // Runs only after a successful rename, and a failing folder flush is swallowed by SyncFolderOf.
  SyncFolderOf(path);
}

}  // namespace tarvo
