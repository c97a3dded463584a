// AFImportLAS through its exported function, on the public sample files and on small
// fixtures that show one fault each.
#include <cmath>

#include "core/text_codec.h"
#include "las_fixture.h"

namespace tarvo::las::testing {
namespace {

// Copies a KVR's Count() points, read as one contiguous array from Points(), into a vector so a
// whole curve can be compared in one EXPECT_EQ.
std::vector<TKVRPoint> PointsOf(const TKVR& kvr) { return {kvr.Points(), kvr.Points() + kvr.Count()}; }

// One sample file and what importing it must give: the number of curve KVRs, the names of KVR 0
// and KVR 1, the point count of KVR 1, and the Comment expected on KVR 0.
struct SampleCase {
  const char* file;
  int curves;
  const char* top;        // name of KVR 0: the file's first curve after the index
  const char* second;     // name of KVR 1
  int secondPoints;
  const char* well;
};

// Versions 1.2, 2.0 and 3.0, wrapped and unwrapped.
const SampleCase kSamples12to30[] = {
    {"1.2_sample.las", 7, "DT", "RHOB", 3, "ANY ET AL OIL WELL #12"},
    {"1.2_sample_wrapped.las", 35, "DT", "RHOB", 5, "ANY ET AL XX-XX-XX-XX"},
    {"2.0_sample_2.0.las", 7, "DT", "RHOB", 3, "AAAAA_2"},
    {"2.0_sample_2.0_minimal.las", 7, "RHOB", "NPHI", 2, "ANY ET AL 12-34-12-34"},
    {"2.0_sample_2.0_wrapped.las", 35, "DT", "RHOB", 2, "ANY ET AL 12-34-12-34"},
    {"6038187_v1.2_short.las", 8, "CALI", "DFAR", 121, "Scorpio E1"},
    {"3.0_sample_3.0.las", 13, "DT", "RHOB", 3, "ANY ET AL 12-34-12-34"},
};

// Each sample is imported over a list holding one KVR, "before". The new curves must go in front
// in file order and all be marked, which pushes "before" down to index c.curves, unmarked. Clear
// and host.shown.clear() reset the list and messages between files, so counts and messages belong
// to one file.
TEST_F(LasTest, ReadsEveryVersionWrappedAndUnwrapped) {
  for (const SampleCase& c : kSamples12to30) {
    SCOPED_TRACE(c.file);
    list.Clear();
    list.AddNew("before", "");
    host.shown.clear();
    // Result 0 is success; on failure the host's messages are printed to show the reason.
    ASSERT_EQ(Import(kSamples + c.file), 0) << ::testing::PrintToString(host.Messages());
    // The index curve does not become a KVR, so the count is the other curves plus "before".
    ASSERT_EQ(list.Count(), c.curves + 1);
    EXPECT_EQ(list.Get(0).Name, c.top);
    EXPECT_EQ(list.Get(1).Name, c.second);
    EXPECT_EQ(list.Get(1).Count(), c.secondPoints);
    EXPECT_EQ(list.Get(0).Comment, c.well);
    EXPECT_EQ(list.MarkedCount(), c.curves);
    EXPECT_FALSE(list.IsMarked(c.curves));
    EXPECT_EQ(list.Get(c.curves).Name, "before");
  }
}

// The curve's own ~Curve line fills the Y fields and the index line fills the X fields. The
// description is kept whole, including the leading number and spaces of this sample.
TEST_F(LasTest, HeaderFieldsAndAttributesOfA12File) {
  ASSERT_EQ(Import(kSamples + "1.2_sample.las"), 0);
  const TKVR& dt = list.Get(0);
  EXPECT_EQ(dt.YName, "DT");
  EXPECT_EQ(dt.YDim, "US/M");
  EXPECT_EQ(dt.YComment, "2  SONIC TRANSIT TIME");
  EXPECT_EQ(dt.XName, "DEPT");
  EXPECT_EQ(dt.XDim, "M");
  EXPECT_EQ(dt.XComment, "1  DEPTH");
  // The index runs downwards (STEP < 0): the points keep the file's order.
  EXPECT_EQ(PointsOf(dt), (std::vector<TKVRPoint>{{1670, 123.45}, {1669.875, 123.45}, {1669.75, 123.45}}));
  // With seven curves at indexes 0 to 6, ILD is the file's last curve.
  EXPECT_EQ(list.Get(6).Name, "ILD");

  // ~Well then ~Parameter in file order; LAS 1.2 well items have value and description
  // swapped around the colon, except STRT, STOP, STEP and NULL.
  struct Attr {
    // An expected attribute. The value is written as ToText renders it, so "1670" stands for the
    // file's 1670.000000 and STEP is "-0.125". A unit travels in the comment, in brackets.
    const char* name;
    uint8_t type;
    std::string value;
    const char* comment;
  };
  const Attr expected[] = {
      {"STRT", atReal, "1670", "[M]"},           {"STOP", atReal, "1669.75", "[M]"},
      {"STEP", atReal, "-0.125", "[M]"},         {"NULL", atReal, "-999.25", ""},
      {"COMP", atString, "# ANY OIL COMPANY LTD.", "COMPANY"},
      {"WELL", atString, "ANY ET AL OIL WELL #12", "WELL"},
      {"FLD", atString, "EDAM", "FIELD"},        {"LOC", atString, "A9-16-49-20W3M", "LOCATION"},
      {"PROV", atString, "SASKATCHEWAN", "PROVINCE"},
      {"SRVC", atString, "ANY LOGGING COMPANY LTD.", "SERVICE COMPANY"},
      {"DATE", atString, "25-DEC-1988", "LOG DATE"},
      {"UWI", atString, "100091604920W300", "UNIQUE WELL ID"},
      {"BHT", atReal, "35.5", "BOTTOM HOLE TEMPERATURE [DEGC]"},
      {"BS", atReal, "200", "BIT SIZE [MM]"},    {"FD", atReal, "1000", "FLUID DENSITY [K/M3]"},
      {"MATR", atReal, "0", "NEUTRON MATRIX(0=LIME,1=SAND,2=DOLO)"},
      {"MDEN", atReal, "2710", "LOGGING MATRIX DENSITY"},
      {"RMF", atReal, "0.216", "MUD FILTRATE RESISTIVITY [OHMM]"},
      {"DFD", atReal, "1525", "DRILL FLUID DENSITY [K/M3]"},
  };
  // Exactly these 19 attributes, no more: four range items (STRT, STOP, STEP, NULL), eight text
  // well items and seven parameters.
  ASSERT_EQ(dt.Attrs.Count(), static_cast<int>(std::size(expected)));
  for (int i = 0; i < dt.Attrs.Count(); ++i) {
    const TKVRAttr& a = dt.Attrs.Get(i);
    EXPECT_EQ(a.Name, expected[i].name) << i;
    // Values that read as numbers get atReal and the others atString; each failure streams the
    // attribute's name, so a mismatch points at its item.
    EXPECT_EQ(a.AttrType, expected[i].type) << a.Name;
    EXPECT_EQ(a.Value.ToText(), expected[i].value) << a.Name;
    EXPECT_EQ(a.Comment, expected[i].comment) << a.Name;
  }
  // Curve 3 carries as many attributes as curve 0.
  EXPECT_EQ(list.Get(3).Attrs.Count(), dt.Attrs.Count());  // every curve carries them
}

// A row holding the NULL value is left out of that curve only. DT keeps one of its three rows,
// SFLA two and RHOB all three, so curves of one file can differ in length.
TEST_F(LasTest, NullValuesLeaveRowsOutOfThatCurveOnly) {
  ASSERT_EQ(Import(kSamples + "null_policy_-999.25.las"), 0);
  EXPECT_EQ(PointsOf(*list.FindByName("DT")), (std::vector<TKVRPoint>{{1669.75, 123.45}}));
  EXPECT_EQ(list.FindByName("SFLA")->Count(), 2);
  EXPECT_EQ(list.FindByName("RHOB")->Count(), 3);
}

// The NULL is matched as text without regard to case, so "nan" and "NAN" both equal "NaN". Rows 1
// and 3 drop and only (2, 5) remains.
TEST_F(LasTest, TextNullAndNumericNullWrittenDifferently) {
  // "NaN" as the file's NULL; -999.2500 matches a NULL of -999.25 as a number.
  ASSERT_EQ(ImportText(Las20(" DEPT.M : d\r\n GR.API : g\r\n", "1 nan\r\n2 5\r\n3 NAN\r\n", " NULL. NaN :\r\n")), 0);
  EXPECT_EQ(PointsOf(list.Get(0)), (std::vector<TKVRPoint>{{2, 5}}));
  // The list is cleared so Get(0) is the curve of the second text.
  list.Clear();
  // With the default NULL of -999.25, the value -999.2500 is matched as a number and its row
  // drops; "+5e1" shows that a sign and an exponent are read, giving 50.
  ASSERT_EQ(ImportText(Las20(" DEPT.M : d\r\n GR.API : g\r\n", "1 -999.2500\r\n2 +5e1\r\n")), 0);
  EXPECT_EQ(PointsOf(list.Get(0)), (std::vector<TKVRPoint>{{2, 50}}));
}

// The second SFLU keeps YName "SFLU" but is named "SFLU:2", so names in the list stay distinct. It
// reads its own column, 125.45 at point 0.
TEST_F(LasTest, DuplicateMnemonicsMadeUnique) {
  ASSERT_EQ(Import(kSamples + "mnemonic_duplicate.las"), 0);
  EXPECT_EQ(list.Get(3).Name, "SFLU");
  EXPECT_EQ(list.Get(4).Name, "SFLU:2");
  EXPECT_EQ(list.Get(4).YName, "SFLU");
  EXPECT_EQ(list.Get(4).Point(0).y, 125.45);
}

// The sample's units are UTF-8 and must come through as "метер" and "US/м".
TEST_F(LasTest, TextEncodings) {
  // UTF-8 with a Cyrillic unit.
  ASSERT_EQ(Import(kSamples + "sample_cyrillic_depth_unit.las"), 0);
  EXPECT_EQ(list.Get(0).XDim, "метер");
  EXPECT_EQ(list.Get(0).YDim, "US/м");
  // One small text with Cyrillic in units, descriptions and the WELL value, imported below in
  // three encodings.
  const std::string utf8 = Las20(" DEPT.м : глубина\r\n GR.мкР/ч : гамма\r\n", "1 2\r\n", " WELL. Скв 1 : скважина\r\n");
  // Windows-1251 when the text is not UTF-8.
  list.Clear();
  // Utf8ToCp1251 re-encodes the text; since those bytes are not valid UTF-8, the import reads them
  // as Windows-1251 and must recover the same strings.
  ASSERT_EQ(ImportText(Utf8ToCp1251(utf8)), 0);
  EXPECT_EQ(list.Get(0).YDim, "мкР/ч");
  EXPECT_EQ(list.Get(0).YComment, "гамма");
  // The WELL value, not its description, becomes the KVR's Comment.
  EXPECT_EQ(list.Get(0).Comment, "Скв 1");
  // UTF-16 with a byte-order mark, little and big endian.
  for (bool little : {true, false}) {
    // The byte-order mark FF FE marks little endian and FE FF big endian.
    std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
    for (char16_t u : Utf8ToUtf16(utf8)) {
      // Each UTF-16 unit is split into its low and high byte and written in the chosen order. For
      // example, U+043C ("м") becomes 3C 04 in little endian and 04 3C in big endian.
      const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
      bytes += little ? std::string{lo, hi} : std::string{hi, lo};
    }
    list.Clear();
    ASSERT_EQ(ImportText(bytes), 0);
    EXPECT_EQ(list.Get(0).XDim, "м");
    EXPECT_EQ(list.Get(0).Comment, "Скв 1");
    EXPECT_EQ(PointsOf(list.Get(0)), (std::vector<TKVRPoint>{{1, 2}}));
  }
  // A Windows-1252 byte outside the header items does not stop the import.
  list.Clear();
  // The Windows-1252 sample imports with result 0 and gives seven KVRs.
  EXPECT_EQ(Import(kSamples + "encodings_cp1252.las"), 0);
  EXPECT_EQ(list.Count(), 7);
}

TEST_F(LasTest, Las30ReadsTheLogDataSetAndTellsWhatItLeftOut) {
  ASSERT_EQ(Import(kSamples + "3.0_sample_3.0.las"), 0);
  EXPECT_EQ(list.FindByName("CDES"), nullptr);  // a text curve
  const TKVR* yme = list.FindByName("YME");
  ASSERT_NE(yme, nullptr);
  EXPECT_EQ(PointsOf(*yme), (std::vector<TKVRPoint>{{1670, 1.45e12}, {1669.875, 1.47e12}, {1669.75, 2.85e12}}));
  ASSERT_NE(list.FindByName("NMR[5]"), nullptr);
  EXPECT_EQ(list.FindByName("NMR[5]")->Point(2).y, 17);
  EXPECT_EQ(list.Get(0).Attrs.Find("LATI")->Value.ToText(), "34.56789");
  // LIC is typed atString even though its value is all digits.
  EXPECT_EQ(list.Get(0).Attrs.Find("LIC")->AttrType, atString);  // "0123456" is a code
  // A comma-separated value is kept so that ToText gives "0, 1500".
  EXPECT_EQ(list.Get(0).Attrs.Find("RUN_DEPTH")->Value.ToText(), "0, 1500");
  // The single message names both what was left out: the CDES curve and the ~Core_Data[2] section.
  ASSERT_EQ(host.Messages().size(), 1u);
  EXPECT_NE(host.Messages()[0].find("CDES"), std::string::npos);
  EXPECT_NE(host.Messages()[0].find("~Core_Data[2]"), std::string::npos);
}

// A label for SCOPED_TRACE, the file's bytes, and a piece of the one message the import must show.
struct BadCase {
  const char* what;
  std::string text;
  const char* message;  // part of the message shown
};

// Each fixture fails with result 1, adds nothing and names the fault (and its line).
TEST_F(LasTest, BadInputIsRefusedWholeWithAClearMessage) {
  const std::string curves = " DEPT.M : d\r\n GR.API : g\r\n";
  const BadCase cases[] = {
      {"not LAS", ReadBytes(kSamples + "not_a_las_file.las"), "строка 1: это не файл LAS"},
      {"header only", ReadBytes(kSamples + "header_only.las"), "нет раздела данных"},
      {"index only", ReadBytes(kSamples + "barebones.las"), "нет кривых, кроме индекса DEPT"},
      {"empty file", "", "файл пуст"},
      {"no ~A", Las20(curves, "").substr(0, Las20(curves, "").size() - 4), "нет раздела данных"},
      {"empty data", Las20(curves, "\r\n"), "строка 10: раздел данных пуст"},
      {"fewer values", Las20(curves, "1 2\r\n2\r\n"), "строка 12: в строке 1 значений, а кривых 2"},
      {"more values", Las20(curves, "1 2 3\r\n"), "строка 11: в строке больше значений"},
      {"text in a number column", Las20(curves, "1 2\r\n2 abc\r\n"), "строка 12: «abc» в столбце 2 (GR) не число"},
      {"nan that is not the NULL", Las20(curves, "1 nan\r\n"), "«nan» в столбце 2"},
      {"infinity", Las20(curves, "1 1e999\r\n"), "«1e999» в столбце 2"},
      {"wrapped row past the record's end",
       "~V\r\n VERS. 2.0 :\r\n WRAP. YES :\r\n~C\r\n D.M :\r\n A. :\r\n B. :\r\n~A\r\n1\r\n2 3\r\n4\r\n5 6 7\r\n",
       "строка 12: значения за концом записи"},
      {"wrapped record cut short", "~V\r\n WRAP. YES :\r\n~C\r\n D.M :\r\n A. :\r\n B. :\r\n~A\r\n1\r\n2\r\n",
       "строка 8: запись не закончена: 2 значений из 3"},
      {"two log data sets",
       "~V\r\n VERS. 3.0 :\r\n~Log_Definition[1]\r\n D.M :\r\n A. :\r\n~Log_Data[1]\r\n1 2\r\n"
       "~Log_Definition[2]\r\n D.M :\r\n A. :\r\n~Log_Data[2]\r\n1 2\r\n",
       "строка 8: в файле больше одного набора данных"},
      {"unknown version", "~V\r\n VERS. 4.0 : x\r\n", "версия LAS «4.0» не поддерживается"},
      {"header line without a dot", Las20(" DEPT M : d\r\n", "1\r\n"), "строка 8: строка заголовка"},
  };
  // Each case starts from one unmarked KVR, "kept". A refused file must return 1, leave that KVR
  // alone, mark nothing, and show exactly one message naming t.las and the fault.
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    list.Clear();
    list.AddNew("kept", "");
    host.shown.clear();
    EXPECT_EQ(ImportText(c.text), 1);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.MarkedCount(), 0);
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_NE(host.Messages()[0].find("t.las"), std::string::npos) << host.Messages()[0];
    EXPECT_NE(host.Messages()[0].find(c.message), std::string::npos) << host.Messages()[0];
  }
}

