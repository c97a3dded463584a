/*
 * Checks that paths written relative to the program folder, with backslashes and in any letter
 * case, resolve to the files and folders that exist on disk. It also checks the helpers for a
 * path's folder and for file names that may be written.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/app_paths.h"
#include "temp_folder.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::WriteBytes;

TEST(AppPaths, ResolvesBackslashPathsIgnoringLetterCase) {
  TempFolder app;
  fs::create_directories(app.Path() / "Macro" / "Каротаж");
  WriteBytes(app / "Macro/Каротаж/Run.mrs", "x");
  const std::string base = app.Path().string();
  const std::string expected = base + "/Macro/Каротаж/Run.mrs";

  // Each case pairs a path as a script might write it with the native path AppPath must give.
  // Matching is done against the tree made above, so only components that exist there take their
  // on-disk spelling.
  struct Case { const char* written; std::string native; };
  const Case cases[] = {
      {"\\Macro\\Каротаж\\Run.mrs", expected},
      {"\\macro\\КАРОТАЖ\\run.MRS", expected},
      {"Macro/каротаж\\RUN.mrs", expected},
      // Components that match nothing are kept as written.
      {"\\macro\\New\\a.mrs", base + "/Macro/New/a.mrs"},
      {"\\Macro\\", base + "/Macro/"},
  };
  for (const Case& c : cases) EXPECT_EQ(AppPath(base, c.written), c.native) << c.written;
  // NativePath takes an absolute path with backslashes and resolves its components against the
  // disk in the same way.
  EXPECT_EQ(NativePath(base + "\\MACRO\\каротаж\\run.mrs"), expected);
}

TEST(AppPaths, FolderNamesAndSafeFileNames) {
  EXPECT_EQ(FolderOf("/opt/tarvo/TarvoKVR"), "/opt/tarvo");
  // A file in the root folder has the root as its folder, and a bare name has the current folder.
  EXPECT_EQ(FolderOf("/TarvoKVR"), "/");
  EXPECT_EQ(FolderOf("TarvoKVR"), ".");
  // Each character that cannot appear in a file name becomes one space, and Cyrillic letters and
  // dots are kept.
  EXPECT_EQ(SafeFileName("a\\b/c:d*e?f\"g<h>i|j"), "a b c d e f g h i j");
  EXPECT_EQ(SafeFileName("ГК 1.5"), "ГК 1.5");
  EXPECT_TRUE(fs::exists(CurrentProgramPath()));
}

}  // namespace
}  // namespace tarvo
