/*
 * Tests the exmod import and export of KVR points, both as CSV and as the semicolon-separated TXT
 * report. Each function takes the whole list and returns 0 or 1. File dialogs get their answers in
 * order from host.files, where an empty entry or no entry cancels, and messages land in
 * host.shown. An import pushes a new KVR, which becomes Get(0); an export writes only the KVRs
 * marked with SetMarked. Written files are read back to check the exact bytes, and some tests send
 * exported files through the importers.
 */
#include "modules/exmod/csv_exchange.h"

#include <gtest/gtest.h>

#include "core/text_codec.h"
#include "exmod_fixture.h"

namespace tarvo::exmod {
namespace {

using testing::ExmodTest;

class CsvImportTest : public ExmodTest {};

// Each "X;Y" line becomes one point in file order, and the KVR takes the file name with its
// extension.
TEST_F(CsvImportTest, ReadsPairsIntoNewKvrNamedAfterFile) {
  host.files.push_back(WriteFile("a.csv", "1;2\r\n3;4.5\r\n"));
  ASSERT_EQ(ImportCSV(list), 0);
  ASSERT_EQ(list.Count(), 1);
  const TKVR& kvr = list.Get(0);
  EXPECT_EQ(kvr.Name, "a.csv");
  EXPECT_EQ(kvr.Comment, "Импорт CSV файла");
  EXPECT_EQ(kvr.Count(), 2);
  EXPECT_EQ(kvr.Point(0), (TKVRPoint{1, 2}));
  EXPECT_EQ(kvr.Point(1), (TKVRPoint{3, 4.5}));
}

TEST_F(CsvImportTest, AcceptsLfLinesExponentsAndNoFinalLineEnd) {
  // The three bytes before "-1.5" are passed over, the last line needs no line end, and exponents
  // may use e or E.
  host.files.push_back(WriteFile("b.csv", "\xEF\xBB\xBF-1.5;1E-5\n2e3;0"));
  ASSERT_EQ(ImportCSV(list), 0);
  ASSERT_EQ(list.Get(0).Count(), 2);
  EXPECT_EQ(list.Get(0).Point(0), (TKVRPoint{-1.5, 1e-5}));
  EXPECT_EQ(list.Get(0).Point(1), (TKVRPoint{2000, 0}));
}

TEST_F(CsvImportTest, BadLineFailsAndPushesNothing) {
  const char* bad[] = {
      "1;2\r\n\r\n3;4\r\n",   // empty last-but-one line
      "1;2\r\n5\r\n",         // one field
      "1;2\r\n1;2;3\r\n",     // three fields
      "1,5;2\r\n",            // decimal comma
      "1;x\r\n",              // not a number
  };
  // A bad line anywhere fails the whole import with 1, and no KVR is pushed, whereas an empty file
  // is accepted.
  for (const char* content : bad) {
    list.Clear();
    host.files.push_back(WriteFile("bad.csv", content));
    EXPECT_EQ(ImportCSV(list), 1) << content;
    EXPECT_EQ(list.Count(), 0) << content;
  }
}

// The failure names the file and the line, so a header line is easy to find.
TEST_F(CsvImportTest, BadLineIsNamedByFileAndNumber) {
  const std::string path = WriteFile("head.csv", "Глубина;Гамма\r\n1;2\r\n");
  host.files.push_back(path);
  EXPECT_EQ(ImportCSV(list), 1);
  ASSERT_EQ(host.Messages().size(), 1u);
  // Line numbers count from 1, and the refused line is quoted as read.
  EXPECT_EQ(host.Messages()[0], "Файл " + path +
                                    ", строка 1: ожидается точка X;Y (два числа через \";\"), "
                                    "прочитано: \"Глубина;Гамма\"");

  host.files.push_back(WriteFile("third.csv", "1;2\r\n3;4\r\n\xC3\xEB\xF3\xE1\xE8\xED\xE0\r\n"));
  EXPECT_EQ(ImportCSV(list), 1);
  EXPECT_NE(host.Messages().back().find("строка 3: ожидается точка X;Y (два числа через \";\"), прочитано: \"Глубина\""),
            std::string::npos)
      << host.Messages().back();
}

TEST_F(CsvImportTest, BinaryFileFails) {
  // The explicit length keeps the zero byte and the bytes after it, which a plain literal would
  // cut off.
  host.files.push_back(WriteFile("bin.csv", std::string("\x7f" "ELF\x00\x01;\x02\n\xff", 9)));
  EXPECT_EQ(ImportCSV(list), 1);
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(CsvImportTest, CancelChangesNothing) {
  Push("keep");
  EXPECT_EQ(ImportCSV(list), 0);  // no scripted file: the dialog is cancelled
  EXPECT_EQ(list.Count(), 1);
}

TEST_F(CsvImportTest, EmptyFileGivesEmptyKvr) {
  host.files.push_back(WriteFile("empty.csv", ""));
  EXPECT_EQ(ImportCSV(list), 0);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Get(0).Count(), 0);
}

TEST_F(CsvImportTest, MillionLinesAreCutToCapacityButStillChecked) {
  std::string body;
  for (int i = 0; i < 1000000; ++i) body += std::to_string(i) + ";1\n";
  host.files.push_back(WriteFile("big.csv", body));
  ASSERT_EQ(ImportCSV(list), 0);
  // Line i holds x = i, so a last point with x = kMaxKVRPoints - 1 shows that the first
  // kMaxKVRPoints lines are the ones kept.
  EXPECT_EQ(list.Get(0).Count(), kMaxKVRPoints);
  EXPECT_EQ(list.Get(0).Point(kMaxKVRPoints - 1).x, kMaxKVRPoints - 1);

  list.Clear();
  host.files.push_back(WriteFile("big.csv", body + "oops\n"));
  EXPECT_EQ(ImportCSV(list), 1);  // a bad line past the capacity still fails the import
  EXPECT_EQ(list.Count(), 0);
}

class CsvExportTest : public ExmodTest {};

TEST_F(CsvExportTest, WritesMarkedKvrsSkippingCancelled) {
  Push("one", {{1, 2}, {3, 4.5}, {1e-5, 1.5e20}});
  Push("two", {{7, 8}});
  list.SetMarked(0, true);
  list.SetMarked(1, true);
  // Index 0 is the KVR pushed last, so the first answer goes to "two", and its empty path skips
  // that KVR while "one" is still written.
  host.files = {"", AppPath("one.csv")};  // "two" (first marked) is cancelled
  ASSERT_EQ(ExportCSV(list), 0);
  // Each point is one "X;Y" line ending in CR LF. Numbers take their shortest form, with a capital
  // E and no plus sign or leading zeros in the exponent.
  EXPECT_EQ(ReadBytes(AppPath("one.csv")), "1;2\r\n3;4.5\r\n1E-5;1.5E20\r\n");
  EXPECT_FALSE(std::filesystem::exists(AppPath("two.csv")));
}

TEST_F(CsvExportTest, NothingMarkedFails) {
  Push("one", {{1, 2}});
  EXPECT_EQ(ExportCSV(list), 1);
  EXPECT_TRUE(host.shown.empty());
}

TEST_F(CsvExportTest, RoundTripsThroughImport) {
  Push("r", {{0.1, -2.25}, {123456.789, 1e-7}});
  list.SetMarked(0, true);
  host.files = {AppPath("r.csv"), AppPath("r.csv")};
  ASSERT_EQ(ExportCSV(list), 0);
  // Exact equality needs the written text to read back to the same doubles. The imported KVR is
  // pushed on top, so Get(0) is the new one.
  ASSERT_EQ(ImportCSV(list), 0);
  EXPECT_EQ(list.Get(0).Point(0), (TKVRPoint{0.1, -2.25}));
  EXPECT_EQ(list.Get(0).Point(1), (TKVRPoint{123456.789, 1e-7}));
}

class TxtExportTest : public ExmodTest {};

// Gives n points with x stepping by 0.1 from 0 and y equal to the point's index.
std::vector<TKVRPoint> Ramp(int n) {
  std::vector<TKVRPoint> pts;
  for (int i = 0; i < n; ++i) pts.push_back({i * 0.1, i * 1.0});
  return pts;
}

TEST_F(TxtExportTest, WritesHeaderAttributesAndTenPointLines) {
  TKVR& kvr = Push("Depth", Ramp(25), "log");
  kvr.XName = "H";
  kvr.XComment = "depth";
  kvr.XDim = "м";
  kvr.YName = "I";
  kvr.YComment = "counts";
  kvr.YDim = "имп/мин";
  kvr.Attrs.Add("Скважина", atString, "номер", TVariant::String("12-бис"));
  kvr.Attrs.Add("K", atReal, "", TVariant::Double(1.5));
  kvr.Attrs.Add("odd", 9, "c", TVariant::Int32(3));  // unknown code: repeats "double_t"
  list.SetMarked(0, true);

  ASSERT_EQ(ExportTxt(list), 0);
  std::vector<std::string> lines = ReadTextLines(AppPath("Depth.txt"));
  std::vector<std::string> head(lines.begin(), lines.begin() + 12);
  // The eight header lines are the name, the comment, then the name, comment and unit of X and of
  // Y, each closed by ';'. Then come the attribute count and one "name;type;value;comment;" line
  // per attribute, with atString written as string_t and atReal as double_t.
  EXPECT_EQ(head, (std::vector<std::string>{"Depth;", "log;", "H;", "depth;", "м;", "I;", "counts;",
                                            "имп/мин;", "3", "Скважина;string_t;12-бис;номер;",
                                            "K;double_t;1.5;;", "odd;double_t;3;c;"}));
  ASSERT_EQ(lines.size(), 15u);
  // Each data line starts with the x of its first point, then holds up to ten y values. Every
  // number is right-aligned in nine characters with two decimals, joined by " ;". So 25 points
  // give lines of 10, 10 and 5 values, opening with x = 0.00, 1.00 and 2.00.
  EXPECT_EQ(lines[12],
            "    0.00 ;     0.00 ;     1.00 ;     2.00 ;     3.00 ;     4.00 ;     5.00 ;     6.00 ;"
            "     7.00 ;     8.00 ;     9.00;");
  EXPECT_EQ(lines[13].substr(0, 19), "    1.00 ;    10.00");
  EXPECT_EQ(lines[14],
            "    2.00 ;    20.00 ;    21.00 ;    22.00 ;    23.00 ;    24.00;");
  // Windows-1251 with CR LF on disk.
  EXPECT_EQ(ReadBytes(AppPath("Depth.txt")).substr(0, 16), "Depth;\r\nlog;\r\nH;");
}

TEST_F(TxtExportTest, NumberFormsAndAppending) {
  Push("N", {{0, 1.5}, {0.1, 2}, {0.2, 12.25}, {0.3, -1.5}, {0.4, 123456.789}});
  list.SetMarked(0, true);
  ASSERT_EQ(ExportTxt(list), 0);
  ASSERT_EQ(ExportTxt(list), 0);
  std::vector<std::string> lines = ReadTextLines(AppPath("N.txt"));
  ASSERT_EQ(lines.size(), 20u);  // two blocks of 10 lines
  // Five points fit on one data line, and 123456.789 is rounded to 123456.79, which fills all nine
  // characters. Each export appends a 10-line block (eight header lines, an attribute count of 0
  // and one data line), so the second block repeats the first.
  EXPECT_EQ(lines[9], "    0.00 ;     1.50 ;     2.00 ;    12.25 ;    -1.50 ; 123456.79;");
  EXPECT_EQ(lines[10], "N;");
  EXPECT_EQ(lines[19], lines[9]);
}

TEST_F(TxtExportTest, AppendsAfterExistingReportAndUsesTopKvrName) {
  WriteFile("Top.txt", "title line\r\n");
  Push("data", {{1, 2}});
  list.SetMarked(0, true);
  Push("Top");  // unmarked, names the file
  // The file is named after the top KVR even though it is unmarked; only "data" is written, after
  // the text already there.
  ASSERT_EQ(ExportTxt(list), 0);
  std::vector<std::string> lines = ReadTextLines(AppPath("Top.txt"));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "title line");
  EXPECT_EQ(lines[1], "data;");
}

TEST_F(TxtExportTest, NothingMarkedFails) {
  Push("x", {{1, 2}});
  EXPECT_EQ(ExportTxt(list), 1);
  EXPECT_FALSE(std::filesystem::exists(AppPath("x.txt")));
}

TEST_F(TxtExportTest, UnrepresentableCharactersBecomeReplacements) {
  TKVR& kvr = Push("U", {{1, 2}});
  kvr.Comment = "日本 ok";
  list.SetMarked(0, true);
  ASSERT_EQ(ExportTxt(list), 0);
  std::vector<std::string> lines = ReadTextLines(AppPath("U.txt"));
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[1], "?? ok;");
}

