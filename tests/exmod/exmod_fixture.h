#pragma once

// A working list with a scripted host whose program lives in a fresh temporary
// application folder, removed after the test.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/kvr_list.h"
#include "support/fake_host.h"

namespace tarvo::exmod::testing {

class ExmodTest : public ::testing::Test {
 public:
  ExmodTest() : appDir_(MakeAppDir()), host(appDir_ + "/TarvoKVR"), list("") {
    list.Application = &host;
  }
  ~ExmodTest() override { std::filesystem::remove_all(appDir_); }

  // appDir/name
  std::string AppPath(const std::string& name) const { return appDir_ + "/" + name; }

  // Writes raw bytes to appDir/name and returns the path.
  std::string WriteFile(const std::string& name, const std::string& bytes) const {
    std::string path = AppPath(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  static std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  TKVR& Push(const std::string& name, std::vector<TKVRPoint> points = {}, const std::string& comment = {}) {
    list.AddNew(name, comment);
    list.Get(0).SetValues(points);
    return list.Get(0);
  }

  static std::string MakeAppDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "exmod_test_XXXXXX").string();
    return mkdtemp(pattern.data());
  }

  std::string appDir_;
  tarvo::testing::FakeHost host;
  TKVRList list;
};

}  // namespace tarvo::exmod::testing
