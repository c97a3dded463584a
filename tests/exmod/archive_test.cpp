// Report merging and archiving. The archiver is a stand-in script in the temporary
// application folder that records its working folder and arguments, checks that the
// command line has the archiver's shape and answers with the exit code in rar.exit.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/module_abi.h"
#include "exmod/exmod_fixture.h"
#include "modules/exmod/archive.h"

namespace tarvo::exmod {
namespace {

namespace fs = std::filesystem;

// Writes its working folder, then each argument in brackets, to rar.log. The a form needs exactly
// five arguments, with prot.rar third and ">1" fifth, and appends the fourth file to prot.rar. The
// e form needs exactly six, with "-o+", prot.rar, "*.*" and ">1" in places 2, 4, 5 and 6, and
// copies prot.rar to restored.txt. A wrong shape exits 9, a failed copy 8, and otherwise the exit
// code is the number in rar.exit, or 0.
const char* const kStandInArchiver = R"SH(#!/bin/sh
pwd > rar.log
for a in "$@"; do printf '[%s]\n' "$a" >> rar.log; done
case "$1" in
  a) [ "$3" = prot.rar ] && [ "$5" = ">1" ] && [ $# -eq 5 ] || exit 9
     cat "$4" >> prot.rar || exit 8 ;;
  e) [ "$2" = "-o+" ] && [ "$4" = prot.rar ] && [ "$5" = "*.*" ] && [ "$6" = ">1" ] && [ $# -eq 6 ] || exit 9
     cp prot.rar restored.txt || exit 8 ;;
  *) exit 9 ;;
esac
exit "$(cat rar.exit 2>/dev/null || echo 0)"
)SH";

class ArchiveTest : public testing::ExmodTest {
 protected:
  // The stand-in archiver in folder (the application folder by default).
  void InstallArchiver(const std::string& name = "rar", const std::string& folder = {}) {
    std::string path = (folder.empty() ? AppPath("") : folder + "/") + name;
    std::ofstream(path, std::ios::binary) << kStandInArchiver;
    // Replaces the mode with owner read, write and execute, so the module is able to start the
    // file.
    fs::permissions(path, fs::perms::owner_all);
  }
  std::string Log(const std::string& folder = {}) const {
    return ReadBytes((folder.empty() ? AppPath("") : folder + "/") + "rar.log");
  }
  TKVR& InitKar(TVariant passcode = {}) {
    TKVR& kvr = Push("InitKar");
    // With no passcode no attribute is added, and ArchivePasswordArgument then falls back to its
    // fixed default.
    if (!passcode.IsEmpty()) kvr.Attrs.Add("passcode", atString, "", passcode);
    return kvr;
  }
  // The report KVR on top, over InitKar.
  void PushReport(const std::string& name, const std::string& comment = {}) { Push(name, {}, comment); }

  int32_t Call(int32_t (*fn)(TKVRList&)) { return GuardModuleCall(&list, fn); }
};

TEST_F(ArchiveTest, CompactMovesTheReportIntoTheArchive) {
  InstallArchiver();
  const std::string report = WriteFile("Run 5.txt", "line 1\r\n");
  InitKar(TVariant::Int32(1234));  // a number: its decimal text
  PushReport("Run 5");
  ASSERT_EQ(0, Call(CompactReport));
  // The first log line is the application folder without its trailing slash, so the archiver ran
  // in that folder. ">1" arrives as a plain argument, so no shell took it as a redirection.
  EXPECT_EQ(AppPath("").substr(0, AppPath("").size() - 1) + "\n[a]\n[-p1234]\n[prot.rar]\n[" + report +
                "]\n[>1]\n",
            Log());
  // On success the report is deleted after its bytes were appended to prot.rar, and no message is
  // shown.
  EXPECT_FALSE(fs::exists(report));
  EXPECT_EQ("line 1\r\n", ReadBytes(AppPath("prot.rar")));
  EXPECT_TRUE(host.Messages().empty());
}

