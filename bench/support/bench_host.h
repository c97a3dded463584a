#pragma once

// Host services for the module benchmarks: every file dialog answers with one path,
// questions take their default, everything else is silent.

#include <string>
#include <utility>

#include "core/host_services.h"

namespace tarvo {

class BenchHost : public IHostServices {
 public:
  BenchHost(std::string program, std::string file) : program_(std::move(program)), file_(std::move(file)) {}
  void ShowMessage(const std::string&, const std::string&, Icon) override {}
  Answer Ask(const std::string&, const std::string&, Icon, Buttons, Answer a) override { return a; }
  bool InputText(const std::string&, const std::string&, std::string&) override { return false; }
  bool ChooseOpenFile(const FileDialog&, std::string& path) override { path = file_; return true; }
  bool ChooseSaveFile(const FileDialog&, std::string& path) override { path = file_; return true; }
  bool ChooseFolder(const std::string&, std::string&) override { return false; }
  void SetStatusText(const std::string&) override {}
  void RefreshList() override {}
  std::string ProgramPath() const override { return program_; }
  void PostDataMessage(uint32_t, intptr_t, intptr_t) override {}

 private:
  std::string program_, file_;
};

}  // namespace tarvo