class TxtImportTest : public ExmodTest {};

TEST_F(TxtImportTest, ReadsBackExportedHeaderAndAttributes) {
  TKVR& kvr = Push("Каротаж 1", {{0, 1.5}, {0.1, 2}, {0.2, 12.25}}, "комментарий");
  kvr.XDim = "м";
  kvr.Attrs.Add("Дата", atDate, "начало", TVariant::String("12.03.2009"));
  kvr.Attrs.Add("N", atInteger, "", TVariant::Int32(7));
  list.SetMarked(0, true);
  ASSERT_EQ(ExportTxt(list), 0);

  host.files.push_back(AppPath("Каротаж 1.txt"));
  // Importing the exported file brings back the name, comment, unit and attributes, in their
  // order.
  ASSERT_EQ(ImportTxt(list), 0);
  const TKVR& in = list.Get(0);
  EXPECT_EQ(in.Name, "Каротаж 1");
  EXPECT_EQ(in.Comment, "комментарий");
  EXPECT_EQ(in.XName, "X");
  EXPECT_EQ(in.XDim, "м");
  EXPECT_EQ(in.YName, "Y");
  ASSERT_EQ(in.Attrs.Count(), 2);
  EXPECT_EQ(in.Attrs.Get(0).Name, "Дата");
  EXPECT_EQ(in.Attrs.Get(0).AttrType, atDate);
  EXPECT_EQ(in.Attrs.Get(0).Value, TVariant::String("12.03.2009"));
  EXPECT_EQ(in.Attrs.Get(0).Comment, "начало");
  EXPECT_EQ(in.Attrs.Get(1).AttrType, atInteger);
  EXPECT_EQ(in.Attrs.Get(1).Value, TVariant::String("7"));  // always stored as text
  // "0.00 ; 1.50 ; 2.00 ; 12.25;" is read as the pairs (0, 1.5) and (2, 12.25).
  ASSERT_EQ(in.Count(), 2);
  EXPECT_EQ(in.Point(0), (TKVRPoint{0, 1.5}));
  EXPECT_EQ(in.Point(1), (TKVRPoint{2, 12.25}));
}

