// AFExportLAS through its exported function: the file it writes, and the round trip
// import -> export -> import.
#include <cmath>
#include <cstring>
#include <sstream>

#include "core/text_codec.h"
#include "las_fixture.h"

namespace tarvo::las::testing {
namespace {

// Everything a KVR holds, points as raw bytes.
std::string Snapshot(const TKVR& k) {
  std::ostringstream s;
  s << k.Name << '|' << k.Comment << '|' << k.XName << '|' << k.XDim << '|' << k.XComment << '|' << k.YName << '|'
    << k.YDim << '|' << k.YComment << '|' << k.Marked() << '\n';
  for (int i = 0; i < k.Attrs.Count(); ++i) {
    const TKVRAttr& a = k.Attrs.Get(i);
    s << a.Name << '|' << int(a.AttrType) << '|' << a.Value.ToText() << '|' << a.Comment << '\n';
  }
  s << std::string(reinterpret_cast<const char*>(k.Points()), sizeof(TKVRPoint) * static_cast<size_t>(k.Count()));
  return s.str();
}

std::vector<std::string> Snapshots(const TKVRList& list) {
  std::vector<std::string> all;
  for (int i = 0; i < list.Count(); ++i) all.push_back(Snapshot(list.Get(i)));
  return all;
}

// The data lines of a LAS text (after "~A"), each split into its fields.
std::vector<std::vector<std::string>> DataRows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(text.substr(text.find("~A\r\n") + 4));
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    rows.emplace_back(std::istream_iterator<std::string>(fields), std::istream_iterator<std::string>());
  }
  return rows;
}

// The value of a header item "MNEM.UNIT value : description" of a LAS text.
std::string ItemLine(const std::string& text, const std::string& mnemonic) {
  const size_t at = text.find("\r\n " + mnemonic + ".");
  return at == std::string::npos ? std::string() : text.substr(at + 2, text.find("\r\n", at + 2) - at - 2);
}

TEST_F(LasTest, RoundTripGivesBackTheSameKVRs) {
  // Files whose STRT, STOP and STEP agree with their data (export computes them anew),
  // and a fixture with repeated mnemonics, a Cyrillic unit, NULLs and a time value.
  const std::string own = WriteFile(
      "own.las",
      "~Version\r\n VERS. 2.0 :\r\n WRAP. NO :\r\n~Well\r\n STRT.м 10 : начало\r\n STOP.м 10.3 :\r\n STEP.м 0.1 :\r\n"
      " NULL. -999.25 :\r\n WELL. Скв 7 : скважина\r\n TIME. 13:45 : время: начало\r\n API. 0123 :\r\n"
      "~Curve\r\n DEPT.м : глубина\r\n GR.мкР/ч : гамма\r\n GR.мкР/ч : гамма 2\r\n PS.мВ :\r\n"
      "~Parameter\r\n BS.мм 216 : долото\r\n~A\r\n"
      "10 1.1 2 -999.25\r\n10.1 0.30000000000000004 -999.25 5e-324\r\n10.2 -0 3 1e300\r\n10.3 7 8 9\r\n");
  for (const std::string& file : {kSamples + "1.2_sample.las", kSamples + "1.2_sample_wrapped.las",
                                  kSamples + "2.0_sample_2.0.las",
                                  kSamples + "3.0_sample_3.0.las", own}) {
    SCOPED_TRACE(file);
    list.Clear();
    ASSERT_EQ(Import(file), 0);
    const std::vector<std::string> before = Snapshots(list);
    ASSERT_EQ(Export(Path("out.las")), 0) << ::testing::PrintToString(host.Messages());
    list.Clear();
    ASSERT_EQ(Import(Path("out.las")), 0) << ::testing::PrintToString(host.Messages());
    EXPECT_EQ(Snapshots(list), before);
  }
}

