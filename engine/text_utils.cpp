/*
 * Small file-system and text helpers: a probe that creates and removes a file name in a folder,
 * menu-caption cleanup, and the temporary folder path.
 */
#include "engine/text_utils.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

namespace tarvo {

bool CanCreateInFolder(const std::string& tempFolder, const std::string& fileName) {
  const std::string path = (std::filesystem::path(tempFolder) / fileName).string();
  // O_EXCL makes open fail on an existing file instead of truncating it.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  // A file of that name already there proves the name; it is left untouched.
  if (fd < 0) return errno == EEXIST;
  ::close(fd);
  ::unlink(path.c_str());
  return true;
}

std::string PlainMenuCaption(std::string_view caption) {
  std::string out(caption);
  if (const size_t amp = out.find('&'); amp != std::string::npos) out.erase(amp, 1);
  const size_t begin = out.find_first_not_of(' ');
  if (begin == std::string::npos) return {};
  const size_t end = out.find_last_not_of(' ');
  // Example: " &Open " loses its "&" to become " Open ", then begin 1 and end 4 give "Open".
  return out.substr(begin, end - begin + 1);
}

std::string SystemTempFolder() {
  std::error_code ec;
  std::string folder = std::filesystem::temp_directory_path(ec).string();
  if (ec || folder.empty()) folder = "/tmp";
  if (folder.back() != '/') folder.push_back('/');
  return folder;
}

}  // namespace tarvo