TEST_F(TxtImportTest, TypeTextsPairsAndWindows1251) {
  std::string body =
      "name;\r\ncomm\r\nx;\r\n;\r\nm;\r\ny;\r\n;\r\n;\r\n4\r\n"
      "a;what;1;c;\r\n"       // unknown first type: text
      "b;integer_t;2;;\r\n"
      "c;other;3;;\r\n"       // keeps integer_t
      "d;date_t;01.01.2001\r\n"
      "0;1;2;3;4;5;6;7;8;9;10;11;12;13;\r\n"  // more than six pairs: the rest is ignored
      "1;x;5;6;\r\n"          // failed Y leaves "x" as the next X: the line gives nothing
      "bad;1;2;\r\n"          // failed X ends the line
      "20;21\r\n"             // Y without ';'
      "30;31;\r\n";
  // The leading "name;" is swapped for the Windows-1251 bytes of "Имя;", which the reader turns
  // back into UTF-8 for Name.
  host.files.push_back(WriteFile("t.txt", Utf8ToCp1251("Имя;") + body.substr(5)));
  ASSERT_EQ(ImportTxt(list), 0);
  const TKVR& kvr = list.Get(0);
  EXPECT_EQ(kvr.Name, "Имя");
  EXPECT_EQ(kvr.Comment, "");  // line without ';'
  EXPECT_EQ(kvr.XName, "x");
  EXPECT_EQ(kvr.XDim, "m");
  ASSERT_EQ(kvr.Attrs.Count(), 4);
  EXPECT_EQ(kvr.Attrs.Get(0).AttrType, atString);
  EXPECT_EQ(kvr.Attrs.Get(1).AttrType, atInteger);
  EXPECT_EQ(kvr.Attrs.Get(2).AttrType, atInteger);
  EXPECT_EQ(kvr.Attrs.Get(3).AttrType, atDate);
  // The date_t line has no field after its value, so its comment stays empty.
  EXPECT_EQ(kvr.Attrs.Get(3).Comment, "");
  // The first data line gives six pairs and the last line a seventh; the lines between give none.
  std::vector<TKVRPoint> expected = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}, {10, 11}, {30, 31}};
  TKVRValues got;
  kvr.GetValues(got);
  EXPECT_EQ(got, expected);
}

