#pragma once

// A working list with a scripted host in a fresh temporary folder (removed after the
// test), and helpers that run the module functions on files of that folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/kvr_list.h"
#include "modules/las/las_exports.h"
#include "support/fake_host.h"

namespace tarvo::las::testing {

inline const std::string kSamples = std::string(TARVO_TEST_DATA_DIR) + "/las/";

// FakeHost whose multi-file chooser answers several paths at once.
class MultiFileHost : public tarvo::testing::FakeHost {
 public:
  using FakeHost::FakeHost;
  bool ChooseOpenFiles(const FileDialog& dialog, std::vector<std::string>& paths) override {
    if (fileLists.empty()) return FakeHost::ChooseOpenFiles(dialog, paths);
    paths = fileLists.front();
    fileLists.erase(fileLists.begin());
    return !paths.empty();
  }
  std::vector<std::vector<std::string>> fileLists;
};

class LasTest : public ::testing::Test {
 public:
  LasTest() : dir_(MakeDir()), host(dir_ + "/TarvoKVR"), list("") { list.Application = &host; }
  ~LasTest() override { std::filesystem::remove_all(dir_); }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  std::string WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
    return Path(name);
  }
  static std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // AFImportLAS answering the open dialog with path.
  int32_t Import(const std::string& path) {
    host.files.push_back(path);
    return AFImportLAS(&list);
  }
  // Imports LAS text written to a file of the folder.
  int32_t ImportText(const std::string& text) { return Import(WriteFile("t.las", text)); }
  // AFExportLAS answering the save dialog with path.
  int32_t Export(const std::string& path) {
    host.files.push_back(path);
    return AFExportLAS(&list);
  }

  static std::string MakeDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "las_test_XXXXXX").string();
    return mkdtemp(pattern.data());
  }

  std::string dir_;
  MultiFileHost host;
  TKVRList list;
};

// A small LAS 2.0 text with the given curve lines, data lines and second ~Well line
// (by default the NULL item -999.25).
inline std::string Las20(const std::string& curves, const std::string& data,
                         const std::string& well = " NULL. -999.25 : \r\n") {
  return "~Version\r\n VERS. 2.0 : v\r\n WRAP. NO : w\r\n~Well\r\n STRT.M 1 : \r\n" + well + "~Curve\r\n" + curves +
         "~A\r\n" + data;
}

}  // namespace tarvo::las::testing
