// Title sheets of a logging run and of an inclinometry run, compared byte for byte with
// hand-made goldens; graduation ages, the anomalous-zone speed, marks and failures.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "core/text_codec.h"
#include "exmod/print_fixture.h"
#include "modules/exmod/print_channel.h"
#include "modules/exmod/titles.h"

namespace tarvo::exmod {
namespace {

// Signal changes of the mark sensor: 13 marks 10 m apart, starting from (90, 0).
const double kMarkChanges[] = {100.4, 110.3, 120.6, 130.2, 140.5, 150.1, 160.4,
                               170.4, 180.2, 190.6, 200.3, 210.5, 220.4};

std::string DaysAgo(double days) { return FormatDateTime("dd.mm.yyyy hh:nn:ss", Now() - days); }

// Replaces only the first occurrence. If `from` is absent, find returns npos and replace throws
// std::out_of_range, so a missing placeholder fails the test.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

const std::string kCrLf = "\r\n";

class TitleTest : public testing::PrintTest {
 protected:
  // Every sheet starts with this CP866 header. The expected strings below are CP866 as well,
  // because that is what is printed.
  TitleTest() { WriteFile("zaglk.txt", Utf8ToCp866("ООО Тарво, каротажная партия 5") + kCrLf); }

  TKVR& Grad(const std::string& name, std::vector<TKVRPoint> points, const std::string& date) {
    TKVR& grad = Push(name, std::move(points));
    grad.Attrs.Add("DateGrad", atString, date, TVariant::String("x"));
    return grad;
  }

  // The inputs both sheets share: RC1 .. RC3, SPEED, RDM, InitKar.
  void PushRun() {
    // The mark sensor starts at (90, 0) and alternates 1, 0, 1, ... at each change. Only the
    // changes are reversed; the first point stays first.
    std::vector<TKVRPoint> sensor{{90, 0}};
    for (int k = 0; k < 13; ++k) sensor.push_back({kMarkChanges[k], double((k + 1) % 2)});
    std::reverse(sensor.begin() + 1, sensor.end());  // the routine sorts it
    Push("RDM", sensor);
    Push("SPEED", {{100.0, -100}, {100.1, 200}, {100.2, 400}});
    Push("RC3", {{100.0, 10}, {100.1, 25}, {100.2, 30}});
    // RC2 needs a point, otherwise its offset lines are left out, as the optional-line cases show.
    WithAttr(Push("RC2", {{100, 1}}), "CPMChannel", TVariant::Double(0.5));
    TKVR& initKar = Push("InitKar");
    // PK 3 produces "Пересчетный Коэфициент : 3", but only for combined or radiometric loggings.
    WithAttr(initKar, "PK", TVariant::Int32(3));
    WithAttr(initKar, "CPM", TVariant::Double(1.5));
    WithAttr(initKar, "PGPorog", TVariant::Double(20));
    TKVR& rc1 = Push("RC1", {{100, 1}});
    // The order matters: Фамилия sits at attribute index 2, which one failure case deletes by
    // index. KSZond 2.5 produces the probe factor line.
    for (auto [name, value] : std::vector<std::pair<const char*, TVariant>>{
             {"Скважина", TVariant::String("101")},
             {"Скважинный прибор", TVariant::String("КСП-2")},
             {"Фамилия", TVariant::String("Петров")},
             {"Дата", TVariant::String("12.03.2009 14:22:05")},
             {"KSZond", TVariant::Double(2.5)},
             {"Ведомство", TVariant::String("УБР")},
             {"Диаметр", TVariant::Int32(216)},
             {"CPM", TVariant::Double(0)},
             {"TOM", TVariant::Double(0)},
             {"CPMChannel", TVariant::Double(0.25)}})
      WithAttr(rc1, name, value);
  }

