// Station printouts (compared byte for byte with hand-made goldens, ESC bytes and CP866
// included), the print channel's fallback and failures, and report printing through a
// real CUPS server (the private one scripts/print-server.sh runs).

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "core/kvr_list.h"
#include "core/module_abi.h"
#include "core/text_codec.h"
#include "exmod/print_fixture.h"
#include "modules/exmod/print_channel.h"
#include "modules/exmod/print_printouts.h"
#include "modules/exmod/print_report.h"

namespace tarvo::exmod {
namespace {

namespace fs = std::filesystem;

class PrintTest : public testing::PrintTest {
 protected:
  // RC1, RC2 and RC3 with the given points; RC1 is found first.
  void PushChannels(std::vector<TKVRPoint> rc1, std::vector<TKVRPoint> rc2, std::vector<TKVRPoint> rc3,
                    const std::string& rc3Comment) {
    Push("RC3", std::move(rc3), rc3Comment).YDim = "мкР/ч";
    Push("RC2", std::move(rc2)).YDim = "В";
    Push("RC1", std::move(rc1)).YDim = "Ом*м";
  }
};

TEST_F(PrintTest, ChannelBlocksTenPointsToALineAndOnlyForMoreThanOnePoint) {
  std::vector<TKVRPoint> rc1;
  for (int i = 0; i < 25; ++i) rc1.push_back({100 + 0.1 * i, 1.5 * i});
  // "pg" in lower case is not the gamma marker: a channel block, not a threshold block.
  PushChannels(rc1, {{1, 1}}, {{5, -1.25}, {6, 1234.5}, {7, 0.004}}, "pg");
  ASSERT_EQ(0, Call(PrintKVR));
  EXPECT_EQ(Golden("print_kvr_channel.prn"), Printed());
}

TEST_F(PrintTest, ThresholdBlockOfTheGammaChannel) {
  PushChannels({{1, 1}}, {{1, 1}},
               {{10, 25}, {10.5, 30}, {11, 5}, {11.5, 22}, {12, 1}, {12.5, 40}}, "PG");
  WithAttr(Push("InitKar"), "PGPorog", TVariant::Double(20));
  ASSERT_EQ(0, Call(PrintKVR));
  EXPECT_EQ(Golden("print_kvr_threshold.prn"), Printed());
}

std::vector<std::string> ThresholdLines(const std::vector<TKVRPoint>& points, double threshold) {
  TKVR kvr("RC3", 0, "", "PG");
  kvr.SetValues(points);
  Printout out;
  AppendThresholdBlock(out, kvr, threshold);
  return out.Lines();
}

TEST(ThresholdBlock, ValuesAreCutCappedAndWrappedTwelveToALine) {
  // One run of 14 points: depth and 11 values on the first line, 3 on the next.
  std::vector<TKVRPoint> points;
  for (int i = 0; i < 14; ++i) points.push_back({1234.56, 100.0 + i});
  points[1].y = 40000;      // above 32767
  points[2].y = -5.7;       // whole part toward zero
  points[3].y = -123456.7;  // cut to 5 characters
  std::vector<std::string> lines = ThresholdLines(points, -200000);
  ASSERT_EQ(6u, lines.size());
  EXPECT_EQ("1 ", lines[2]);
  EXPECT_EQ("14 ", lines[3]);
  EXPECT_EQ("12345 100 32767 -5 -1234 104 105 106 107 108 109 110 ", lines[4]);
  EXPECT_EQ("111 112 113 ", lines[5]);
}

TEST(ThresholdBlock, MoreThan200RunsBecomeOneRunInMetres) {
  std::vector<TKVRPoint> points;
  for (int i = 0; i < 402; ++i) points.push_back({7.5 + i * 0.1, i % 2 == 0 ? 30.0 : 0.0});
  std::vector<std::string> lines = ThresholdLines(points, 20);  // 201 runs
  EXPECT_EQ("1 ", lines[2]);
  EXPECT_EQ("402 ", lines[3]);
  EXPECT_EQ("7 30 0 30 0 30 0 30 0 30 0 30 ", lines[4]);  // depth 7.5 m, not 75
  EXPECT_EQ(4u + (403 + 11) / 12, lines.size());

  points.resize(400);  // 200 runs stay as they are
  lines = ThresholdLines(points, 20);
  EXPECT_EQ("200 ", lines[2]);
  EXPECT_EQ("75 30 ", lines[20]);  // first run after 17 lines of lengths
}

TEST_F(PrintTest, InclinometryTable) {
  Push("Уход", {{100, 0.5}, {250.5, 1.25}});
  TKVR& drift = list.Get(0);
  drift.Attrs.Add("Decl", atReal, "Магнитное склонение", TVariant::Double(7.5));
  drift.Attrs.Add("Oper", atString, "Оператор", TVariant::String("Иванов"));
  Push("Коорд Z", {{100, 99.99}, {250.5, 249.9}});
  Push("Коорд Y", {{100, -0.2}, {250.5, -1.2}});
  Push("Коорд X", {{100, 0.1}, {250.5, 1.1}});
  Push("Азимут", {{100, 45}, {250.5, 46.5}});
  Push("Угол", {{100, 1.5}, {250.5, 2.25}});
  TKVR& rc1 = Push("RC1");
  WithAttr(rc1, "Скважина", TVariant::String("123-бис"));
  WithAttr(rc1, "Скважинный прибор", TVariant::String("ИОН-1"));
  ASSERT_EQ(0, Call(PrintInklData));
  EXPECT_EQ(Golden("print_inkl.prn"), Printed());
}

TEST_F(PrintTest, ReferenceMeasurementsTakeWellDataFromInitKarWhenRC1LacksThem) {
  Push("Proc", {{40000, -1.6}, {40001, 2}});
  Push("Etalons", {{40000, 12.3}, {40001, 12.75}});
  WithAttr(Push("RC3"), "Etalon", TVariant::Double(12.5));
  Push("RC1");
  TKVR& initKar = Push("InitKar");
  WithAttr(initKar, "Скважина", TVariant::String("77"));
  WithAttr(initKar, "Скважинный прибор", TVariant::String("СРП"));
  WithAttr(Push("Init"), "KarName", TVariant::String("Радиометрия"));
  ASSERT_EQ(0, Call(PrintEtalon));
  EXPECT_EQ(Golden("print_etalon.prn"), Printed());
}

TEST_F(PrintTest, ReferenceMeasurementsPrintNothingWithoutMeasurementsAndNoRowsOnCountMismatch) {
  Push("Proc", {{1, 1}});
  Push("Etalons");
  Push("RC3");
  WithAttr(Push("Init"), "KarName", TVariant::String("Радиометрия"));
  ASSERT_EQ(0, Call(PrintEtalon));
  EXPECT_EQ("", Printed());

  list.FindByName("Etalons")->SetValues({{1, 1}, {2, 2}});
  ASSERT_EQ(0, Call(PrintEtalon));
  std::string printed = Printed();
  EXPECT_NE(std::string::npos, printed.find(Utf8ToCp866("ИЗМЕРЕНИЕ : ПОГРЕШНОСТЬ ") + "\r\n\x1bg\r\n\r\n\r\n"));
}

TEST_F(PrintTest, TitleTemplateLinesGoOutUnchanged) {
  // A station template in the printer's code page ("Ш" is byte 0x98 there) stays as it
  // is; one written in UTF-8 is turned into that code page.
  WriteFile("zaglk.txt", "\x98\xA0\xAF\xAA\xA0\r\nline 2\n");
  ASSERT_EQ(0, Call(PrintZaglk));
  EXPECT_EQ(std::string("\r\n\r\n\x1bg\r\n\x1bp1\r\n\x98\xA0\xAF\xAA\xA0\r\nline 2\r\n\x1bp0\r\n"), Printed());

  WriteFile("zaglk.txt", "Шапка");
  ASSERT_EQ(0, Call(PrintZaglk));
  EXPECT_EQ("\r\n\r\n\x1bg\r\n\x1bp1\r\n" + Utf8ToCp866("Шапка") + "\r\n\x1bp0\r\n", Printed());

  fs::remove(AppPath("zaglk.txt"));
  ASSERT_EQ(0, Call(PrintZaglk));
  EXPECT_EQ("\r\n\r\n\x1bg\r\n\x1bp1\r\n\x1bp0\r\n", Printed());
}

TEST_F(PrintTest, WithoutThePrinterDeviceEveryPrintoutIsAppendedToProtocolTxt) {
  UsePrinter(AppPath("no-such-device"), false);
  WriteFile("zaglk.txt", "first\r\n");
  ASSERT_EQ(0, Call(PrintZaglk));
  WriteFile("zaglk.txt", "second\r\n");
  ASSERT_EQ(0, Call(PrintZaglk));
  EXPECT_EQ(
      "\r\n\r\n\x1bg\r\n\x1bp1\r\nfirst\r\n\x1bp0\r\n"
      "\r\n\r\n\x1bg\r\n\x1bp1\r\nsecond\r\n\x1bp0\r\n",
      Protocol());
  EXPECT_FALSE(fs::exists(AppPath("no-such-device")));  // a missing device is never created
}

TEST_F(PrintTest, OutputFailuresFailTheCall) {
  PushChannels({{1, 1}, {2, 2}}, {}, {}, "");
  // A device that fails every write.
  UsePrinter("/dev/full", false);
  EXPECT_EQ(1, Call(PrintKVR));
  EXPECT_FALSE(fs::exists(AppPath("protocol.txt")));
  // No device and a fallback that cannot be opened.
  UsePrinter(AppPath("no-such-device"), false);
  fs::create_directory(AppPath("protocol.txt"));
  EXPECT_EQ(1, Call(PrintKVR));
}

TEST_F(PrintTest, MissingInputsFailBeforeAnythingIsPrinted) {
  struct Case {
    const char* what;
    std::function<void()> setUp;
    int32_t (*fn)(TKVRList&);
  };
  const std::vector<Case> cases = {
      {"PrintKVR without RC2", [&] { Push("RC3"); Push("RC1"); }, PrintKVR},
      {"PrintInklData without Азимут",
       [&] {
         for (const char* name : {"Уход", "Коорд Z", "Коорд Y", "Коорд X", "Угол"}) Push(name, {{1, 1}});
         WithAttr(WithAttr(Push("RC1"), "Скважина", TVariant::String("1")), "Скважинный прибор",
                  TVariant::String("2"));
       },
       PrintInklData},
      {"PrintEtalon without Init's KarName", [&] {
         Push("Proc", {{1, 1}});
         Push("Etalons", {{1, 1}});
         Push("RC3");
         Push("Init");
       },
       PrintEtalon},
      {"PrintEtalon without InitKar when RC1 lacks Скважина", [&] {
         Push("Proc", {{1, 1}});
         Push("Etalons", {{1, 1}});
         Push("RC3");
         Push("RC1");
         WithAttr(Push("Init"), "KarName", TVariant::String("x"));
       },
       PrintEtalon},
  };
  for (const Case& c : cases) {
    list.Clear();
    c.setUp();
    EXPECT_EQ(1, Call(c.fn)) << c.what;
    EXPECT_EQ("", Printed()) << c.what;
  }
}

// ---- Report printing through CUPS --------------------------------------------------

// The private print server of scripts/print-server.sh: CUPS_SERVER names it and
// TARVO_PRINT_OUTPUT the file its default queue writes. Without it the test fails.
class ReportPrintTest : public testing::ExmodTest {
 protected:
  void SetUp() override {
    const char* server = std::getenv("CUPS_SERVER");
    const char* output = std::getenv("TARVO_PRINT_OUTPUT");
    ASSERT_TRUE(server && output)
        << "No private print server: run scripts/print-server.sh start and eval its env";
    output_ = output;
    cupsSetServer(nullptr);  // back to CUPS_SERVER
  }
  void TearDown() override { cupsSetServer(nullptr); }

