/*
 * Creates a temporary directory for each instance, named from the process id and a per-process
 * counter, and deletes the whole tree when the object is destroyed. Tests fill it with copies of
 * built test module libraries, plain files and subfolders, then read files back. Every helper
 * takes a path relative to that directory and creates missing parent folders before writing.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace tarvo::testing {

// A throw-away application folder; test modules are copied into it by name.
class TempAppFolder {
 public:
  TempAppFolder() {
    // The static counter keeps instances within one process apart, and getpid keeps test processes
    // running side by side apart.
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("modhost_test_" + std::to_string(getpid()) + "_" + std::to_string(++counter));
    // A leftover folder of the same name is cleared first, so each instance starts from an empty
    // directory.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempAppFolder() {
    // The error_code overload of remove_all keeps the destructor from throwing when removal fails.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // Copying is deleted so only one object owns the folder and removes it.
  TempAppFolder(const TempAppFolder&) = delete;
  TempAppFolder& operator=(const TempAppFolder&) = delete;

  std::string Path() const { return path_.string(); }
  std::filesystem::path operator/(const std::string& relative) const { return path_ / relative; }

  // Copies the built test module "<module>.dll" to the relative path.
  void AddModule(const std::string& relative, const std::string& module) const {
    const auto target = path_ / relative;
    std::filesystem::create_directories(target.parent_path());
    // overwrite_existing lets a test copy a module to a path that already holds one.
    std::filesystem::copy_file(std::filesystem::path(MODHOST_TEST_MODULES_DIR) / (module + ".dll"),
                               target, std::filesystem::copy_options::overwrite_existing);
  }

  void AddFile(const std::string& relative, const std::string& bytes) const {
    const auto target = path_ / relative;
    std::filesystem::create_directories(target.parent_path());
    std::ofstream(target, std::ios::binary) << bytes;
  }

  void AddFolder(const std::string& relative) const {
    std::filesystem::create_directories(path_ / relative);
  }

  std::string Read(const std::string& relative) const {
    std::ifstream in(path_ / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path path_;
};

}  // namespace tarvo::testing
