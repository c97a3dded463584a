/*
 * Maps paths written with backslashes, as in macros and module lists, onto the native file system.
 * SplitComponents cuts a path into names at either separator. Resolve joins those names to a base
 * and, only when that exact path is missing, walks them one by one through MatchInFolder to pick
 * up entries that differ in letter case. KeepTrailingSeparator then restores a closing separator.
 * AppPath and NativePath differ only in the base they pass to Resolve.
 */
#include "core/app_paths.h"

#include <filesystem>
#include <vector>

#include "core/text_codec.h"

namespace fs = std::filesystem;

namespace tarvo {
namespace {

// Empty names are dropped, so "\\a\\\\b\\" gives {"a", "b"}, and a path made only of separators
// gives no parts.
std::vector<std::string> SplitComponents(std::string_view path) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : path) {
    if (c == '\\' || c == '/') {
      if (!current.empty()) parts.push_back(std::move(current));
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  if (!current.empty()) parts.push_back(std::move(current));
  return parts;
}

// The entry of folder whose name equals name ignoring letter case; an exact match wins.
std::string MatchInFolder(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  // A dot name, or an entry that exists as written, is returned without listing the folder. A
  // folder that cannot be listed also leaves name unchanged.
  if (name == "." || name == ".." || fs::exists(folder / name, ec)) return name;
  const std::string wanted = ToLowerText(name);
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string candidate = it->path().filename().string();
    if (ToLowerText(candidate) == wanted) return candidate;
  }
  return name;
}

// base joined with the components; each one resolved ignoring case when the exact
// path does not exist.
std::string Resolve(const fs::path& base, const std::vector<std::string>& parts) {
  fs::path exact = base;
  for (const std::string& p : parts) exact /= p;
  std::error_code ec;
  // With no parts the base itself is the answer, so NativePath("") gives an empty string.
  if (parts.empty() || fs::exists(exact, ec)) return exact.string();
  fs::path resolved = base;
  bool folderExists = true;
  for (const std::string& p : parts) {
    // An empty relative base is listed as "." but is not prefixed to the result. Once a component
    // is not an existing folder, the later components are appended as written, since there is
    // nothing left to list.
    resolved /= folderExists ? MatchInFolder(resolved.empty() ? fs::path(".") : resolved, p) : p;
    if (folderExists) folderExists = fs::is_directory(resolved, ec);
  }
  return resolved.string();
}

bool EndsWithSeparator(std::string_view path) {
  return !path.empty() && (path.back() == '\\' || path.back() == '/');
}

// A trailing separator of the written path is kept: "\Projects\" names a folder.
std::string KeepTrailingSeparator(std::string native, std::string_view written) {
  if (EndsWithSeparator(written) && !EndsWithSeparator(native)) native.push_back('/');
  return native;
}

}  // namespace

// Only '/' is a separator here: "/usr/bin/x" gives "/usr/bin", "/x" gives "/", and "x" gives ".".
std::string FolderOf(const std::string& programPath) {
  const size_t slash = programPath.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return programPath.substr(0, slash);
}

std::string CurrentProgramPath() {
  std::error_code ec;
  const fs::path p = fs::read_symlink("/proc/self/exe", ec);
  // An empty string means the link could not be read.
  return ec ? std::string() : p.string();
}

std::string AppPath(const std::string& appFolder, std::string_view windowsPath) {
  return KeepTrailingSeparator(Resolve(fs::path(appFolder), SplitComponents(windowsPath)),
                               windowsPath);
}

std::string NativePath(std::string_view path) {
  const bool absolute = !path.empty() && (path[0] == '/' || path[0] == '\\');
  return KeepTrailingSeparator(
      Resolve(absolute ? fs::path("/") : fs::path(), SplitComponents(path)), path);
}

std::string SafeFileName(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    switch (c) {
      case '\\': case '/': case ':': case '*': case '?': case '"': case '<': case '>': case '|':
        c = ' ';
        break;
      default:
        break;
    }
  }
  return out;
}

}  // namespace tarvo
