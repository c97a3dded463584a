// The Debian package as a station gets it: built with CPack, unpacked into a throwaway
// root with dpkg -x, and its kvrbatch run on a small macro.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Runs a shell line; returns its exit status, its output in output.
int Shell(const std::string& line, std::string& output) {
  const fs::path out = fs::temp_directory_path() / ("tarvo_package_out_" + std::to_string(::getpid()));
  const int status = std::system((line + " >'" + out.string() + "' 2>&1").c_str());
  output = ReadFile(out);
  fs::remove(out);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Builds the package with this build's CPack configuration and unpacks it into a
// throwaway root; removes both at the end.
class DebianPackage : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(work_);
    fs::create_directories(root_);
    std::string output;
    ASSERT_EQ(Shell("cpack -G DEB --config '" + std::string(TARVO_CPACK_CONFIG) + "' -B '" + work_.string() + "'",
                    output),
              0)
        << output;
    ASSERT_TRUE(fs::exists(deb_)) << output;
    ASSERT_EQ(Shell("dpkg -x '" + deb_.string() + "' '" + root_.string() + "'", output), 0) << output;
  }
  void TearDown() override { fs::remove_all(work_); }

  fs::path work_ = fs::temp_directory_path() / ("tarvo_package_" + std::to_string(::getpid()));
  fs::path root_ = work_ / "root";
  fs::path deb_ = work_ / TARVO_DEB_NAME;
  fs::path app_ = root_ / "opt" / "tarvo-kvr";
};

// One test, so the package is built once.
TEST_F(DebianPackage, HoldsEverythingAndItsKvrbatchRunsAMacro) {
  for (const char* file : {"kvrbatch", "stbak", "lib/libkvrcore.so", "Modules/pairops.dll", "Modules/exmod.dll",
                           "Modules/las.dll", "Languages/Modules.ini", "Help/index.html", "tarvo-kvr.svg",
                           "tarvo-kvr.desktop"})
    EXPECT_TRUE(fs::is_regular_file(app_ / file)) << file;
  EXPECT_EQ(ReadFile(root_ / "usr/bin/kvrbatch"), "#!/bin/sh\n"
                                                  "# Starts kvrbatch from the application folder, which it finds beside itself.\n"
                                                  "exec /opt/tarvo-kvr/kvrbatch \"$@\"\n");
  EXPECT_TRUE(fs::is_regular_file(root_ / "usr/bin/stbak"));
  const bool gui = fs::exists(app_ / "TarvoKVR");
  EXPECT_EQ(fs::is_regular_file(root_ / "usr/bin/tarvo-kvr"), gui);
  EXPECT_EQ(fs::is_regular_file(root_ / "usr/share/applications/tarvo-kvr.desktop"), gui);

  // The manual is generated from the program: the command table and the module functions.
  const std::string manual = ReadFile(app_ / "Help/index.html");
  EXPECT_NE(manual.find("<code>IRunExtFunction("), std::string::npos);
  EXPECT_NE(manual.find("<code>EFSumm</code>"), std::string::npos);
  EXPECT_NE(manual.find("Импорт из CSV"), std::string::npos);
  EXPECT_EQ(manual.find('@'), std::string::npos);  // no placeholder left

  std::string depends;
  ASSERT_EQ(Shell("dpkg-deb -f '" + deb_.string() + "' Depends", depends), 0);
  for (const char* package : {"libmariadb3", "libelf1", "libcups2", "libstdc++6"})
    EXPECT_NE(depends.find(package), std::string::npos) << package << " in " << depends;
  std::string postinst;
  ASSERT_EQ(Shell("dpkg-deb --ctrl-tarfile '" + deb_.string() + "' | tar -xOf - ./postinst", postinst), 0);
  EXPECT_NE(postinst.find("addgroup --system \"$GROUP\""), std::string::npos) << postinst;

  // kvrbatch of the unpacked package finds its application folder beside itself.
  fs::create_directories(app_ / "Macro");
  std::ofstream(app_ / "Macro" / "sum.mrs", std::ios::binary)
      << "Sum of two constants\r\n<--- Begin Macro --->\r\nIInsertConst(2)\r\nIInsertConst(3)\r\n"
         "IRunExtFunction(\\Modules\\pairops.dll,EFSumm)\r\nISaveToFile(0,sum.kvr)\r\n";
  std::string output;
  ASSERT_EQ(Shell("cd / && '" + (app_ / "kvrbatch").string() + "' '\\Macro\\sum.mrs'", output), 0) << output;
  EXPECT_TRUE(fs::exists(app_ / "sum.kvr")) << output;
  ASSERT_EQ(Shell("'" + (app_ / "kvrbatch").string() + "' --show 0 --json", output), 0) << output;
  EXPECT_NE(output.find("\"comment\": \"EFSumm\""), std::string::npos) << output;
  EXPECT_NE(output.find("5.0"), std::string::npos) << output;
}

}  // namespace
}  // namespace tarvo
