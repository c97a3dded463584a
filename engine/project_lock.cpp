/*
 * Takes and drops an exclusive, non-blocking flock on a ".lock" file inside a project folder. The
 * open descriptor kept in fd_ is the lock, and -1 means none is held.
 */
#include "engine/project_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace tarvo {

TProjectLock::~TProjectLock() { Release(); }

void TProjectLock::Acquire(const std::string& folder) {
  // Dropping any held lock first means one object never keeps two descriptors open.
  Release();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::string path = (std::filesystem::path(folder) / ".lock").string();
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0)
    throw FileError("Не удалось создать файл блокировки " + path + ": " + std::strerror(errno));
  // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting. errno is saved
  // before close can overwrite it.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK)
      throw ProjectLockedError("Папка проекта " + folder +
                               " уже используется другой программой. Проект не загружен.");
    throw FileError("Не удалось заблокировать папку проекта " + folder + ": " + std::strerror(err));
  }
  fd_ = fd;
}

void TProjectLock::Release() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace tarvo
