/*
 * Tests the macro file helpers. These split a macro's lines at the begin marker into description
 * and code, build the bytes written for a macro, clean macro names, map files under the Macro
 * folder to macro paths, and replace a file's contents. Saved text uses CRLF breaks and
 * Windows-1251 bytes, as the Utf8ToCp1251 comparison shows. The ReplaceFile tests use POSIX chmod
 * and stat to check that permissions survive a rewrite and that failed writes leave the old file
 * as it was.
 */
#include "engine/macro_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/errors.h"
#include "core/text_codec.h"
#include "engine_fixture.h"

namespace tarvo::testing {
namespace {

using Strings = std::vector<std::string>;

// Reads in binary mode so CRLF breaks and single-byte text come back unchanged.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(MacroText, SplitsAtTheExactMarkerAndDropsEndOfFileLines) {
  // Only a line that is exactly \x1a is dropped. The line " \x1a", which starts with a blank,
  // stays in Code.
  const TMacroText t = SplitMacroText({"Описание", "вторая", "<--- Begin Macro --->", "IClone()", "\x1a", " \x1a"});
  EXPECT_TRUE(t.HasMarker);
  EXPECT_EQ(t.Description, (Strings{"Описание", "вторая"}));
  EXPECT_EQ(t.Code, (Strings{"IClone()", " \x1a"}));
  // A marker in other letter case is not the window's marker: all is description.
  const TMacroText lower = SplitMacroText({"a", "<--- begin macro --->", "IClone()"});
  EXPECT_FALSE(lower.HasMarker);
  // Without a marker, all three lines, the marker-like one included, go to Description.
  EXPECT_EQ(lower.Description.size(), 3u);
  EXPECT_TRUE(lower.Code.empty());
}

TEST(MacroText, SavedCodeIsTrimmedWithoutEmptyLinesOrFinalBreak) {
  // Code lines are trimmed on both sides and blank lines are dropped. The marker follows the
  // description, and nothing follows the last code line.
  EXPECT_EQ(MacroFileBytes({"Описание"}, {"  IClone()  ", "", "   ", "\tEXIT"}),
            Utf8ToCp1251("Описание\r\n<--- Begin Macro --->\r\nIClone()\r\nEXIT"));
  // With no description and no code, only the marker is written, and it ends with CRLF.
  EXPECT_EQ(MacroFileBytes({}, {}), "<--- Begin Macro --->\r\n");
  // Unlike MacroFileBytes, recorded bytes end every code line with CRLF, the last one included.
  EXPECT_EQ(RecordedMacroBytes({"d"}, {"IClone()", "ISelectKVR(0)"}),
            "d\r\n<--- Begin Macro --->\r\nIClone()\r\nISelectKVR(0)\r\n");
}

TEST(MacroName, IgnoredCharactersAndBlanksAreRemoved) {
  // Only the ignored characters and the outer blanks go away: the blank inside " Замер №1 " stays.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Test", "Test"},
      {"  a:b?c  ", "abc"},
      {"=[]\\/:*?\"><|", ""},
      {" Замер №1 ", "Замер №1"},
      {"   ", ""},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(CleanMacroName(input), expected) << input;
  // The check takes one char32_t code point, so a Cyrillic letter is tested as a single character.
  EXPECT_TRUE(IsIgnoredNameChar(U':'));
  EXPECT_FALSE(IsIgnoredNameChar(U'Ж'));
}

TEST(MacroName, MacroPathsOfFilesUnderTheMacroFolder) {
  TempAppFolder app;
  std::filesystem::create_directories(app.File("Macro/Замеры/Macro"));
  // The result starts at the Macro folder and uses backslashes whatever the host's separator is.
  EXPECT_EQ(MacroPathOfFile(app.Path(), app.File("Macro/Test.mrs")), "\\Macro\\Test.mrs");
  // A sub-folder that is also called Macro stays part of the path.
  EXPECT_EQ(MacroPathOfFile(app.Path(), app.File("Macro/Замеры/Macro/x.mrs")),
            "\\Macro\\Замеры\\Macro\\x.mrs");
  // A file outside the Macro folder has no macro path and gives an empty string.
  EXPECT_EQ(MacroPathOfFile(app.Path(), app.File("Other/x.mrs")), "");
  // An existing extension is replaced, and a missing one is appended.
  EXPECT_EQ(WithMacroExtension("/a/b.txt"), "/a/b.mrs");
  EXPECT_EQ(WithMacroExtension("/a/b"), "/a/b.mrs");
}

TEST(ReplaceFile, WritesAsideThenRenamesKeepingPermissions) {
  TempAppFolder app;
  const std::string file = app.File("Macro/a.mrs");
  ReplaceFileContents(file, "one");
  EXPECT_EQ(ReadBytes(file), "one");
  ::chmod(file.c_str(), 0640);
  // The second write to the file with mode 0640 must keep that mode.
  ReplaceFileContents(file, "two");
  EXPECT_EQ(ReadBytes(file), "two");
  struct stat st {};
  ::stat(file.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // Nothing is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(app.File("Macro")), {}), 1);
}

TEST(ReplaceFile, FailuresLeaveTheOldFileAndNoLeftovers) {
  TempAppFolder app;
  const std::string file = app.File("Macro/a.mrs");
  ReplaceFileContents(file, "good");
  ::chmod(file.c_str(), 0444);  // read-only by its permission bits, for root as well
  EXPECT_TRUE(IsReadOnlyFile(file));
  // Writing to the read-only file throws FileError, and the old content survives.
  EXPECT_THROW(ReplaceFileContents(file, "bad"), FileError);
  EXPECT_EQ(ReadBytes(file), "good");
  // The rename fails when the name is taken by a folder.
  std::filesystem::create_directories(app.File("Macro/b.mrs"));
  EXPECT_THROW(ReplaceFileContents(app.File("Macro/b.mrs"), "bad"), FileError);
  // A folder that does not exist also ends in FileError.
  EXPECT_THROW(ReplaceFileContents(app.File("Missing/a.mrs"), "x"), FileError);
  // Exactly two entries remain: a.mrs and the folder b.mrs. Neither failure left a temporary file
  // behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(app.File("Macro")), {}), 2);
  // A file that does not exist is not reported as read-only.
  EXPECT_FALSE(IsReadOnlyFile(app.File("Macro/none.mrs")));
}

}  // namespace
}  // namespace tarvo::testing
