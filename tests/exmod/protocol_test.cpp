/*
 * Tests the logging-run protocol. SaveProtokol builds lines from RC1, the channels, graduations,
 * marks and reference measurements, and writes them in Windows-1251 with CR LF to logs/. The file
 * name comes from RC1's "Дата", or from the current time when RC1 is absent. Write and folder
 * failures give result 1 and a host message, and leave an earlier protocol untouched. Values with
 * no calendar or finite form are still written as text, and the temporary KVR used for marks is
 * gone after every call.
 */
#include "modules/exmod/protocol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>

#include "core/date_time.h"
#include "core/text_codec.h"
#include "exmod_fixture.h"
#include "support/write_fault.h"

namespace tarvo::exmod {
namespace {

using testing::ExmodTest;

void AddAttr(TKVR& kvr, const std::string& name, const TVariant& value, const std::string& comment = {}) {
  // Every attribute is stored as atString whatever kind of value it holds, so the runs below
  // exercise doubles, integers and texts under one attribute type.
  kvr.Attrs.Add(name, atString, comment, value);
}
TVariant S(const char* s) { return TVariant::String(s); }
TVariant D(double v) { return TVariant::Double(v); }

class ProtocolTest : public ExmodTest {
 protected:
  std::vector<std::string> LogFiles() const {
    // Empty when the logs folder was never made.
    std::vector<std::string> names;
    if (std::filesystem::exists(AppPath("logs")))
      for (const auto& e : std::filesystem::directory_iterator(AppPath("logs")))
        names.push_back(e.path().filename().string());
    return names;
  }