TEST_F(ArchiveTest, PasswordArgument) {
  struct Case {
    TVariant passcode;
    std::string expected;
  };
  // A string passcode is passed whole, blank included, and a double as its decimal text.
  for (const Case& c : std::vector<Case>{{TVariant(), "-pmivo"},
                                          {TVariant::String("Тайна 1"), "-pТайна 1"},
                                          {TVariant::Double(2.5), "-p2.5"}}) {
    list.Clear();
    InitKar(c.passcode);
    EXPECT_EQ(c.expected, ArchivePasswordArgument(list));
  }
}

TEST_F(ArchiveTest, TheReportSurvivesEveryArchiverFailure) {
  struct Case {
    const char* what;
    std::function<void()> setUp;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"no archiver", [] {}, "Архиватор не найден"},
      {"not executable",
       [&] {
         InstallArchiver();
         fs::permissions(AppPath("rar"), fs::perms::owner_read | fs::perms::owner_write);
       },
       "Не удалось запустить архиватор"},
      {"exits with 3", [&] { InstallArchiver(); WriteFile("rar.exit", "3"); }, "(код 3)"},
  };
  for (const Case& c : cases) {
    // The cases share one application folder, so the archiver, its exit file, the messages and the
    // list left by the previous case are removed first.
    fs::remove(AppPath("rar"));
    fs::remove(AppPath("rar.exit"));
    host.shown.clear();
    list.Clear();
    const std::string report = WriteFile("R.txt", "keep me\r\n");
    c.setUp();
    InitKar();
    PushReport("R");
    // CompactReport returns 0 even when archiving fails. The failure is one message naming the
    // report, and the report keeps its bytes, even after the exit-3 run already appended it to
    // prot.rar.
    EXPECT_EQ(0, Call(CompactReport)) << c.what;
    EXPECT_EQ("keep me\r\n", ReadBytes(report)) << c.what;
    ASSERT_EQ(1u, host.Messages().size()) << c.what;
    EXPECT_NE(std::string::npos, host.Messages()[0].find(c.message)) << c.what << ": " << host.Messages()[0];
    EXPECT_NE(std::string::npos, host.Messages()[0].find(report)) << c.what;
  }
}

TEST_F(ArchiveTest, CompactAndExpandNeedInitKarAndAReport) {
  InstallArchiver();
  const std::string report = WriteFile("R.txt", "keep me\r\n");
  PushReport("R");
  // With no InitKar below the report, both calls return 1 before any archiver is started.
  EXPECT_EQ(1, Call(CompactReport));
  EXPECT_EQ(1, Call(ExpandReports));
  EXPECT_TRUE(fs::exists(report));
  EXPECT_FALSE(fs::exists(AppPath("rar.log")));  // the archiver never ran
  list.Clear();
  // An empty list makes all three functions return 1.
  for (auto fn : {CompactReport, ExpandReports, SaveReport}) EXPECT_EQ(1, Call(fn));
}

TEST_F(ArchiveTest, ExpandExtractsEverythingWithTheWindowsArchiverName) {
  // The archiver is also found under the name rar.exe.
  InstallArchiver("rar.exe");
  WriteFile("prot.rar", "archived\r\n");
  InitKar(TVariant::String("abc"));
  PushReport("R");
  ASSERT_EQ(0, Call(ExpandReports));
  EXPECT_EQ(AppPath("").substr(0, AppPath("").size() - 1) + "\n[e]\n[-o+]\n[-pabc]\n[prot.rar]\n[*.*]\n[>1]\n",
            Log());
  EXPECT_EQ("archived\r\n", ReadBytes(AppPath("restored.txt")));

  WriteFile("rar.exit", "2");
  // A nonzero exit from extraction still returns 0 and is reported by a single message.
  ASSERT_EQ(0, Call(ExpandReports));
  EXPECT_EQ(1u, host.Messages().size());
}

