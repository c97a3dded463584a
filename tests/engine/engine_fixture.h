#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/kvr_list.h"
#include "engine/engine.h"
#include "support/fake_host.h"

namespace tarvo::testing {

// A fresh application folder under the system temporary folder, removed afterwards.
class TempAppFolder {
 public:
  TempAppFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::temp_directory_path() /
            ("tarvo_engine_" + std::string(info ? info->name() : "x") + "_" +
             std::to_string(::getpid()) + "_" + std::to_string(counter_++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_ / "Macro");
  }
  ~TempAppFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string Path() const { return path_.string(); }
  std::string File(const std::string& rel) const { return (path_ / rel).string(); }

  // Writes raw bytes (the test chooses line ends and code page).
  void Write(const std::string& rel, const std::string& bytes) const {
    std::filesystem::create_directories((path_ / rel).parent_path());
    std::ofstream(path_ / rel, std::ios::binary) << bytes;
  }
  // A macro in <app>/Macro: description lines, the marker, then body lines (LF ends).
  void WriteMacro(const std::string& name, const std::vector<std::string>& body,
                  const std::string& description = "") const {
    std::string text = description.empty() ? "" : description + "\r\n";
    text += "<--- Begin Macro --->\r\n";
    for (const auto& line : body) text += line + "\r\n";
    Write("Macro/" + name, text);
  }

 private:
  static inline int counter_ = 0;
  std::filesystem::path path_;
};

// An engine over a temporary application folder with a scripted host.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest() : host(app.File("TarvoKVR")), engine(app.Path(), host) {}

  int32_t Run(const std::string& name, const TCommandArgs& args = {}) {
    return engine.RunCommand(name, args);
  }
  TKVRList& List() { return engine.List(); }
  TEngineState& State() { return engine.State(); }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (int i = 0; i < List().Count(); ++i) out.push_back(List().Get(i).Name);
    return out;
  }
  // KVRs named in order from the top; marked where the name is in `marked`.
  void MakeList(const std::vector<std::string>& names, const std::vector<int>& marked = {}) {
    for (auto it = names.rbegin(); it != names.rend(); ++it) List().AddNew(*it, "");
    for (int i : marked) List().SetMarked(i, true);
  }

  TempAppFolder app;
  FakeHost host;
  TEngine engine;
};

}  // namespace tarvo::testing
