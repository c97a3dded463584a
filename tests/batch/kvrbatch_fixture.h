#pragma once
// Runs the built kvrbatch as a separate program on a temporary application folder.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>


extern char** environ;

namespace tarvo {

namespace fs = std::filesystem;
using Bytes = std::string;

inline std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteFile(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

struct BatchRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the built kvrbatch on a temporary application folder, standard input closed.
class Kvrbatch : public ::testing::Test {
 protected:
  Kvrbatch() {
    app_ = fs::temp_directory_path() /
           ("tarvo_kvrbatch_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
            "_" + std::to_string(::getpid()));
    fs::remove_all(app_);
    fs::create_directories(app_ / "Macro");
  }
  ~Kvrbatch() override { fs::remove_all(app_); }

  BatchRun Run(std::vector<std::string> args) {
    const std::string program = program_;
    args.insert(args.begin(), {program, "--app-dir", app_.string()});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string outFile = (app_ / ".." / (app_.filename().string() + ".out")).string();
    const std::string errFile = outFile + ".err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!cwd_.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd_.c_str());
    pid_t pid = 0;
    BatchRun run;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
      ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(rc);
      return run;
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    run.out = ReadFile(outFile);
    run.err = ReadFile(errFile);
    fs::remove(outFile);
    fs::remove(errFile);
    return run;
  }

  void WriteMacro(const std::string& name, const std::string& body) {
    WriteFile(app_ / "Macro" / name, "Описание\r\n<--- Begin Macro --->\r\n" + body);
  }
  std::string KvrCount() { return ReadFile(app_ / "Projects" / "kvrcount"); }
  // Copies the built modules and their translation file in, as an installation has them.
  void InstallModules() {
    const fs::path built(TARVO_APP_BUILD_DIR);
    fs::copy(built / "Modules", app_ / "Modules", fs::copy_options::recursive);
    fs::copy(built / "Languages", app_ / "Languages", fs::copy_options::recursive);
  }

  fs::path app_;
  fs::path cwd_;  // the program's current folder; empty: the test's
  std::string program_ = std::string(TARVO_APP_BUILD_DIR) + "/kvrbatch";
};

// The .kvr bytes of a KVR with the default header and the given name and comment
// (ASCII, short strings), no attributes, and points (x, y) as raw doubles.
inline Bytes KvrBytes(const std::string& name, const std::string& comment,
               const std::vector<std::pair<double, double>>& points = {}) {
  auto str = [](const std::string& s) { return Bytes{'\x06', static_cast<char>(s.size())} + s; };
  Bytes b = str(name) + str(comment) + str("X") + str("") + str("") + str("Y") + str("") + str("");
  b += Bytes{'\x02', '\x00', '\x02', '\x00', '\x02', static_cast<char>(points.size())};
  for (const auto& [x, y] : points) {
    b.append(reinterpret_cast<const char*>(&x), 8);
    b.append(reinterpret_cast<const char*>(&y), 8);
  }
  return b;
}


}  // namespace tarvo