// STOP 1000000000 with STEP 1 implies about a billion rows, yet only the two rows actually present
// are read.
TEST_F(LasTest, RowCountClaimedByTheHeaderIsNotTrusted) {
  ASSERT_EQ(ImportText(Las20(" DEPT.M : d\r\n GR.API : g\r\n", "0 1\r\n1 2\r\n",
                             " STOP.M 1000000000 : \r\n STEP.M 1 : \r\n NULL. -999.25 :\r\n")),
            0);
  EXPECT_EQ(list.Get(0).Count(), 2);
}

TEST_F(LasTest, RowsPastTheCapacityAreCheckedDroppedAndCounted) {
  std::string data;
  // The file has kMaxKVRPoints + 11 rows, with x the row number and y that number mod 7.
  for (int i = 0; i < kMaxKVRPoints + 11; ++i) data += std::to_string(i) + " " + std::to_string(i % 7) + "\n";
  ASSERT_EQ(ImportText(Las20(" DEPT.M : d\r\n GR.API : g\r\n", data)), 0);
  // Only the first kMaxKVRPoints rows are kept, so the last kept point has x = kMaxKVRPoints - 1.
  // One message reports the 11 rows dropped.
  EXPECT_EQ(list.Get(0).Count(), kMaxKVRPoints);
  EXPECT_EQ(list.Get(0).Point(kMaxKVRPoints - 1).x, kMaxKVRPoints - 1);
  ASSERT_EQ(host.Messages().size(), 1u);
  EXPECT_NE(host.Messages()[0].find("отброшено строк: 11"), std::string::npos) << host.Messages()[0];

  // A fault past the capacity still refuses the file.
  list.Clear();
  // Rows beyond the capacity are still parsed, so the bad row "1 x" at the end refuses the whole
  // file and the list stays empty.
  EXPECT_EQ(ImportText(Las20(" DEPT.M : d\r\n GR.API : g\r\n", data + "1 x\n")), 1);
  EXPECT_EQ(list.Count(), 0);
}