  // A job that waits (held) on the default queue; returns its id.
  int HeldJob() {
    cups_option_t* options = nullptr;
    int n = cupsAddOption("job-hold-until", "indefinite", 0, &options);
    const char* queue = cupsGetDefault();
    int id = cupsCreateJob(CUPS_HTTP_DEFAULT, queue, "held", n, options);
    cupsFreeOptions(n, options);
    EXPECT_GT(id, 0) << cupsLastErrorString();
    EXPECT_EQ(HTTP_STATUS_CONTINUE,
              cupsStartDocument(CUPS_HTTP_DEFAULT, queue, id, "held", CUPS_FORMAT_TEXT, 1));
    cupsWriteRequestData(CUPS_HTTP_DEFAULT, "held\n", 5);
    cupsFinishDocument(CUPS_HTTP_DEFAULT, queue);
    return id;
  }
  static bool IsActive(int id) {
    cups_job_t* jobs = nullptr;
    int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ACTIVE);
    bool found = false;
    for (int i = 0; i < n; ++i) found = found || jobs[i].id == id;
    cupsFreeJobs(n, jobs);
    return found;
  }
  // Waits until the queue's output file holds expected.
  bool OutputBecomes(const std::string& expected) {
    for (int i = 0; i < 100; ++i) {
      if (ReadBytes(output_) == expected) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  std::string output_;
};

// One test for every scenario on the shared server, so they never run side by side.
TEST_F(ReportPrintTest, PrintsTheReportOnTheDefaultQueueAfterPurgingWaitingJobs) {
  Push("Отчет 7");
  // No report file: nothing printed, the queues stay as they are.
  int held = HeldJob();
  ASSERT_EQ(0, GuardModuleCall(&list, PrintReport));
  EXPECT_TRUE(IsActive(held));

  WriteFile("Отчет 7.txt", Utf8ToCp1251("Каротаж: ГК\r\nСкважина: 12\r\n\r\nend"));
  ASSERT_EQ(0, GuardModuleCall(&list, PrintReport));
  EXPECT_FALSE(IsActive(held));
  EXPECT_TRUE(OutputBecomes("Каротаж: ГК\nСкважина: 12\n\nend\n")) << ReadBytes(output_);
  EXPECT_TRUE(host.Messages().empty());

  // An empty report is still a document.
  WriteFile("Отчет 7.txt", "");
  EXPECT_EQ(0, GuardModuleCall(&list, PrintReport));
  EXPECT_TRUE(host.Messages().empty());

  // A default destination that does not exist: the print error message, result 0.
  WriteFile("Отчет 7.txt", "text\r\n");
  setenv("LPDEST", "NoSuchQueue", 1);
  EXPECT_EQ(0, GuardModuleCall(&list, PrintReport));
  unsetenv("LPDEST");
  EXPECT_EQ(std::vector<std::string>{kPrintTextFailed}, host.Messages());
}

TEST_F(ReportPrintTest, FailsWhenNoPrintServerAnswers) {
  Push("A");
  WriteFile("A.txt", "line\r\n");
  cupsSetServer((AppPath("no-server.sock")).c_str());
  EXPECT_EQ(1, GuardModuleCall(&list, PrintReport));
  EXPECT_TRUE(host.Messages().empty());
}

TEST_F(ReportPrintTest, AnEmptyListFails) {
  EXPECT_EQ(1, GuardModuleCall(&list, PrintReport));
}

}  // namespace
}  // namespace tarvo::exmod
