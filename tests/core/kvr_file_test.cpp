/*
 * Checks reading and writing of the binary file of a TKVR: a header of tagged strings and a
 * RelType, then tagged attributes, then a point count followed by the points as raw doubles.
 * Helpers build the expected bytes from small pieces, and the KvrFile fixture round-trips one file
 * in a temporary folder. Other tests check the 10-byte extended float used for double attributes,
 * the -1 that LoadFromFile returns for infinite coordinates, the cap on points kept, and that a
 * failing load throws while leaving the TKVR as it was.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/errors.h"
#include "core/extended_float.h"
#include "core/kvr.h"
#include "temp_folder.h"

namespace tarvo {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

constexpr double kInf = std::numeric_limits<double>::infinity();

// Builds a byte string from integer values, each cut to one byte.
std::string B(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

// Copies n bytes from memory as they lie, in host byte order, for integers and points.
std::string Raw(const void* p, size_t n) { return std::string(static_cast<const char*>(p), n); }

// The eight header strings of a new KVR and its RelType: 20 bytes.
std::string DefaultHeader() {
  return B({0x06, 0, 0x06, 0, 0x06, 1, 'X', 0x06, 0, 0x06, 0, 0x06, 1, 'Y', 0x06, 0, 0x06, 0, 0x02, 0});
}

// The 24-byte file of a new KVR: header, no attributes, no points.
std::string DefaultFile() { return DefaultHeader() + B({0x02, 0, 0x02, 0}); }

// Gives the points as they lie in memory, the form the file stores them in.
std::string PointBytes(const TKVRValues& v) { return Raw(v.data(), v.size() * sizeof(TKVRPoint)); }

// Header, no attributes, point count as a 32-bit integer, then the points given.
std::string FileWithPoints(int32_t declared, const TKVRValues& points) {
  // The declared count need not match the points given, so a test can claim more points than the
  // bytes hold.
  return DefaultHeader() + B({0x02, 0, 0x04}) + Raw(&declared, 4) + PointBytes(points);
}

class KvrFile : public ::testing::Test {
 protected:
  // Saves k into path_ and returns the bytes written.
  std::string Save(const TKVR& k) {
    k.SaveToFile(path_);
    return ReadBytes(path_);
  }
  // Writes the bytes into path_, loads them into k, and returns the result of LoadFromFile.
  int Load(TKVR& k, const std::string& bytes) {
    WriteBytes(path_, bytes);
    return k.LoadFromFile(path_);
  }

  TempFolder dir_;
  // dir_ is declared first and so built first, which means the folder exists when this path is
  // formed.
  std::string path_ = dir_ / "a.kvr";
};

TEST_F(KvrFile, DefaultKVRIsTwentyFourBytes) {
  // A new KVR with empty strings must save as exactly the default file.
  TKVR k("", 1, "", "");
  EXPECT_EQ(Save(k), DefaultFile());
  // The KVR that receives the load starts with other values and a point, so the test can see which
  // of them the load replaces.
  TKVR back("old", 2, "", "old");
  back.AddXY(1, 1);
  EXPECT_EQ(Load(back, DefaultFile()), 0);
  EXPECT_EQ(back.Name, "");
  // The X name comes back from the header, not from the old value.
  EXPECT_EQ(back.XName, "X");
  EXPECT_EQ(back.Count(), 1);  // a point count of 0 leaves the points alone
}

TEST_F(KvrFile, StringRules) {
  TKVR k("Глина", 1, "", "");
  k.Comment = std::string(256, 'c');
  k.XName = std::string(255, 'x');
  const std::string bytes = Save(k);
  // The expected bytes fix the string forms for a Cyrillic name, a 256-byte comment and a 255-byte
  // name, the sizes on either side of a one-byte length.
  const std::string expected = B({0x14, 10, 0, 0, 0}) + "Глина" + B({0x0C, 0, 1, 0, 0}) +
                               k.Comment + B({0x06, 255}) + k.XName;
  EXPECT_EQ(bytes.substr(0, expected.size()), expected);

  TKVR back("", 1, "", "");
  // Loading the saved bytes must restore the long comment in full.
  ASSERT_EQ(Load(back, bytes), 0);
  EXPECT_EQ(back.Name, "Глина");
  EXPECT_EQ(back.Comment, k.Comment);

  // Narrow strings of old files are Windows-1251; wide ones UTF-16LE.
  std::string old = B({0x06, 3, 0xC4, 0xE0, 0x21, 0x12, 2, 0, 0, 0, 0x16, 0x04, 'z', 0});
  // An old-style name and comment replace the first four bytes of the default file, and the rest
  // of that file follows unchanged.
  old += DefaultFile().substr(4);
  ASSERT_EQ(Load(back, old), 0);
  EXPECT_EQ(back.Name, "Да!");
  EXPECT_EQ(back.Comment, "Жz");
}

TEST_F(KvrFile, IntegersTakeTheSmallestTag) {
  // Each integer is written with the narrowest tag that holds it: RelType 200 and the value 300
  // need 16 bits, 100000 needs 32 bits, and -128 fits in 8 bits.
  TKVR k("", 1, "", "");
  k.RelType = 200;
  k.Attrs.Add("a", atInteger, "", TVariant::Int32(300));
  k.Attrs.Add("b", atInteger, "", TVariant::Int32(100000));
  k.Attrs.Add("c", atInteger, "", TVariant::Int32(-128));
  // The header is cut before its default RelType so that the wider RelType can follow. The
  // attribute count comes next, then each attribute with its name, type, value and empty comment,
  // and finally the point count.
  const std::string expected =
      DefaultHeader().substr(0, 18) + B({0x03, 200, 0, 0x02, 3}) +
      B({0x06, 1, 'a', 0x02, 1, 0x03, 0x2C, 0x01, 0x06, 0}) +
      B({0x06, 1, 'b', 0x02, 1, 0x04, 0xA0, 0x86, 0x01, 0x00, 0x06, 0}) +
      B({0x06, 1, 'c', 0x02, 1, 0x02, 0x80, 0x06, 0}) + B({0x02, 0});
  EXPECT_EQ(Save(k), expected);
}

TEST_F(KvrFile, PointsAreRawDoublesAfterTheCount) {
  TKVR k("", 1, "", "");
  TKVRValues points(1000);
  for (size_t i = 0; i < points.size(); ++i) points[i] = {i * 0.5, std::sin(static_cast<double>(i))};
  k.SetValues(points);
  const std::string bytes = Save(k);
  // The file holds 20 header bytes and a two-byte attribute count, then three bytes for the point
  // count, then 16 bytes for each of the 1000 points.
  ASSERT_EQ(bytes.size(), 22 + 3 + 16000u);
  EXPECT_EQ(bytes.substr(22, 3), B({0x03, 0xE8, 0x03}));
  // The points follow the count as raw memory, with no tag on each point.
  EXPECT_EQ(bytes.substr(25), PointBytes(points));

  TKVR back("", 1, "", "");
  ASSERT_EQ(Load(back, bytes), 0);
  TKVRValues out;
  back.GetValues(out);
  // The points read back must equal those written, bit for bit.
  EXPECT_EQ(out, points);
}

TEST_F(KvrFile, LongFilesKeepTheCapAndStillReportInfinities) {
  // The file both declares and holds more points than kMaxKVRPoints. The load keeps only the first
  // kMaxKVRPoints and still returns 0.
  TKVRValues points(200000);
  for (size_t i = 0; i < points.size(); ++i) points[i] = {static_cast<double>(i), 1};
  TKVR k("", 1, "", "");
  ASSERT_EQ(Load(k, FileWithPoints(200000, points)), 0);
  ASSERT_EQ(k.Count(), kMaxKVRPoints);
  // The last point kept is the one at index kMaxKVRPoints - 1, so the points are cut at the end
  // and not sampled.
  EXPECT_EQ(k.Point(kMaxKVRPoints - 1).x, kMaxKVRPoints - 1);

  points[150000].y = -kInf;  // beyond the cap: not kept, still seen
  // The load still reads the points it drops, so an infinity among them still gives -1.
  EXPECT_EQ(Load(k, FileWithPoints(200000, points)), -1);
  EXPECT_EQ(k.Count(), kMaxKVRPoints);
}

TEST_F(KvrFile, InfiniteCoordinateGivesMinusOneAndKeepsTheData) {
  struct Case { TKVRPoint p; int result; };
  // Only an infinity in either coordinate gives -1, and NaN does not. In every case the point is
  // kept.
  const Case cases[] = {{{kInf, 0}, -1}, {{0, -kInf}, -1}, {{std::nan(""), 0}, 0}, {{1, 2}, 0}};
  for (const Case& c : cases) {
    TKVR k("", 1, "", "");
    EXPECT_EQ(Load(k, FileWithPoints(1, {c.p})), c.result) << c.p.x << ", " << c.p.y;
    EXPECT_EQ(k.Count(), 1);
  }
}

TEST_F(KvrFile, EveryVariantKindRoundTrips) {
  // The format decides the kind read back for integers (smallest width) and for wide
  // texts that are written as narrow strings; every other kind comes back as written.
  struct Case { TVariant written; TVariant read; };
  const Case cases[] = {
      {TVariant(), TVariant()},
      {TVariant::Null(), TVariant::Null()},
      {TVariant::Int8(-5), TVariant::Int8(-5)},
      {TVariant::Int16(300), TVariant::Int16(300)},
      {TVariant::Int16(5), TVariant::Int8(5)},
      {TVariant::Int32(-100000), TVariant::Int32(-100000)},
      {TVariant::UInt8(200), TVariant::Int16(200)},
      {TVariant::UInt16(60000), TVariant::Int32(60000)},
      {TVariant::UInt32(4000000000u), TVariant::Int64(4000000000)},
      {TVariant::Int64(int64_t{1} << 40), TVariant::Int64(int64_t{1} << 40)},
      {TVariant::Int64(INT64_MIN), TVariant::Int64(INT64_MIN)},
      {TVariant::Single(0.1f), TVariant::Single(0.1f)},
      {TVariant::Double(0.1), TVariant::Double(0.1)},
      {TVariant::Double(-5e-324), TVariant::Double(-5e-324)},
      {TVariant::CurrencyScaled(-123456789), TVariant::CurrencyScaled(-123456789)},
      {TVariant::DateTime(45356.25), TVariant::DateTime(45356.25)},
      {TVariant::Boolean(true), TVariant::Boolean(true)},
      {TVariant::Boolean(false), TVariant::Boolean(false)},
      {TVariant::String("ascii"), TVariant::String("ascii")},
      {TVariant::String("Кириллица"), TVariant::String("Кириллица")},
      {TVariant::String(std::string(300, 'l')), TVariant::String(std::string(300, 'l'))},
      {TVariant::WideString(u"Ж中"), TVariant::WideString(u"Ж中")},
      {TVariant::WideString(u"Глина"), TVariant::WideString(u"Глина")},
      {TVariant::WideString(u"abc"), TVariant::String("abc")},
      {TVariant::WideString(u"Глина-1 ω"), TVariant::String("Глина-1 ω")},
  };
  // Attribute types cycle through 0 to 3 apart from the kind of value, so types and values are
  // checked separately.
  TKVR k("attrs", 1, "", "");
  for (size_t i = 0; i < std::size(cases); ++i)
    k.Attrs.Add("a" + std::to_string(i), static_cast<uint8_t>(i % 4), "c", cases[i].written);
  k.SaveToFile(path_);
  TKVR back("", 1, "", "");
  // This stale attribute checks that loading replaces the attribute list instead of adding to it.
  back.Attrs.Add("stale", atString, "", TVariant());
  ASSERT_EQ(back.LoadFromFile(path_), 0);
  ASSERT_EQ(back.Attrs.Count(), static_cast<int>(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const TKVRAttr& a = back.Attrs.Get(static_cast<int>(i));
    EXPECT_EQ(a.Name, "a" + std::to_string(i));
    EXPECT_EQ(a.AttrType, i % 4);
    EXPECT_EQ(a.Comment, "c");
    EXPECT_EQ(a.Value, cases[i].read) << i << ": " << cases[i].written.ToText();
  }
}

TEST_F(KvrFile, DoubleAttributeIsWrittenAsExtended) {
  TKVR k("", 1, "", "");
  // A double attribute is written in the 10-byte extended form rather than as 8 bytes.
  k.Attrs.Add("", atReal, "", TVariant::Double(0.1));
  const std::string bytes = Save(k);
  // The 19 bytes after the header hold the attribute list with its one value, and ten of them are
  // the extended form of 0.1.
  EXPECT_EQ(bytes.substr(20, 19), B({0x02, 1, 0x06, 0, 0x02, 2, 0x05, 0x00, 0xD0, 0xCC, 0xCC, 0xCC,
                                     0xCC, 0xCC, 0xCC, 0xFB, 0x3F, 0x06, 0}));
}

TEST(KvrExtendedFloat, EveryDoubleWidensAndNarrowsExactly) {
  // Every double, including signed zero, denormals and infinities, must come back bit for bit
  // after widening and narrowing.
  const double values[] = {0.0, -0.0, 1.0, -1.0, 0.1, 1.0 / 3, 1e308, -1e-308,
                           std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                           std::numeric_limits<double>::denorm_min(), 2.5e-320, -3e-310, kInf, -kInf};
  for (double v : values) {
    uint8_t ext[10];
    DoubleToExtended(v, ext);
    EXPECT_EQ(std::bit_cast<uint64_t>(ExtendedToDouble(ext)), std::bit_cast<uint64_t>(v)) << v;
  }
  uint8_t ext[10];
  // NaN only has to stay NaN, since its payload is not compared.
  DoubleToExtended(std::nan(""), ext);
  EXPECT_TRUE(std::isnan(ExtendedToDouble(ext)));

  struct Bytes { double v; std::string ext; };
  // These fixed byte images follow the layout the Ext helper below builds from: eight significand
  // bytes, then two bytes of sign and exponent.
  for (const Bytes& c : {Bytes{1.0, B({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F})},
                         Bytes{-2.0, B({0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0})},
                         Bytes{std::numeric_limits<double>::denorm_min(),
                               B({0, 0, 0, 0, 0, 0, 0, 0x80, 0xCD, 0x3B})},
                         Bytes{kInf, B({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F})}}) {
    DoubleToExtended(c.v, ext);
    EXPECT_EQ(Raw(ext, 10), c.ext) << c.v;
  }
}

TEST(KvrExtendedFloat, NarrowingRoundsToNearestEvenAndSaturates) {
  // Builds an extended value from its 64-bit significand and its 16-bit sign-and-exponent word,
  // copied in host byte order as the first eight and the last two bytes.
  auto Ext = [](uint64_t significand, uint16_t signAndExponent) {
    uint8_t e[10];
    std::memcpy(e, &significand, 8);
    std::memcpy(e + 8, &signAndExponent, 2);
    return ExtendedToDouble(e);
  };
  struct Case { uint64_t significand; uint16_t exponent; double v; };
  const Case cases[] = {
      {0x8000000000000400, 0x3FFF, 1.0},                          // tie, even stays
      {0x8000000000000C00, 0x3FFF, 1.0 + std::ldexp(1.0, -51)},   // tie, odd rounds up
      {0x8000000000000401, 0x3FFF, 1.0 + std::ldexp(1.0, -52)},   // above half
      {0xFFFFFFFFFFFFFFFF, 0x3FFF, 2.0},                          // carry into the exponent
      {0x4000000000000000, 0x3FFF, 0.5},                          // unnormal encoding
      {0x8000000000000000, 0x7FFE, kInf},                         // beyond the double range
      {0x8000000000000000, 0xFFFE, -kInf},
      {0x8000000000000000, 16383 - 1075, 0.0},                    // half the least denormal
      {0xC000000000000000, 16383 - 1075, 5e-324},                 // 1.5 x that rounds up
      {0x8000000000000000, 1, 0.0},                               // far below
      {0x8000000000000000, 0x0000, 0.0},                          // extended denormal
  };
  for (const Case& c : cases)
    EXPECT_EQ(Ext(c.significand, c.exponent), c.v) << std::hex << c.significand << " " << c.exponent;
}

TEST_F(KvrFile, BadFilesRaiseAClearFormatError) {
  // Each case is a description and a file's bytes that loading must reject with FormatError.
  std::vector<std::pair<std::string, std::string>> cases;
  const std::string good = DefaultFile();
  // Every proper prefix of the valid file must fail, from empty up to one byte short.
  for (size_t n = 0; n < good.size(); ++n) cases.push_back({"truncated to " + std::to_string(n), good.substr(0, n)});
  // INT32_MAX used as a length or count must be rejected as a format error, even though the file
  // is far shorter.
  const int32_t big = INT32_MAX;
  const std::string bigBytes = Raw(&big, 4);
  const std::string noAttrs = DefaultHeader() + B({0x02, 0});
  cases.push_back({"unknown header tag", B({0x07}) + good.substr(1)});
  cases.push_back({"integer where a string belongs", B({0x02, 0}) + good.substr(2)});
  cases.push_back({"string past the end", B({0x14, 100, 0, 0, 0, 'a', 'b'})});
  cases.push_back({"negative string length", B({0x0C, 0xFF, 0xFF, 0xFF, 0xFF})});
  cases.push_back({"absurd string length", B({0x0C}) + bigBytes + "abc"});
  cases.push_back({"absurd wide length", B({0x12}) + bigBytes + "abc"});
  cases.push_back({"negative attribute count", DefaultHeader() + B({0x04, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0})});
  cases.push_back({"absurd attribute count", DefaultHeader() + B({0x04}) + bigBytes + B({0x02, 0})});
  cases.push_back({"negative point count", noAttrs + B({0x02, 0xFF})});
  cases.push_back({"absurd point count", noAttrs + B({0x04}) + bigBytes + std::string(64, '\0')});
  // Three points are declared but only two are given.
  cases.push_back({"points cut short", FileWithPoints(3, {{1, 2}, {3, 4}})});
  cases.push_back({"unknown value tag",
                   DefaultHeader() + B({0x02, 1, 0x06, 0, 0x02, 0, 0x01, 0x06, 0, 0x02, 0})});
  // The KVR a failed load was meant for stays exactly as it was.
  TKVR original("orig", 1, "", "");
  original.Attrs.Add("a", 1, "c", TVariant::Int32(7));
  original.AddXY(5, 6);
  const std::string originalBytes = Save(original);
  // Each case first loads a good file, then the bad one. Saving afterwards must give the good
  // file's bytes, so the failed load has changed nothing.
  for (const auto& [what, bytes] : cases) {
    TKVR k("", 1, "", "");
    WriteBytes(path_, originalBytes);
    ASSERT_EQ(k.LoadFromFile(path_), 0);
    WriteBytes(path_, bytes);
    try {
      k.LoadFromFile(path_);
      ADD_FAILURE() << what << ": no error";
    } catch (const FormatError& e) {
      // The message must name the file that failed.
      EXPECT_NE(std::string(e.what()).find(path_), std::string::npos) << what << ": " << e.what();
    }
    EXPECT_EQ(Save(k), originalBytes) << what;
  }
  // A file cut to 10 bytes gives the message for a read past the end, with the path in quotes.
  try {
    TKVR k("", 1, "", "");
    Load(k, good.substr(0, 10));
  } catch (const FormatError& e) {
    EXPECT_EQ(std::string(e.what()), "Read beyond end of file \"" + path_ + "\"");
  }
}

// A missing file or a folder raises FileError rather than FormatError, and the KVR keeps its name.
TEST_F(KvrFile, FileErrorsNameThePathAndChangeNothing) {
  TKVR k("keep", 1, "", "");
  const std::string missing = dir_ / "missing.kvr";
  try {
    k.LoadFromFile(missing);
    ADD_FAILURE() << "no error";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
  }
  EXPECT_THROW(k.LoadFromFile(dir_.Path().string()), FileError);  // a folder, not a file
  EXPECT_EQ(k.Name, "keep");
  // Saving onto a folder's path also fails with FileError.
  EXPECT_THROW(k.SaveToFile(dir_.Path().string()), FileError);
}

}  // namespace
}  // namespace tarvo