TEST_F(LasTest, ExportWritesTheMergedIndexWithNulls) {
  list.AddNew("B", "");
  list.Get(0).SetValues({{2, 5}, {4, -999.25}});
  list.Get(0).YDim = "мкР/ч";
  list.AddNew("A", "");
  list.Get(0).SetValues({{1, 10}, {2, 20}, {3, 30}});
  list.SetMarked(0, true);
  list.SetMarked(1, true);
  ASSERT_EQ(Export(Path("ab.las")), 0);
  const std::string bytes = ReadBytes(Path("ab.las"));
  EXPECT_EQ(DataRows(bytes), (std::vector<std::vector<std::string>>{{"1", "10", "-9999.25"},
                                                                      {"2", "20", "5"},
                                                                      {"3", "30", "-9999.25"},
                                                                      {"4", "-9999.25", "-999.25"}}));
  EXPECT_NE(ItemLine(bytes, "NULL").find("-9999.25"), std::string::npos);  // -999.25 is a value here
  EXPECT_NE(ItemLine(bytes, "STRT").find(" 1 "), std::string::npos);
  EXPECT_NE(ItemLine(bytes, "STOP").find(" 4 "), std::string::npos);
  EXPECT_NE(ItemLine(bytes, "STEP").find(" 1 "), std::string::npos);
  EXPECT_EQ(ItemLine(bytes, "B").substr(0, 8), " B.\xEC\xEA\xD0/\xF7");  // Windows-1251
  for (size_t i = bytes.find('\n'); i != std::string::npos; i = bytes.find('\n', i + 1))
    ASSERT_EQ(bytes[i - 1], '\r') << "bare LF at " << i;
}

struct IndexCase {
  const char* what;
  std::vector<std::vector<TKVRPoint>> kvrs;  // in list order
  std::vector<std::string> index;
  const char* step;
};

TEST_F(LasTest, ExportIndexDirectionRepeatsAndStep) {
  const IndexCase cases[] = {
      {"irregular", {{{0, 1}, {1, 1}, {3, 1}}}, {"0", "1", "3"}, "0"},
      {"downwards", {{{3, 1}, {2, 2}, {1, 3}}, {{2.5, 1}}}, {"3", "2.5", "2", "1"}, "0"},
      {"regular downwards", {{{0.3, 1}, {0.2, 2}, {0.1, 3}}}, {"0.3", "0.2", "0.1"}, "-0.1"},
      {"repeated X", {{{1, 1}, {1, 2}}, {{1, 9}}}, {"1", "1"}, "0"},
      {"single row", {{{5, 1}}}, {"5"}, "0"},
  };
  for (const IndexCase& c : cases) {
    SCOPED_TRACE(c.what);
    list.Clear();
    for (size_t k = c.kvrs.size(); k-- > 0;) {
      list.AddNew("K" + std::to_string(k), "");
      list.Get(0).SetValues(c.kvrs[k]);
      list.SetMarked(0, true);
    }
    ASSERT_EQ(Export(Path("i.las")), 0);
    const std::string bytes = ReadBytes(Path("i.las"));
    std::vector<std::string> index;
    for (const auto& row : DataRows(bytes)) index.push_back(row.at(0));
    EXPECT_EQ(index, c.index);
    EXPECT_NE(ItemLine(bytes, "STEP").find(std::string(" ") + c.step + " "), std::string::npos) << bytes;
  }
}

TEST_F(LasTest, ExportResultsAndFailures) {
  EXPECT_EQ(Export(Path("none.las")), 2);  // nothing marked
  host.files.clear();
  list.AddNew("Empty", "");
  list.SetMarked(0, true);
  EXPECT_EQ(Export(Path("none.las")), 3);  // only empty KVRs
  host.files.clear();
  list.AddNew("A", "");
  list.Get(0).SetValues({{1, 2}});
  list.SetMarked(0, true);
  EXPECT_EQ(AFExportLAS(&list), 0);  // cancelled dialog
  EXPECT_FALSE(std::filesystem::exists(Path("none.las")));

  // An existing file is replaced whole, and no aside file stays behind.
  const std::string path = WriteFile("old.las", "old");
  ASSERT_EQ(Export(path), 0);
  EXPECT_EQ(ReadBytes(path).substr(0, 2), "~V");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);

  // A point LAS cannot hold: message, 1, the old file untouched.
  WriteFile("old.las", "old");
  list.Get(0).AddXY(2, std::nan(""));
  EXPECT_EQ(Export(path), 1);
  EXPECT_EQ(ReadBytes(path), "old");
  EXPECT_NE(host.Messages().back().find("точка 2"), std::string::npos) << host.Messages().back();

  // A folder that does not exist: message and 1.
  list.Get(0).SetValues({{1, 2}});
  EXPECT_EQ(Export(Path("missing/x.las")), 1);
  EXPECT_NE(host.Messages().back().find("missing/x.las"), std::string::npos) << host.Messages().back();
  EXPECT_EQ(AFExportLAS(nullptr), 1);
}

}  // namespace
}  // namespace tarvo::las::testing