TEST_F(TxtImportTest, FailuresKeepThePushedKvr) {
  struct Case { std::string content; int pushed; const char* xName; int attrs; };
  const Case cases[] = {
      {"", 0, "", 0},                                                     // nothing names a KVR
      {"n;\r\nc;\r\nx;\r\n", 1, "x", 0},                                  // ends before line 9
      {"n;\r\nc;\r\nx;\r\n;\r\n;\r\ny;\r\n;\r\n;\r\nthree\r\n", 1, "x", 0},  // line 9 no integer
      // the second attribute is missing: the first one is kept
      {"n;\r\nc;\r\nx;\r\n;\r\n;\r\ny;\r\n;\r\n;\r\n2\r\na;string_t;1;;\r\n", 1, "x", 1},
      {std::string("\x7f" "ELF\x02\x01\x00\x00;\xff\xfe\n\x01", 13), 1, "X", 0},  // not a text file: header defaults stay
  };
  for (const Case& c : cases) {
    list.Clear();
    host.files.push_back(WriteFile("f.txt", c.content));
    // A failed import returns 1 but keeps the KVR it pushed, with whatever was read before the
    // failure; empty content pushes nothing.
    EXPECT_EQ(ImportTxt(list), 1) << c.content;
    ASSERT_EQ(list.Count(), c.pushed) << c.content;
    if (c.pushed == 0) continue;
    EXPECT_EQ(list.Get(0).XName, c.xName) << c.content;
    EXPECT_EQ(list.Get(0).Attrs.Count(), c.attrs) << c.content;
  }
}

TEST_F(TxtImportTest, HugeFileIsCutToCapacity) {
  // Eight one-field header lines and an attribute count of 0 come before the data.
  std::string body = "big;\n;\n;\n;\n;\n;\n;\n;\n0\n";
  for (int i = 0; i < 150000; ++i) body += "1;2;3;4;5;6;7;8;9;10;11;12;\n";  // 900,000 points
  host.files.push_back(WriteFile("big.txt", body));
  ASSERT_EQ(ImportTxt(list), 0);
  ASSERT_EQ(list.Get(0).Count(), kMaxKVRPoints);
  EXPECT_EQ(list.Get(0).Point(kMaxKVRPoints - 1), (TKVRPoint{9, 10}));  // 143,999 = 6 * 23,999 + 5
}

TEST_F(TxtImportTest, CancelChangesNothing) {
  // With no scripted file the dialog is cancelled: 0 is returned and nothing is pushed.
  EXPECT_EQ(ImportTxt(list), 0);
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
}  // namespace tarvo::exmod
