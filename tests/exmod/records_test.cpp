/*
 * Tests for Grad, Calibr and Etalon, which read a data KVR named in the comment of a "Report" KVR
 * and append a dated record to Report.txt in the application folder. RecordsTest builds the data
 * KVR with a DateGrad attribute and the Report KVR on top of it. EtalonTest adds the reference
 * value, measurement and error series that Etalon needs. The tests check captions by age, the
 * number formats, what happens with a bad date, a missing KVR or an empty list, and that every
 * rewrite keeps the report's existing bytes.
 */
#include "modules/exmod/records.h"

#include "modules/exmod/csv_exchange.h"

#include <gtest/gtest.h>

#include "core/date_time.h"
#include "core/text_codec.h"
#include "exmod_fixture.h"

namespace tarvo::exmod {
namespace {

using testing::ExmodTest;

class RecordsTest : public ExmodTest {
 protected:
  // KVR 0 "Report" names the data KVR "G" in its comment.
  TKVR& Data(const std::string& dateText, std::vector<TKVRPoint> pts = {{1.5, 120}, {-2, 0.125}}) {
    TKVR& g = Push("G", pts);
    // The record's date comes from dateText, passed as the third argument; the "ignored" value
    // never appears in the expected output.
    g.Attrs.Add("DateGrad", atString, dateText, TVariant::String("ignored"));
    Push("Report", {}, "G");
    return g;
  }
  std::string Report() const { return AppPath("Report.txt"); }
  // The extra 0.01 day puts the age just past `days` whole days, so 90 still counts as current
  // while 91 is already outdated.
  static std::string DaysAgo(int days) { return DateTimeToStr(Now() - days - 0.01); }
};

// With no Report.txt on disk, Grad still creates the file but leaves it empty rather than writing
// a record.
TEST_F(RecordsTest, GradWithoutReportCreatesEmptyFile) {
  Data(DaysAgo(30));
  ASSERT_EQ(Grad(list), 0);
  ASSERT_TRUE(std::filesystem::exists(Report()));
  EXPECT_EQ(ReadBytes(Report()), "");
}

TEST_F(RecordsTest, GradAppendsRecordMarkedByAge) {
  struct Case { int days; const char* caption; };
  const Case cases[] = {{30, "Градуировка от: "},
                        {90, "Градуировка от: "},
                        {91, "Устаревшая градуировка от: "},
                        {100, "Устаревшая градуировка от: "}};
  for (const Case& c : cases) {
    list.Clear();
    const std::string date = DaysAgo(c.days);
    Data(date);
    WriteFile("Report.txt", "Title\r\n");
    ASSERT_EQ(Grad(list), 0) << c.days;
    // Grad right-aligns both columns to eight characters with two decimals, so 0.125 is printed as
    // "0.13".
    EXPECT_EQ(ReadTextLines(Report()),
              (std::vector<std::string>{"Title", c.caption + date, "Измеренное : Физическое",
                                        "    1.50:  120.00", "   -2.00:    0.13"}))
        << c.days;
  }
}

// Calibr writes the "Калибровка" caption with no age check and the values unpadded.
TEST_F(RecordsTest, CalibrAppendsCompactTable) {
  Data("12.03.2009 14:05:00");
  WriteFile("Report.txt", "T\r\n");
  ASSERT_EQ(Calibr(list), 0);
  EXPECT_EQ(ReadTextLines(Report()),
            (std::vector<std::string>{"T", "Калибровка от: 12.03.2009 14:05:00", "Измеренное : Физическое",
                                      "1.50:120.00", "-2.00:0.13"}));
}

// A date that cannot be parsed makes both routines throw before anything is written.
TEST_F(RecordsTest, BadDateFailsAndLeavesReportUnchanged) {
  Data("вчера");
  WriteFile("Report.txt", "T\r\n");
  EXPECT_ANY_THROW(Grad(list));
  EXPECT_ANY_THROW(Calibr(list));
  EXPECT_EQ(ReadBytes(Report()), "T\r\n");
}

// When the named data KVR is absent, both calls succeed and the file is written back byte for
// byte.
TEST_F(RecordsTest, ReportWithoutDataKvrIsRewrittenUnchanged) {
  Push("Report", {}, "missing");
  WriteFile("Report.txt", "T\r\n");
  EXPECT_EQ(Grad(list), 0);
  EXPECT_EQ(Calibr(list), 0);
  EXPECT_EQ(ReadBytes(Report()), "T\r\n");
}

TEST_F(RecordsTest, EmptyListFails) {
  EXPECT_ANY_THROW(Grad(list));
  EXPECT_ANY_THROW(Etalon(list));
  EXPECT_ANY_THROW(Calibr(list));
}

class EtalonTest : public RecordsTest {
 protected:
  // E carries the reference value 12.5. Etalons point i is dated i half-days after 12.03.2009 with
  // value 12.25 + i. Proc point i holds the error 0.5 * i. Etalon pairs the two series only when
  // their counts match.
  void Setup(int etalons, int procs) {
    TKVR& e = Push("E");
    e.Attrs.Add("Etalon", atReal, "", TVariant::Double(12.5));
    std::vector<TKVRPoint> ep, pp;
    for (int i = 0; i < etalons; ++i) ep.push_back({EncodeDate(2009, 3, 12) + i * 0.5, 12.25 + i});
    for (int i = 0; i < procs; ++i) pp.push_back({0, 0.5 * i});
    Push("Etalons", ep);
    Push("Proc", pp);
    Push("Report", {}, "E");
  }
};

// For a new file, the record is its first line. A midnight date prints without a time, so 12:00
// appears only on the second row.
TEST_F(EtalonTest, NewReportStartsWithRecord) {
  Setup(2, 2);
  ASSERT_EQ(Etalon(list), 0);
  EXPECT_EQ(ReadTextLines(Report()),
            (std::vector<std::string>{"Измерения эталона: ", "Истинное значение эталона: 12.5",
                                      "Дата : Значение : Погрешность ", "12.03.2009 : 12.25 : 0.00",
                                      "12.03.2009 12:00:00 : 13.25 : 0.50"}));
}

// Three measurements against two errors: the headings are still appended, but no rows follow them.
TEST_F(EtalonTest, CountMismatchWritesHeadingsOnlyAndAppends) {
  Setup(3, 2);
  WriteFile("Report.txt", "T\r\n");
  ASSERT_EQ(Etalon(list), 0);
  EXPECT_EQ(ReadTextLines(Report()),
            (std::vector<std::string>{"T", "Измерения эталона: ", "Истинное значение эталона: 12.5",
                                      "Дата : Значение : Погрешность "}));
}

// The first call fails for lack of E and Etalons, the second for lack of Proc; neither call
// creates Report.txt.
TEST_F(EtalonTest, MissingInputsFailWithoutSaving) {
  Push("Report", {}, "E");  // no E, no Etalons
  EXPECT_ANY_THROW(Etalon(list));
  Push("E");
  Push("Etalons", {{1, 1}});  // has points but there is no Proc
  Push("Report", {}, "E");
  EXPECT_ANY_THROW(Etalon(list));
  EXPECT_FALSE(std::filesystem::exists(Report()));
}

// A report's own lines pass through as stored, whatever their encoding: 0x98 has no
// character in Windows-1251, a UTF-8 line stays UTF-8, a CR-only line end is read as
// one. Only what the function adds is encoded.
TEST_F(EtalonTest, EveryRewriteKeepsTheBytesOfTheReport) {
  const std::string stored = "\x98 \xD2\xE8\xF2\xF3\xEB\r\n\xD0\x9F\xD1\x80\xD0\xB8 utf8\r\n";
  struct Case { const char* name; int32_t (*run)(TKVRList&); };
  const Case cases[] = {{"Etalon", Etalon}, {"Grad", Grad}, {"Calibr", Calibr}, {"ExportTxt", ExportTxt}};
  for (const Case& c : cases) {
    list.Clear();
    Setup(1, 1);
    // The last KVR in the list is E, the first one pushed, because each Push goes on top. Grad and
    // Calibr read its DateGrad.
    list.Get(list.Count() - 1).Attrs.Add("DateGrad", atString, "12.03.2009", TVariant::String("x"));
    // Marks the Report KVR on top so that ExportTxt has something to export.
    list.SetMarked(0, true);
    // The file ends with a bare CR, and the expected prefix has CRLF there.
    WriteFile("Report.txt", "\x98 \xD2\xE8\xF2\xF3\xEB\r\n\xD0\x9F\xD1\x80\xD0\xB8 utf8\r");
    ASSERT_EQ(c.run(list), 0) << c.name;
    const std::string bytes = ReadBytes(Report());
    EXPECT_EQ(bytes.substr(0, stored.size()), stored) << c.name;
    EXPECT_GT(bytes.size(), stored.size()) << c.name;
    // A '?' would show that some text failed to encode into the report's code page.
    EXPECT_EQ(bytes.find('?'), std::string::npos) << c.name;
  }
}

}  // namespace
}  // namespace tarvo::exmod