  void PushInit(const std::string& karName) {
    TKVR& init = Push("Init");
    WithAttr(init, "KarName", TVariant::String(karName));
    // The channel captions ГК, НГК and ПС are given as the third argument and appear in lines such
    // as "CPM 2 канала НГК".
    init.Attrs.Add("ch1caption", atString, "ГК", TVariant::String("1"));
    init.Attrs.Add("ch2caption", atString, "НГК", TVariant::String("2"));
    init.Attrs.Add("ch3caption", atString, "ПС", TVariant::String("3"));
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int i = 0; i < list.Count(); ++i) names.push_back(list.Get(i).Name);
    return names;
  }
};

TEST_F(TitleTest, LoggingSheet) {
  PushRun();
  Push("Proc", {{40210.75, -0.5}, {40211, 1}});
  Push("Etalons", {{40210.75, 12.3}, {40211, 12.6}});
  // The ages are 90.2 and 92.2 days. The dates depend on the current time, so they are put into
  // the golden through its @GRAD1@ and @GRAD2@ placeholders.
  const std::string grad1 = DaysAgo(90.2), grad2 = DaysAgo(92.2);
  TKVR& g3 = Grad("Grad3", {{1, -100000}}, DaysAgo(1));  // takes no part, but has its reference
  WithAttr(g3, "PolFon1", TVariant::String("7"), "40211");
  Grad("Grad2", {{5, 100}}, grad2);
  TKVR& g1 = Grad("Grad1", {{10, 1.5}, {20, 3}}, grad1);
  WithAttr(g1, "Etalon", TVariant::Double(12.5));
  WithAttr(g1, "GradFon", TVariant::String("3.2"));
  // Unlike the other attributes, PolFon1 and PolFon2 receive a fourth argument. PolFon2 holds
  // "abc", which is not a number.
  WithAttr(g1, "PolFon1", TVariant::String("12.5"), "40210.5");
  WithAttr(g1, "PolFon2", TVariant::String("abc"), "x");
  PushInit("Комплексный каротаж");
  const std::vector<std::string> before = Names();

  ASSERT_EQ(0, Call(PrintTitle));
  std::string expected = Golden("title_logging.prn");
  expected = Replace(Replace(expected, "@GRAD1@", grad1), "@GRAD2@", grad2);
  EXPECT_EQ(expected, Printed());
  EXPECT_EQ(before, Names());  // the temporary KVR is gone again
  // Point 1 is the first change after (90, 0). The list is still sorted after the call, so the
  // routine sorts in place.
  EXPECT_EQ(100.4, list.FindByName("RDM")->Point(1).x);  // sorted for good
}

TEST_F(TitleTest, InclinometrySheetLeavesTheLastMarkLineOpen) {
  PushRun();
  // Setting RC1's CPM to 1 before printing the inclinometry sheet.
  list.FindByName("RC1")->Attrs.Find("CPM")->SetValue(TVariant::Double(1));
  const std::vector<std::string> before = Names();
  ASSERT_EQ(0, Call(PrintInklTitle));
  EXPECT_EQ(Golden("title_inkl.prn"), Printed());
  EXPECT_EQ(before, Names());
}

TEST_F(TitleTest, GraduationDateLines) {
  const std::string outdated = Utf8ToCp866("Устаревшая градуировка от: ");
  const std::string current = Utf8ToCp866("Градуировка от: ");
  const std::string table = Utf8ToCp866("Измеренное : Физическое");
  struct Case {
    const char* karName;
    double firstY;
    double age;
    std::string dateLine;  // expected, or empty for none
    bool printed;
  };
  // Up to 90 whole days a graduation is current; 91 is outdated. A first y of -100000 excludes the
  // graduation entirely, while -99999 does not.
  const std::vector<Case> cases = {
      {"Радиометрия", 1, 91.2, outdated, true},           // 91 whole days are past the window
      {"Радиометрия", 1, 0.5, current, true},
      {"Инклинометрия", 1, 200, "", true},                // no date line, table still printed
      {"мплексный", 1, 200, "", true},                     // the fragment must not open the name
      {"Радиометрия", -99999, 10, current, true},
      {"Радиометрия", -100000, 10, "", false},            // takes no part
  };
  for (const Case& c : cases) {
    list.Clear();
    PushRun();
    std::string date = DaysAgo(c.age);
    Grad("Grad2", {{1, c.firstY}}, date);
    PushInit(c.karName);
    ASSERT_EQ(0, Call(PrintTitle)) << c.karName << " " << c.age;
    std::string printed = Printed();
    // For the cases without a date line, neither caption may appear anywhere in the output.
    bool anyDateLine = printed.find(current) != std::string::npos || printed.find(outdated) != std::string::npos;
    if (c.dateLine.empty())
      EXPECT_FALSE(anyDateLine) << c.karName << " " << c.age;
    else
      EXPECT_NE(std::string::npos, printed.find(c.dateLine + date + kCrLf)) << c.karName << " " << c.age;
    EXPECT_EQ(c.printed, printed.find(table) != std::string::npos) << c.karName << " " << c.firstY;
  }
}

// The optional lines of both sheets: factors above 1, offsets above 0 and only for a
// channel with points, the recount factor only for combined or radiometric loggings.
TEST_F(TitleTest, OptionalLinesFollowTheirConditions) {
  // Each helper returns a closure that captures by value. It runs only after the list has been
  // rebuilt and dereferences Find, so the named attribute must exist.
  auto setAttr = [&](const char* kvr, const char* name, TVariant value) {
    return [this, kvr, name, value] { list.FindByName(kvr)->Attrs.Find(name)->SetValue(value); };
  };
  auto clearPoints = [&](const char* kvr) { return [this, kvr] { list.FindByName(kvr)->ClearValues(); }; };
  struct Case {
    const char* what;
    std::function<void()> change;
    int32_t (*fn)(TKVRList&);
    std::string line;
    bool printed;
  };
  const std::vector<Case> cases = {
      {"probe factor", [] {}, PrintTitle, "Коэфициент КС зонда : 2.5\r\n", true},
      {"probe factor 1", setAttr("RC1", "KSZond", TVariant::Double(1)), PrintTitle, "Коэфициент КС зонда", false},
      {"recount factor", [] {}, PrintTitle, "Пересчетный Коэфициент : 3\r\n", true},
      {"recount factor 1", setAttr("InitKar", "PK", TVariant::Int32(1)), PrintTitle, "Пересчетный", false},
      {"recount factor of another logging", setAttr("Init", "KarName", TVariant::String("Инклинометрия")),
       PrintTitle, "Пересчетный", false},
      {"channel 1 offset 0", setAttr("RC1", "CPMChannel", TVariant::Double(0)), PrintTitle, "CPM 1 канала", false},
      {"channel 2 offset", [] {}, PrintTitle, "CPM 2 канала НГК:2.00\r\n", true},
      {"channel 2 without points", clearPoints("RC2"), PrintTitle, "CPM 2 канала", false},
      {"angle offset", [] {}, PrintInklTitle, "ЦПМ Угла:0.25\r\n", true},
      {"azimuth offset", [] {}, PrintInklTitle, "ЦПМ Азимута:0.50\r\n", true},
      {"azimuth offset without RC2 points", clearPoints("RC2"), PrintInklTitle, "ЦПМ Азимута", false},
  };
  for (const Case& c : cases) {
    list.Clear();
    PushRun();
    PushInit("Радиометрия");
    // Each case starts from a fresh run and changes exactly one input before printing.
    c.change();
    ASSERT_EQ(0, Call(c.fn)) << c.what;
    // The expected fragment is encoded to CP866 before searching, because the printed bytes are
    // CP866.
    EXPECT_EQ(c.printed, Printed().find(Utf8ToCp866(c.line)) != std::string::npos) << c.what;
  }
}

TEST_F(TitleTest, AnomalousZoneSpeedFollowsTheChannelThreeOffset) {
  PushRun();
  PushInit("Радиометрия");
  // SPEED's point 5 has RC3's first depth; the offset 0.3 m shifts by three more points,
  // so RC3's points pair with SPEED points 8, 9, ...; those past SPEED's end drop out.
  std::vector<TKVRPoint> speed, rc3;
  // SPEED point i has depth 99.5 + 0.1 i and speed i. That puts RC3's first depth, 100.0, at SPEED
  // point 5.
  for (int i = 0; i < 100; ++i) speed.push_back({99.5 + 0.1 * i, double(i)});
  // All 100 RC3 values are 25, above PGPorog 20, so every pairing counts as anomalous.
  for (int k = 0; k < 100; ++k) rc3.push_back({100.0 + 0.1 * k, 25});
  list.FindByName("SPEED")->SetValues(speed);
  TKVR& channel3 = *list.FindByName("RC3");
  channel3.SetValues(rc3);
  WithAttr(channel3, "CPMChannel", TVariant::Double(0.3));
  ASSERT_EQ(0, Call(PrintTitle));
  std::string printed = Printed();
  // (8 + 9 + ... + 99) / (92 + 1)
  EXPECT_NE(std::string::npos,
            printed.find(Utf8ToCp866("Средняя скорость каротажа в аномальных зонах: 52.92 М./Час")));
  EXPECT_NE(std::string::npos, printed.find(Utf8ToCp866("CPM 3 канала ПС:1.80")));

  // Two speed points are too few for a mean.
  list.FindByName("SPEED")->SetValues({{1, 5}, {2, 7}});
  ASSERT_EQ(0, Call(PrintTitle));
  EXPECT_NE(std::string::npos, Printed().find(Utf8ToCp866("Средняя скорость каротажа: 0.00 М./Час")));
}

TEST_F(TitleTest, WithoutMarksTheCaptionsStillFollowEachOther) {
  PushRun();
  PushInit("Радиометрия");
  list.Delete(list.IndexOf(list.FindByName("RDM")));
  ASSERT_EQ(0, Call(PrintInklTitle));
  // Each caption is followed by the CRLFs of its empty column, so the sheet ends with the captions
  // and blank lines alone.
  std::string tail = Utf8ToCp866("Количество отбитых меток: 0") + kCrLf + Utf8ToCp866(" \"Отбитые\" метки:") + kCrLf +
                     kCrLf + kCrLf + Utf8ToCp866("Расстояние между метками:") + kCrLf + kCrLf + kCrLf +
                     Utf8ToCp866("Откорректированные метки:") + kCrLf;
  std::string printed = Printed();
  ASSERT_GE(printed.size(), tail.size());
  EXPECT_EQ(tail, printed.substr(printed.size() - tail.size()));
  EXPECT_EQ(1u, host.Messages().size());  // the depth-mark routine's own message
}

// A failed call leaves no temporary KVR behind: a stray one would shift every stack
// operand of the next macro line and be saved into the project.
TEST_F(TitleTest, FailuresPrintNothingAndLeaveNoTemporaryKVR) {
  struct Case {
    const char* what;
    std::function<void()> spoil;
  };
  const std::vector<Case> cases = {
      {"no Фамилия", [&] { auto& a = list.FindByName("RC1")->Attrs; a.Delete(2); }},
      {"no SPEED", [&] { list.Delete(list.IndexOf(list.FindByName("SPEED"))); }},
      {"DateGrad not a date", [&] { Grad("Grad1", {{1, 1}}, "вчера"); }},
      {"PGPorog not a number",
       [&] { WithAttr(*list.FindByName("RC1"), "PGPorog", TVariant::String("много")); }},
      {"printer fails", [&] { UsePrinter("/dev/full", false); }},
  };
  for (const Case& c : cases) {
    list.Clear();
    // Each case resets the printer to the file lp0 in the application folder, so any printed byte
    // would show up there.
    UsePrinter(AppPath("lp0"), true);
    PushRun();
    PushInit("Радиометрия");
    c.spoil();
    const int count = list.Count();
    // Call returns 1 when the routine fails. The list count must not change, and no TempKVR may
    // remain.
    EXPECT_EQ(1, Call(PrintTitle)) << c.what;
    EXPECT_EQ("", ReadBytes(AppPath("lp0"))) << c.what;
    EXPECT_EQ(count, list.Count()) << c.what;
    EXPECT_EQ(nullptr, list.FindByName("TempKVR")) << c.what;
  }
}

}  // namespace
}  // namespace tarvo::exmod
