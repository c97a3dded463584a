// kvrbatch's own help and its looking options: --help, --commands, --functions,
// --list, --show; what they print and that they change nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "batch/batch_options.h"
#include "batch/kvrbatch_fixture.h"

namespace tarvo {
namespace {

using nlohmann::json;

// The words of a shell line with single quotes ('...' kept as one word).
std::vector<std::string> ShellWords(const std::string& line) {
  // The quote character only toggles quoting and is never copied. Spaces inside quotes stay in the
  // word. "-c 'ICreateKVR(A, b)'" gives "-c" and "ICreateKVR(A, b)".
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, inWord = false;
  for (char c : line) {
    if (c == '\'') {
      quoted = !quoted;
      // Setting inWord here lets an empty pair '' still produce an empty word.
      inWord = true;
    } else if (c == ' ' && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  // The last word has no space after it, so it is pushed here.
  if (inWord) words.push_back(word);
  return words;
}

// Every file below folder with its bytes, to tell that nothing was written.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    files[e.path().string()] = e.is_regular_file() ? ReadFile(e.path()) : "<dir>";
  return files;
}

// The examples of --help run as printed, one after another, on a fresh installation.
TEST_F(Kvrbatch, HelpExamplesWorkOnAFreshInstallation) {
  InstallModules();
  // The examples write relative output, such as sum.csv, into this working folder, not into the
  // test's.
  cwd_ = app_ / "work";
  fs::create_directories(cwd_);
  const BatchRun help = Run({"--help"});
  ASSERT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--commands"), std::string::npos);
  EXPECT_NE(help.out.find("--functions"), std::string::npos);
  // Only lines after "Examples" that begin with "  kvrbatch " are run, and they are run in the
  // order printed.
  std::istringstream lines(help.out.substr(help.out.find("Examples")));
  int examples = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("  kvrbatch ", 0) != 0) continue;
    std::vector<std::string> words = ShellWords(line);
    // The program name is dropped because Run puts the program and its own --app-dir in front.
    words.erase(words.begin());
    const BatchRun run = Run(words);
    EXPECT_EQ(run.status, 0) << line << "\n" << run.err;
    ++examples;
  }
  // Exactly three examples must be found. Between them they leave sum.csv in the working folder
  // holding "0;5\r\n".
  EXPECT_EQ(examples, 3);
  EXPECT_EQ(ReadFile(cwd_ / "sum.csv"), "0;5\r\n");
}

TEST_F(Kvrbatch, CommandsListTheWholeTableInOrder) {
  const BatchRun text = Run({"--commands"});
  ASSERT_EQ(text.status, 0) << text.err;
  std::istringstream lines(text.out);
  std::vector<std::string> names;
  // Each line is cut at its first '(' to keep the command name alone. A line with no '(' is kept
  // whole.
  for (std::string line; std::getline(lines, line);) names.push_back(line.substr(0, line.find('(')));
  ASSERT_EQ(names.size(), 42u) << text.out;
  EXPECT_EQ(names.front(), "ICreateKVR");
  EXPECT_EQ(names[14], "IRunExtFunction");
  EXPECT_EQ(names.back(), "IInsertDate");

  // The JSON form lists the same 42 commands, each with its arguments as an array.
  const json doc = json::parse(Run({"--commands", "--json"}).out);
  ASSERT_EQ(doc.size(), 42u);
  EXPECT_EQ(doc[11]["name"], "IMove");
  EXPECT_TRUE(doc[11]["args"].is_array());
}

TEST_F(Kvrbatch, FunctionsCarryTheMenuCaptionsAndWriteNothing) {
  InstallModules();
  // The folder snapshot, translation file included, must come out identical after --functions
  // runs.
  const auto before = Snapshot(app_);
  const BatchRun text = Run({"--functions"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("\\Modules\\pairops.dll  Арифметика"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("AFImportCSV"), std::string::npos);
  EXPECT_NE(text.out.find("Импорт из CSV"), std::string::npos);

  const json doc = json::parse(Run({"--functions", "--json"}).out);
  // One entry per installed module, in the order exmod, las, pairops, each with its functions.
  ASSERT_EQ(doc.size(), 3u);
  EXPECT_EQ(doc[0]["module"], "\\Modules\\exmod.dll");
  EXPECT_EQ(doc[1]["module"], "\\Modules\\las.dll");
  EXPECT_EQ(doc[2]["module"], "\\Modules\\pairops.dll");
  bool found = false;
  for (const auto& f : doc[2]["functions"]) found = found || f["name"] == "EFSumm";
  EXPECT_TRUE(found);
  EXPECT_EQ(Snapshot(app_), before);

  // A library the translation file does not know keeps its file name as caption, and
  // the file is still not written.
  fs::copy_file(app_ / "Modules" / "pairops.dll", app_ / "Modules" / "extra.dll");
  // This snapshot is taken after the copy, so only writes made by the run itself would show.
  const auto withExtra = Snapshot(app_);
  EXPECT_NE(Run({"--functions"}).out.find("\\Modules\\extra.dll  extra"), std::string::npos);
  EXPECT_EQ(Snapshot(app_), withExtra);
}

TEST_F(Kvrbatch, ListAndShowPrintTheProjectWithoutChangingIt) {
  // Marks are not kept in the project folder, so every KVR reads back unmarked.
  ASSERT_EQ(Run({"-c", "ICreateKVR(Гамма,каротаж 1)", "-c", "IInsertConst(2.5)", "-c", "IDimYKVR(1,мкР/ч)"})
                .status,
            0);
  const auto before = Snapshot(app_);

  const BatchRun list = Run({"--list"});
  ASSERT_EQ(list.status, 0) << list.err;
  // Const was inserted last yet stands at index 0. Гамма has no points, so its X range is blank.
  // The footer counts the KVR and the marked ones.
  EXPECT_EQ(list.out,
            "#  Mark  Name       Comment    X  Y          Points  X range\n"
            "0        Const=2.5  Const      X  Y               1  0 .. 0\n"
            "1        Гамма      каротаж 1  X  Y [мкР/ч]       0\n"
            "2 KVR, 0 marked\n");
  const json listed = json::parse(Run({"--list", "--json"}).out);
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[1]["name"], "Гамма");
  EXPECT_EQ(listed[1]["marked"], false);
  EXPECT_EQ(listed[1]["y"]["unit"], "мкР/ч");
  // A KVR with no points has a null x_range in JSON.
  EXPECT_TRUE(listed[1]["x_range"].is_null());

  const BatchRun shown = Run({"--show", "0"});
  ASSERT_EQ(shown.status, 0);
  EXPECT_NE(shown.out.find("Points: 1\n  #  X    Y\n  0  0  2.5\n"), std::string::npos) << shown.out;
  EXPECT_EQ(Snapshot(app_), before);

  // Index 2 is past the end of the two-entry list. The run exits with 1, prints nothing on stdout,
  // and names the valid range 0 to 1.
  const BatchRun outside = Run({"--show", "2"});
  EXPECT_EQ(outside.status, 1);
  EXPECT_EQ(outside.out, "");
  EXPECT_NE(outside.err.find("--show 2: the working list holds 2 KVR (0 to 1)"), std::string::npos)
      << outside.err;
  EXPECT_EQ(Snapshot(app_), before);
}

TEST_F(Kvrbatch, ShowLimitsThePointsAndTellsTheAttributes) {
  fs::create_directories(app_ / "Projects");
  // A KVR of 5 points written straight into the project.
  WriteFile(app_ / "Projects" / "kvrcount", "1\r\n");
  WriteFile(app_ / "Projects" / "0.kvr", KvrBytes("P", "", {{0, 10}, {1, 11}, {2, 12}, {3, 13}, {4, 14}}));
  // "1:2" includes both ends, so points 1 and 2 of the 5 are shown.
  const BatchRun part = Run({"--show", "0", "--points", "1:2"});
  ASSERT_EQ(part.status, 0) << part.err;
  EXPECT_NE(part.out.find("Points: 5, shown 1 to 2\n  #  X   Y\n  1  1  11\n  2  2  12\n"), std::string::npos)
      << part.out;
  // "3:" leaves the end open, so points 3 and 4 are shown. x_range still covers all five points, 0
  // to 4, not only the ones shown.
  const json tail = json::parse(Run({"--show", "0", "--points", "3:", "--json"}).out);
  EXPECT_EQ(tail["first_point"], 3);
  EXPECT_EQ(tail["point_values"], json::parse("[[3.0,13.0],[4.0,14.0]]"));
  EXPECT_EQ(tail["x_range"], json::parse("[0.0,4.0]"));
}

TEST(BatchOptions, LookingOptionsStandAlone) {
  const std::vector<std::vector<std::string>> bad = {
      {"--list", "-c", "IClone()"}, {"--show", "0", "m.mrs"}, {"--list", "--show", "0"},
      {"--json"},                   {"--points", "1:2", "--list"}, {"--show", "x"},
      {"--show", "-1"},             {"--show", "0", "--points", "5:2"}, {"--show", "0", "--points", "3"},
      {"--storage"}};
  // Looking options must stand alone. Each case throws UsageError: mixing one with steps or with
  // another looking option, --json or --points without one, an index that is not a number or is
  // negative, a reversed range "5:2", a range without a colon, or --storage without a path.
  for (const auto& args : bad) {
    std::string line;
    for (const auto& a : args) line += a + " ";
    EXPECT_THROW(ParseBatchOptions(args), UsageError) << line;
  }
  const TBatchOptions show = ParseBatchOptions({"--show", "3", "--points", ":7", "--json"});
  EXPECT_EQ(show.Inspect, TInspection::Show);
  EXPECT_EQ(show.ShowIndex, 3);
  // ":7" leaves the start open, so First becomes 0.
  EXPECT_EQ(show.Points.First, 0);
  EXPECT_EQ(show.Points.Last, 7);
  EXPECT_TRUE(show.Json);
}

// A module function that fails names its reason (the text the window shows for its
// code) before the line that stopped the run; a call that cannot be made says why.
TEST_F(Kvrbatch, FailingModuleFunctionsSayWhy) {
  InstallModules();
  // With the working list empty, EFSumm returns 1. Its reason text is printed before the line that
  // says the run stopped.
  const BatchRun empty = Run({"-c", "IRunExtFunction(\\Modules\\pairops.dll,EFSumm)"});
  EXPECT_EQ(empty.status, 1);
  EXPECT_NE(empty.err.find("kvrbatch: EFSumm: Список KVR пуст или\nнедостаточное количество KVR !\n"
                           "kvrbatch: stopped: IRunExtFunction(\\Modules\\pairops.dll,EFSumm) returned 1\n"),
            std::string::npos)
      << empty.err;

  // A module file that is missing and a function name the module lacks each get their own reason.
  const BatchRun missing = Run({"-c", "IRunExtFunction(\\Modules\\none.dll,EFSumm)"});
  EXPECT_NE(missing.err.find("kvrbatch: EFSumm: file not found"), std::string::npos) << missing.err;
  const BatchRun noFunction = Run({"-c", "IRunExtFunction(\\Modules\\pairops.dll,EFNone)"});
  EXPECT_NE(noFunction.err.find("kvrbatch: EFNone: no such function"), std::string::npos) << noFunction.err;

  // Inside a macro the runner names the line, and the reason follows.
  WriteMacro("sum.mrs", "IRunExtFunction(\\Modules\\pairops.dll,EFSumm)\r\n");
  const BatchRun macro = Run({"\\Macro\\sum.mrs"});
  EXPECT_NE(macro.err.find("Ошибка в строке № 1"), std::string::npos) << macro.err;
  EXPECT_NE(macro.err.find("kvrbatch: EFSumm: Список KVR пуст"), std::string::npos) << macro.err;
}

}  // namespace
}  // namespace tarvo
