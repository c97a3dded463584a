#pragma once

// What the GUI benchmarks share: host services that show nothing, a throw-away
// application folder, and the benchmark main over an offscreen QApplication.

#include <filesystem>
#include <functional>
#include <string>

#include "ui/qt_host.h"

namespace tarvo::bench {

// Host services that show no message and answer every question with `answer`.
class QuietHost : public ui::TQtHost {
 public:
  explicit QuietHost(std::string programPath, Answer answer = Answer::Yes)
      : TQtHost(std::move(programPath)), answer_(answer) {}
  void ShowMessage(const std::string&, const std::string&, Icon) override {}
  Answer Ask(const std::string&, const std::string&, Icon, Buttons, Answer) override { return answer_; }

 private:
  Answer answer_;
};

// A fresh application folder in the temporary folder, removed with the object. Its
// settings point the storage at a closed local port unless `ini` is given.
struct BenchAppFolder {
  explicit BenchAppFolder(const std::string& name, const std::string& ini = {});
  ~BenchAppFolder();
  BenchAppFolder(const BenchAppFolder&) = delete;
  BenchAppFolder& operator=(const BenchAppFolder&) = delete;
  std::string File(const std::string& relative) const { return (path / relative).string(); }
  std::filesystem::path path;
};

// Writes `folders` folders "Group<f>" under macroRoot with `perFolder` small macros
// "macro<m>.mrs" each.
void WriteMacroFolders(const std::filesystem::path& macroRoot, int folders, int perFolder);

// Runs the benchmarks named on the command line inside an offscreen QApplication;
// beforeExit runs after them, while the application still exists.
int RunUiBenchmarks(int argc, char** argv, const std::function<void()>& beforeExit = {});

}  // namespace tarvo::bench
