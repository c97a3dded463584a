/*
 * Tests for ExportTitle, which writes a title sheet into Report.txt from the Init, InitKar, RC1,
 * SPEED, RC3 and RDM KVRs. It leaves the KVR list as it found it and fails before touching
 * anything if a required input is missing. The Required fixture gives values chosen so that each
 * printed number can be traced. One test runs ExportTxt after ExportTitle to show that the
 * zaglk.txt template comes first and the data block is appended.
 */
#include "modules/exmod/title_export.h"

#include <gtest/gtest.h>

#include "core/text_codec.h"
#include "exmod_fixture.h"
#include "modules/exmod/csv_exchange.h"

namespace tarvo::exmod {
namespace {

using testing::ExmodTest;

class TitleExportTest : public ExmodTest {
 protected:
  // The required KVRs; marks at 100, 110 and 130 (no depth offsets).
  void Required(const TVariant& ksZond = TVariant::Double(1.5)) {
    TKVR& init = Push("Init");
    init.Attrs.Add("KSZond", atReal, "", ksZond);
    TKVR& initKar = Push("InitKar");
    initKar.Attrs.Add("Скважинный прибор", atString, "", TVariant::String("ПРК-42"));
    initKar.Attrs.Add("CPM", atReal, "", TVariant::Double(1.5));
    initKar.Attrs.Add("TOM", atReal, "", TVariant::Double(1.5));
    initKar.Attrs.Add("PGPorog", atReal, "", TVariant::Double(10));
    Push("RC1").Attrs.Add("Каротаж", atString, "", TVariant::String("Гамма-каротаж"));
    // The mean of all four speeds is (400 + 600 + 800 + 1000) / 4 = 700.
    Push("SPEED", {{1, 400}, {2, 600}, {2, 800}, {3, 1000}});
    // With PGPorog 10, the values 11 at x=2 and 20 at x=1 are anomalous; the 5 at x=3 is not.
    Push("RC3", {{2, 11}, {3, 5}, {1, 20}});
    // Each change of the sensor value is a mark, at 100, 110 and 130. The distances printed
    // between them are 10 and 20.
    Push("RDM", {{90, 0}, {100, 1}, {110, 0}, {130, 1}});
  }
  std::vector<std::string> Output(const std::string& name) { return ReadTextLines(AppPath(name + ".txt")); }
};

TEST_F(TitleExportTest, WritesTitleAndMarkTable) {
  Required();
  Push("Report");
  WriteFile("Report.txt", "old content\r\n");
  ASSERT_EQ(ExportTitle(list), 0);
  EXPECT_EQ(Output("Report"),
            (std::vector<std::string>{
                "", "Гамма-каротаж", "Скважинный прибор: ПРК-42", "Коэфициент КС зонда : 1.5",
                "ЦПМ станции: 1.5", "TOM: 1.5", "Средняя скорость каротажа: 700.00 М./Час",
                // above 10: RC3 x=2 (speeds 600, 800) and x=1 (400)
                "Средняя скорость каротажа в аномальных зонах: 600.00 М./Час",
                "Количество отбитых меток: 3",
                "Отбитые метки : Расстояние между метками :Откорректированные метки",
                "100.00М :        :100.00М.", "110.00М : 10.00М :110.00М.", "130.00М : 20.00М :130.00М."}));
  // Six required KVRs plus Report: ExportTitle adds no KVR of its own and keeps Report on top.
  EXPECT_EQ(list.Count(), 7);
  EXPECT_EQ(list.Get(0).Name, "Report");
}

TEST_F(TitleExportTest, TemplateComesFirstAndDataExportAppends) {
  Required(TVariant::Double(1));  // a coefficient of 1 writes no line
  // The template is stored in Windows-1251 and reads back as text, then a blank line separates it
  // from the title.
  WriteFile("zaglk.txt", Utf8ToCp1251("ШАПКА\r\n"));
  Push("Report", {{5, 6}});
  // ExportTxt exports the marked KVR, and the data block it appends begins with the line
  // "Report;".
  list.SetMarked(0, true);
  ASSERT_EQ(ExportTitle(list), 0);
  ASSERT_EQ(ExportTxt(list), 0);
  std::vector<std::string> lines = Output("Report");
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "ШАПКА");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Коэфициент КС зонда : 1"), 0);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Report;"), 1);  // the data block follows
}

TEST_F(TitleExportTest, SingleMarkAndMissingSensor) {
  Required();
  // At this point RDM is on top. With a single change at 100 there is one mark, and its distance
  // column stays blank.
  list.Get(0).SetValues(TKVRValues{{0, 0}, {100, 1}});
  Push("Report");
  ASSERT_EQ(ExportTitle(list), 0);
  std::vector<std::string> lines = Output("Report");
  EXPECT_EQ(lines.back(), "100.00М :        :100.00М.");

  // Without RDM, the count falls to 0 and the host shows one message. The table heading is still
  // printed as the last line.
  list.Delete(list.IndexOf(list.FindByName("RDM")));
  ASSERT_EQ(ExportTitle(list), 0);
  lines = Output("Report");
  EXPECT_EQ(lines[lines.size() - 2], "Количество отбитых меток: 0");
  EXPECT_EQ(host.Messages().size(), 1u);
}

TEST_F(TitleExportTest, MissingRequiredInputFailsWithoutTouchingAnything) {
  for (const char* drop : {"RC1", "InitKar", "Init", "SPEED", "RC3"}) {
    list.Clear();
    Required();
    list.Delete(list.IndexOf(list.FindByName(drop)));
    Push("Report");
    WriteFile("Report.txt", "keep\r\n");
    const int before = list.Count();
    EXPECT_ANY_THROW(ExportTitle(list)) << drop;
    EXPECT_EQ(list.Count(), before) << drop;
    EXPECT_EQ(ReadBytes(AppPath("Report.txt")), "keep\r\n") << drop;
  }
}

}  // namespace
}  // namespace tarvo::exmod
