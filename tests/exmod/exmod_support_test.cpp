/*
 * Tests for the module's support pieces: LineReader's splitting, including lines cut by its 1 MiB
 * reads, application folder and report paths, character-aware padding, the graduation age check,
 * TempKVR's removal on unwinding, and GuardModuleCall's mapping of failures to result 1.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/module_abi.h"
#include "exmod_fixture.h"
#include "modules/exmod/app_files.h"
#include "modules/exmod/line_reader.h"
#include "modules/exmod/numbers_dates.h"
#include "modules/exmod/temp_kvr.h"

namespace tarvo::exmod {
namespace {

using testing::ExmodTest;

class FrameTest : public ExmodTest {
 protected:
  // Reads a file with the given content to its end; the default maxLine of 1 MiB is longer than
  // any line used here.
  std::vector<std::string> AllLines(const std::string& content, size_t maxLine = size_t{1} << 20) {
    LineReader reader(WriteFile("lines.txt", content), maxLine);
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.Next(line)) lines.emplace_back(line);
    return lines;
  }
};

TEST_F(FrameTest, LineReaderSplitsLikeTextFiles) {
  using L = std::vector<std::string>;
  EXPECT_EQ(AllLines(""), L{});
  EXPECT_EQ(AllLines("\n"), L{""});
  EXPECT_EQ(AllLines("a\r\nb\nc"), (L{"a", "b", "c"}));
  EXPECT_EQ(AllLines("a\r\n\r\nb\r\n"), (L{"a", "", "b"}));
  EXPECT_EQ(AllLines("\xEF\xBB\xBFx\r\n"), L{"x"});
  EXPECT_EQ(AllLines("\xEF\xBB\xBF"), L{});  // a mark-only file is an empty file
  // A lone CR ends a line, and CR CR leaves an empty line between; LF CR counts as two ends,
  // giving an empty line.
  EXPECT_EQ(AllLines("a\rb\r\rc"), (L{"a", "b", "", "c"}));
  EXPECT_EQ(AllLines("a\n\rb\r"), (L{"a", "", "b"}));
  // Lines longer than maxLine are cut to it, and the rest of the line is dropped rather than
  // returned as a new line.
  EXPECT_EQ(AllLines("abcdef\nxy\n", 4), (L{"abcd", "xy"}));
}

TEST_F(FrameTest, LineReaderJoinsLinesAcrossBlocks) {
  // Lines of 7 bytes + CR LF straddle every 1 MiB block boundary somewhere, one of them
  // with its CR and LF in different blocks.
  const size_t block = size_t{1} << 20;
  // block - 1 bytes put the CR of the first line end as the last byte of the first block and its
  // LF as the first byte of the next; the pair must still make one end.
  std::string content(block - 1, 'a');
  content += "\r\nend-of-first\r\n";
  for (int i = 0; i < 300000; ++i) content += "1234567\r\n";
  std::vector<std::string> lines = AllLines(content);
  ASSERT_EQ(lines.size(), 300002u);
  EXPECT_EQ(lines[0], std::string(block - 1, 'a'));
  EXPECT_EQ(lines[1], "end-of-first");
  for (size_t i = 2; i < lines.size(); ++i) ASSERT_EQ(lines[i], "1234567") << i;

  // Lone CR ends, one of them as the last byte of a block with the next line after it.
  std::string mac(block - 1, 'b');
  // Here the CR that ends the block is followed by "n", so it is a lone CR; "\r\n" then ends
  // "next", the CR after it ends an empty line, and "last" ends at end of file.
  mac += "\rnext\r\n\rlast";
  EXPECT_EQ(AllLines(mac), (std::vector<std::string>{std::string(block - 1, 'b'), "next", "", "last"}));
}

TEST_F(FrameTest, MissingFileThrows) { EXPECT_ANY_THROW(LineReader(AppPath("none.txt"))); }

TEST_F(FrameTest, FoldersAndReportPath) {
  EXPECT_EQ(AppFolder(list), appDir_ + "/");
  EXPECT_EQ(AppFile(list, "zaglk.txt"), appDir_ + "/zaglk.txt");
  EXPECT_ANY_THROW(ReportPath(list));
  Push("a/b:c");  // a name never leaves the application folder
  // The slash and colon in the KVR name become spaces.
  EXPECT_EQ(ReportPath(list), appDir_ + "/a b c.txt");
}

TEST_F(FrameTest, PaddingCountsCharactersNotBytes) {
  // Padding goes on the left by default and on the right when false; text already wider is kept
  // whole.
  EXPECT_EQ(PadText("ёж", 4), "  ёж");
  EXPECT_EQ(PadText("ёж", 4, false), "ёж  ");
  EXPECT_EQ(PadText("123456789", 8), "123456789");
  EXPECT_EQ(Fixed2In8(-1.5), "   -1.50");
  EXPECT_EQ(Fixed2In8(123456.789), "123456.79");
}

TEST_F(FrameTest, GraduationAgeBoundary) {
  EXPECT_FALSE(IsGraduationOutdated(100, 190.99));  // 90 whole days
  EXPECT_TRUE(IsGraduationOutdated(100, 191));      // 91
  // The age is taken in both directions, so 200 days either way is outdated.
  EXPECT_TRUE(IsGraduationOutdated(300, 100));      // a date in the future counts the same
}

TEST_F(FrameTest, TempKvrIsRemovedOnEveryPath) {
  Push("keep");
  try {
    TempKVR temp(list);
    temp.SetDepthMarkHeader();
    EXPECT_EQ(list.Get(0).Name, "TempKVR");
    EXPECT_EQ(list.Get(0).Comment, "Временная переменная");
    EXPECT_EQ(list.Get(0).XName, "RDM");
    EXPECT_EQ(list.Get(0).YName, "TempKVR");
    EXPECT_EQ(list.Get(0).XDim, "RC1");
    throw std::runtime_error("fails");
  } catch (const std::runtime_error&) {
  }
  // Leaving the scope through the exception removed the temporary KVR.
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Get(0).Name, "keep");
}

TEST_F(FrameTest, ModuleGuardTurnsFailuresIntoOne) {
  auto throws = [](TKVRList&) -> int32_t { throw std::runtime_error("x"); };
  auto four = [](TKVRList&) -> int32_t { return 4; };
  EXPECT_EQ(GuardModuleCall(nullptr, four), 1);
  EXPECT_EQ(GuardModuleCall(&list, throws), 1);
  EXPECT_EQ(GuardModuleCall(&list, four), 4);
}

}  // namespace
}  // namespace tarvo::exmod
