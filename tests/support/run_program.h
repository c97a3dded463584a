#pragma once
// Runs the built console programs from tests.
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace tarvo::testing {

// Runs args[0] (a path) with args and the test's environment; returns its exit status,
// or -1 when it cannot be started or does not exit normally.
inline int RunProgram(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Makes a new temporary folder (name starting with prefix) holding "app", an application
// folder whose Modules is the build's; returns the new folder, which the caller removes.
inline std::filesystem::path MakeFolderWithBuiltApp(const std::string& prefix) {
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / (prefix + "XXXXXX")).string();
  const fs::path dir = mkdtemp(pattern.data());
  fs::create_directories(dir / "app");
  fs::create_directory_symlink(fs::path(TARVO_APP_BUILD_DIR) / "Modules", dir / "app" / "Modules");
  return dir;
}

}  // namespace tarvo::testing