TEST_F(ArchiveTest, LongPathsReachTheArchiverWhole) {
  std::string folder = AppPath(std::string(120, 'd')) + "/" + std::string(120, 'e');
  fs::create_directories(folder);
  // With this host on the list, the module looks for the archiver and the report in the long
  // folder.
  tarvo::testing::FakeHost longHost(folder + "/TarvoKVR");
  list.Application = &longHost;
  InstallArchiver("rar", folder);
  std::string name(60, 'r');
  std::ofstream(folder + "/" + name + ".txt") << "x\r\n";
  InitKar();
  PushReport(name);
  ASSERT_EQ(0, Call(CompactReport));
  std::string expectedReport = folder + "/" + name + ".txt";
  // Past the application folder the report path has at least 120 + 1 + 120 + 1 + 60 + 4 = 306
  // characters, so this bound always holds. The log must still show the path as one argument.
  ASSERT_GT(expectedReport.size() + 20, 255u);
  EXPECT_NE(std::string::npos, Log(folder).find("[" + expectedReport + "]\n[>1]\n"));
  EXPECT_FALSE(fs::exists(expectedReport));
  list.Application = &host;
}

TEST_F(ArchiveTest, SaveAppendsTheCommentedReportToTheNamedOne) {
  struct Case {
    const char* what;
    const char* name;
    const char* comment;
    std::vector<std::pair<std::string, std::string>> files;  // before
    std::string target;                                      // bytes of name.txt after
  };
  // Lines of the source are appended with CR LF whatever ending they had, so "b2\n" and the
  // unterminated "b3" both end in CR LF. With no source the target stays as it was, and when name
  // and comment match the file is neither doubled nor deleted.
  const std::vector<Case> cases = {
      {"both", "A", "B", {{"A.txt", "a1\r\na2\r\n"}, {"B.txt", "b1\r\nb2\nb3"}}, "a1\r\na2\r\nb1\r\nb2\r\nb3\r\n"},
      {"no source", "A", "B", {{"A.txt", "a1\r\n"}}, "a1\r\n"},
      {"nothing", "A", "B", {}, ""},
      {"same file", "A", "A", {{"A.txt", "a1\r\na2\r\n"}}, "a1\r\na2\r\n"},
      // Bytes are kept as they are, whatever their code page.
      {"bytes", "A", "B", {{"A.txt", "\x98\xE9\r\n"}, {"B.txt", "\xD0\x96\r\n"}}, "\x98\xE9\r\n\xD0\x96\r\n"},
  };
  for (const Case& c : cases) {
    fs::remove(AppPath("A.txt"));
    fs::remove(AppPath("B.txt"));
    for (const auto& [file, bytes] : c.files) WriteFile(file, bytes);
    list.Clear();
    PushReport(c.name, c.comment);
    ASSERT_EQ(0, Call(SaveReport)) << c.what;
    EXPECT_EQ(c.target, ReadBytes(AppPath(std::string(c.name) + ".txt"))) << c.what;
    // The source is gone after the merge unless it is the target itself.
    if (std::string(c.name) != c.comment) {
      EXPECT_FALSE(fs::exists(AppPath("B.txt"))) << c.what;
    }
  }
}

TEST_F(ArchiveTest, SaveKeepsTheSourceWhenTheTargetCannotBeWritten) {
  // A folder that holds a file stands where the target should be, so SaveReport returns 1 and the
  // source keeps its bytes.
  fs::create_directory(AppPath("A.txt"));  // the target cannot be replaced
  WriteFile("A.txt/inside", "x");
  WriteFile("B.txt", "b1\r\n");
  PushReport("A", "B");
  EXPECT_EQ(1, Call(SaveReport));
  EXPECT_EQ("b1\r\n", ReadBytes(AppPath("B.txt")));
}

}  // namespace
}  // namespace tarvo::exmod
