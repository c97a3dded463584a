/*
 * Replaces a file whole by writing into a mkstemp file beside it, setting its mode, syncing it and
 * renaming it over the target. On each failure the temporary file is closed if still open, then
 * unlinked, and FileError is thrown with the errno text.
 */
#include "modules/las/write_aside.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/errors.h"

namespace tarvo::las {
namespace {

mode_t NewFileMode(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
  // umask can only be read by setting it, so it is set to 0 briefly and restored; this affects the
  // whole process.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

[[noreturn]] void Fail(const std::string& what, const std::string& path, int error) {
  throw FileError(what + " \"" + path + "\": " + std::strerror(error));
}

}  // namespace

void WriteFileAside(const std::string& path, std::string_view bytes) {
  std::string aside = path + ".XXXXXX";
  const int fd = ::mkstemp(aside.data());
  if (fd < 0) Fail("не создается файл", aside, errno);
  const auto fail = [&](const std::string& what) {
    // errno is saved first, because close and unlink may overwrite it.
    const int error = errno;
    ::close(fd);
    ::unlink(aside.c_str());
    Fail(what, path, error);
  };
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // A write cut short by a signal is retried. A write of zero bytes counts as a failure, so the
    // loop cannot spin.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail("ошибка записи файла");
    done += static_cast<size_t>(n);
  }
  if (::fchmod(fd, NewFileMode(path)) != 0 || ::fsync(fd) != 0) fail("ошибка записи файла");
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(aside.c_str());
    Fail("ошибка записи файла", path, error);
  }
  // The rename stays within the same directory, so the target is replaced in one step.
  if (::rename(aside.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(aside.c_str());
    Fail("не заменяется файл", path, error);
  }
}

}  // namespace tarvo::las