// Three files are chosen at once through MultiFileHost's list. The bad middle file adds nothing,
// while the two good files add 7 + 7 = 14 KVRs. Each later file goes on top, so the first file's
// DT sits at index 7. The overall result is 1 and the one message names bad.las.
TEST_F(LasTest, SeveralFilesEachWholeOrNotAtAll) {
  const std::string bad = WriteFile("bad.las", Las20(" DEPT.M : d\r\n GR.API : g\r\n", "1 2\r\n2\r\n"));
  host.fileLists = {{kSamples + "1.2_sample.las", bad, kSamples + "2.0_sample_2.0_minimal.las"}};
  EXPECT_EQ(AFImportLAS(&list), 1);
  ASSERT_EQ(list.Count(), 14);
  EXPECT_EQ(list.Get(0).Name, "RHOB");  // the last file's first curve on top
  EXPECT_EQ(list.Get(7).Name, "DT");
  ASSERT_EQ(host.Messages().size(), 1u);
  EXPECT_NE(host.Messages()[0].find("bad.las"), std::string::npos);
}

TEST_F(LasTest, CancelledDialogAndMissingFile) {
  // Without a scripted answer, the import returns 0 and adds nothing.
  EXPECT_EQ(AFImportLAS(&list), 0);  // no scripted answer: cancelled
  // A path that does not exist gives 1, adds no KVR and shows a message with the file name; a null
  // list also gives 1.
  EXPECT_EQ(Import(Path("missing.las")), 1);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_NE(host.Messages().at(0).find("missing.las"), std::string::npos);
  EXPECT_EQ(AFImportLAS(nullptr), 1);
}

}  // namespace
}  // namespace tarvo::las::testing