  // Every KVR a logging run brings, with all the attributes the protocol reads.
  void LoggingRun() {
    // 12.03.2009 14:05:00, which gives the file name 12_03_2009_14_05_00.txt.
    const double start = EncodeDate(2009, 3, 12) + EncodeTime(14, 5, 0, 0);
    TKVR& rc1 = Push("RC1", {{100, 1.23456}, {100.1, 2.5}});
    AddAttr(rc1, "Каротаж", S("ГК"));
    rc1.Attrs.Add("Дата", atDate, "", TVariant::DateTime(start));
    AddAttr(rc1, "Дата завершения", S("12.03.2009 15:10:00"));
    AddAttr(rc1, "Фамилия", S("Иванов"));
    AddAttr(rc1, "Скважина", S("101"));
    AddAttr(rc1, "Скважинный прибор", S("ПРК-42"));
    AddAttr(rc1, "Каротажная станция", S("СК-1"));
    AddAttr(rc1, "PK", D(1.25));
    AddAttr(rc1, "Ведомство", S("Нефть"));
    AddAttr(rc1, "Диаметр", TVariant::Int32(146));
    AddAttr(rc1, "Диаметр СП", D(42.5));
    AddAttr(rc1, "UGI", S("0"));
    AddAttr(rc1, "TOM", D(2));
    AddAttr(rc1, "CPM", D(1));
    AddAttr(rc1, "CPMChannel", D(0.5));
    AddAttr(rc1, "LastSetDeep", D(100));
    // CPMChannel comes as a double on RC2 and as text on RC3, and Fy below comes as double, text
    // and integer.
    AddAttr(Push("RC2", {{100, 3}}), "CPMChannel", D(0.25));
    AddAttr(Push("RC3", {{100, -4.44444}}), "CPMChannel", S("0.75"));
    Push("SPEED", {{0, 500}, {1, -700}});
    TKVR& nbp1 = Push("NBP1", {{0, 12.34}});
    AddAttr(nbp1, "currentIsVariable", S("переменный"));
    AddAttr(nbp1, "KSZond", D(1.5));
    AddAttr(nbp1, "karCH6", S("ГК"));
    AddAttr(nbp1, "karCH7", S("НГК"));
    AddAttr(nbp1, "karCH8", S("ННК"));
    Push("NBP2", {{0, 27}});
    AddAttr(Push("Fy1"), "Fy", D(0.05));
    AddAttr(Push("Fy2"), "Fy", S("0.1"));
    AddAttr(Push("Fy3"), "Fy", TVariant::Int32(1));
    TKVR& g1 = Push("Grad1", {{10, 5}, {2000, 1000.25}});
    // The graduation date lives in the attribute's comment.
    AddAttr(g1, "DateGrad", S("value not printed"), "01.03.2009 10:00:00");
    AddAttr(g1, "РК", D(1.1));
    AddAttr(g1, "Etalon", D(250));
    AddAttr(g1, "Нижняя граница", D(10));
    AddAttr(g1, "Верхняя граница", D(2000));
    AddAttr(g1, "Средний коэфициент", D(0.5));
    AddAttr(g1, "GradFon", D(5));
    // PolFon1's comment is numeric and PolFon2's is letters, so both forms of the background line
    // appear in the golden.
    AddAttr(g1, "PolFon1", D(6), "40210.5");
    AddAttr(g1, "PolFon2", D(7), "нет");
    TKVR& g2 = Push("Grad2", {{1, 2}});
    AddAttr(g2, "DateGrad", S(""), "02.03.2009");
    AddAttr(g2, "GradFon", D(5));
    AddAttr(g2, "PolFon1", D(6), "40210.5");
    TKVR& g3 = Push("Grad3", {{-1000000, 1}, {5, 5}});
    AddAttr(g3, "DateGrad", S(""), "03.03.2009");
    Push("RDM", {{80, 0}, {90, 1}, {100.3, 0}, {110, 1}});
    TKVR& initKar = Push("InitKar");
    AddAttr(initKar, "TOM", D(50));  // RC1's own values win
    // The x of each reference measurement is a date-time: one at the start of the run, one at
    // midnight of the same day.
    Push("Etalons", {{start, 250.5}, {EncodeDate(2009, 3, 12), 249}});
    Push("Proc", {{start, 0.2}});
  }
};

TEST_F(ProtocolTest, LoggingRunMatchesGolden) {
  LoggingRun();
  const int before = list.Count();
  ASSERT_EQ(SaveProtokol(list), 0);
  EXPECT_EQ(list.Count(), before);
  EXPECT_EQ(list.FindByName("TempKVR"), nullptr);

  const std::string path = AppPath("logs/12_03_2009_14_05_00.txt");
  ASSERT_TRUE(std::filesystem::exists(path));
  std::vector<std::string> golden = ReadTextLines(TARVO_TEST_DATA_DIR "/exmod/logging_run_protocol.txt");
  std::vector<std::string> got = ReadTextLines(path);
  // Loops to the longer of the two lists, so a missing or extra line shows as its own failure with
  // its line number.
  for (size_t i = 0; i < std::max(golden.size(), got.size()); ++i)
    EXPECT_EQ(i < got.size() ? got[i] : "<missing>", i < golden.size() ? golden[i] : "<extra>")
        << "line " << i + 1;

  std::string expectedBytes;
  // The golden is UTF-8 text; the file must hold the same lines in Windows-1251, each ended by CR
  // LF.
  for (const std::string& line : golden) expectedBytes += Utf8ToCp1251(line) + "\r\n";
  EXPECT_EQ(ReadBytes(path), expectedBytes);  // Windows-1251, CR LF
}

TEST_F(ProtocolTest, WithoutRc1NameComesFromCurrentTime) {
  ASSERT_EQ(SaveProtokol(list), 0);
  std::vector<std::string> files = LogFiles();
  ASSERT_EQ(files.size(), 1u);
  // Six two-digit fields, as taken from the current date and time.
  EXPECT_TRUE(std::regex_match(files[0], std::regex(R"(\d\d_\d\d_\d\d_\d\d_\d\d_\d\d\.txt)"))) << files[0];
  EXPECT_EQ(ReadTextLines(AppPath("logs/" + files[0])),
            (std::vector<std::string>{"", "Количество отбитых меток: 0"}));
  EXPECT_EQ(host.Messages(), std::vector<std::string>{"Отстутствует KVR с данными датчика меток"});
}

TEST_F(ProtocolTest, DateTextGivesFileName) {
  struct Case { TVariant date; const char* file; };
  const Case cases[] = {
      {S("01.02.2010 10:20:30"), "01_02_2010_10_20_30.txt"},
      {TVariant::DateTime(EncodeDate(2010, 2, 1)), "01_02_2010.txt"},  // midnight: date only
      {S("01/02/2010 10:20"), "01_02_2010_10_20.txt"},  // a separator never leaves logs/
  };
  for (const Case& c : cases) {
    // Clearing both the list and logs/ makes each case leave exactly one file to check.
    list.Clear();
    std::filesystem::remove_all(AppPath("logs"));
    AddAttr(Push("RC1"), "Дата", c.date);
    ASSERT_EQ(SaveProtokol(list), 0) << c.file;
    EXPECT_EQ(LogFiles(), std::vector<std::string>{c.file});
  }
}

TEST_F(ProtocolTest, MarkListsWrapAfterTwelveNumbers) {
  std::vector<TKVRPoint> pts{{0, 0}};
  // After a 0 at depth 0, values alternate from depth 10 and change every 10 m. The 13 marks wrap
  // after twelve, and their 12 distances just fill one line.
  for (int i = 1; i <= 13; ++i) pts.push_back({i * 10.0, static_cast<double>(i % 2)});
  Push("RDM", pts);
  ASSERT_EQ(SaveProtokol(list), 0);
  std::vector<std::string> lines = ReadTextLines(AppPath("logs/" + LogFiles().at(0)));
  // Each number takes seven characters with two decimals, plus a space.
  const std::string twelve = "  10.00   20.00   30.00   40.00   50.00   60.00   70.00   80.00   90.00  100.00  110.00  120.00 ";
  std::string distances;
  for (int i = 0; i < 12; ++i) distances += "  10.00 ";
  EXPECT_EQ(lines, (std::vector<std::string>{"", "Количество отбитых меток: 13", "", "\"Отбитые\" метки:",
                                             twelve, " 130.00 ", "", "Расстояние между метками:", distances,
                                             "", "Откорректированные метки:", twelve, " 130.00 "}));
}

TEST_F(ProtocolTest, SingleMarkHasEmptyDistanceList) {
  Push("RDM", {{0, 0}, {10, 1}});
  ASSERT_EQ(SaveProtokol(list), 0);
  std::vector<std::string> lines = ReadTextLines(AppPath("logs/" + LogFiles().at(0)));
  // One mark has no distance, so that section is a single empty line.
  EXPECT_EQ(lines, (std::vector<std::string>{"", "Количество отбитых меток: 1", "", "\"Отбитые\" метки:",
                                             "  10.00 ", "", "Расстояние между метками:", "",
                                             "Откорректированные метки:", "  10.00 "}));
}

TEST_F(ProtocolTest, BackgroundLinesOnlyForChannelsOneAndThree) {
  for (const char* name : {"Grad1", "Grad2", "Grad3"}) {
    TKVR& g = Push(name, {{1, 1}});
    AddAttr(g, "GradFon", D(3));
    AddAttr(g, "PolFon1", D(4), "фон");
  }
  std::vector<std::string> lines = BuildProtocol(list);
  auto count = [&](const std::string& s) { return std::count(lines.begin(), lines.end(), s); };
  // Only Grad1 and Grad3 give background lines, so each line appears twice across the three
  // graduations.
  EXPECT_EQ(count("Измеренный фон при градуировке: 3"), 2);
  EXPECT_EQ(count("Измеренный фон перед каротажем: 4"), 2);  // letters: value alone
  EXPECT_EQ(count("Градуировка канала 2"), 1);
}

// Every value has a written form: the protocol is always written.
TEST_F(ProtocolTest, ValuesWithoutACalendarOrFiniteFormAreStillWritten) {
  const double nan = std::nan("");
  const double inf = std::numeric_limits<double>::infinity();
  Push("RDM", {{0, 0}, {10, 1}});
  TKVR& rc1 = Push("RC1", {{nan, inf}});
  // 5e7 days lies past the calendar, so the start date and the file name show the plain number.
  AddAttr(rc1, "Дата", TVariant::DateTime(5e7));  // beyond the year 9999
  AddAttr(rc1, "CPM", S("abc"));                  // the marks cannot be computed
  // Times with no calendar form leave the time column blank before each reference value.
  Push("Etalons", {{nan, 1}, {-1e9, 2}});
  ASSERT_EQ(SaveProtokol(list), 0);
  ASSERT_EQ(LogFiles(), std::vector<std::string>{"50000000.txt"});
  const std::vector<std::string> lines = ReadTextLines(AppPath("logs/50000000.txt"));
  const std::vector<std::string> expected = {
      "", "Начало записи каротажа: 50000000", "ЦПМ станции = abc м.", "",
      "Метки не вычислены: Could not convert variant of type (String) into type (Double)", "",
      "Измеренные эталоны", "   Время измерения : Эталон", "                   : 1.00      ",
      "                   : 2.00      ", "", "Данные канала 1", "Глубина : Значение", "NAN : INF"};
  EXPECT_EQ(lines, expected);
  // RDM, RC1 and Etalons remain, newest first.
  EXPECT_EQ(list.Count(), 3);  // the temporary KVR is gone
  EXPECT_EQ(list.Get(0).Name, "Etalons");
}

TEST_F(ProtocolTest, FailedWriteIsReportedAndKeepsThePreviousProtocol) {
  AddAttr(Push("RC1", {{1, 2}}), "Дата", S("12.03.2009"));
  ASSERT_EQ(SaveProtokol(list), 0);
  const std::string path = AppPath("logs/12_03_2009.txt");
  const std::string before = ReadBytes(path);
  list.Get(0).AddXY(3, 4);
  {
    // The fault is in force only inside this block, so the first save above and the checks below
    // see normal writes.
    tarvo::testing::WriteFault full(tarvo::testing::WriteFault::Kind::NoSpace, 10);
    EXPECT_EQ(SaveProtokol(list), 1);
  }
  EXPECT_EQ(host.Messages().back().rfind("Протокол каротажа не сохранён: Write error in file \"" + path, 0), 0u)
      << host.Messages().back();
  // The earlier protocol keeps its bytes, and no partial or extra file is left in logs.
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_EQ(LogFiles(), std::vector<std::string>{"12_03_2009.txt"});
}

TEST_F(ProtocolTest, UnwritableLogsFolderIsReported) {
  // A plain file named logs stops the folder from being made.
  WriteFile("logs", "a file where the folder should be");
  EXPECT_EQ(SaveProtokol(list), 1);
  ASSERT_FALSE(host.Messages().empty());
  EXPECT_EQ(host.Messages().back().rfind("Протокол каротажа не сохранён: ", 0), 0u) << host.Messages().back();
}

}  // namespace
}  // namespace tarvo::exmod
