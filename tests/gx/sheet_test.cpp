/*
 * Tests the sheet (tablet) view: reading INI templates, planning tracks from a template or from
 * the list, the window's axes, cursor readings and exports, and the TQtGXLink entry points. Each
 * test starts from an empty Templates folder, which is removed again afterwards. Every KVR is made
 * through Add, which fills depth i with f(i).
 */
#include <gtest/gtest.h>
#include <qcustomplot.h>

#include <QApplication>
#include <QFile>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/errors.h"
#include "core/kvr_list.h"
#include "gx/gx_module.h"
#include "gx/sheet_template.h"
#include "gx/sheet_window.h"
#include "gx_app.h"
#include "support/fake_host.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

class Sheet : public ::testing::Test {
 protected:
  // The fixture only creates the application; it is shared and never destroyed here.
  Sheet() : host((folder / "TarvoKVR").string()) {
    testing::GxApp();
    fs::remove_all(folder);
    fs::create_directories(folder / "Templates");
  }
  ~Sheet() override { fs::remove_all(folder); }
  // A KVR of n points: depth i, value f(i).
  TKVR& Add(const std::string& name, int n, double (*f)(int), const std::string& unit = "") {
    list.AddNew(name, "");
    // AddNew puts the new KVR at index 0, so Get(0) is the one just added.
    TKVR& kvr = list.Get(0);
    kvr.YDim = unit;
    TKVRValues points(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) points[static_cast<size_t>(i)] = {double(i), f(i)};
    kvr.SetValues(points);
    return kvr;
  }
  void WriteTemplate(const std::string& name, const std::string& text) {
    std::ofstream(folder / "Templates" / name, std::ios::binary) << text;
  }

  // The process id keeps parallel test processes from sharing a folder.
  fs::path folder = fs::temp_directory_path() / ("tarvo_gx_" + std::to_string(::getpid()));
  TKVRList list{""};
  testing::FakeHost host;
};

double Square(int i) { return double(i) * i; }
double Positive(int i) { return 1 + i % 100; }

// Track1 names the curve NOPE, which is absent from the list. The [Other] section is not a track
// and must be ignored. Track2 is logarithmic on 1..1000 and shows GK again.
constexpr const char* kTemplate =
    "[Sheet]\r\nTitle=Скв. 12\r\nFrom=10\r\nTo=60\r\n"
    "[Track1]\r\nTitle=Гамма\r\nCurve1=GK\r\nColor1=#FF0000\r\nCurve2=NOPE\r\n"
    "[Other]\r\nKey=1\r\n"
    "[Track2]\r\nScale=log\r\nMin=1\r\nMax=1000\r\nCurve1=KS\r\nCurve2=GK\r\n";

TEST_F(Sheet, TemplateLaysOutTracksAndCurves) {
  Add("GK", 100, Square, "мкР/ч");
  Add("KS", 100, Positive, "Ом*м");
  WriteTemplate("t.ini", kTemplate);
  const TSheetTemplate t = ReadSheetTemplate((folder / "Templates/t.ini").string());
  ASSERT_EQ(t.Tracks.size(), 2u);
  EXPECT_EQ(t.Tracks[1].Logarithmic, true);
  const TSheetPlan plan = PlanFromTemplate(t, list);
  EXPECT_EQ(plan.Missing, std::vector<std::string>{"NOPE"});

  TSheetWindow window(plan, &host);
  window.resize(800, 600);
  ASSERT_EQ(window.TrackCount(), 2);
  // Track 0 has one curve because NOPE is left out and reported in plan.Missing.
  EXPECT_EQ(window.CurveCount(0), 1);
  EXPECT_EQ(window.CurveCount(1), 2);
  EXPECT_EQ(window.TrackHeader(0), "Гамма\nGK (мкР/ч)");
  EXPECT_EQ(window.ValueAxis(1)->scaleType(), QCPAxis::stLogarithmic);
  EXPECT_EQ(window.ValueAxis(1)->range().upper, 1000);
  EXPECT_EQ(window.Plot()->graph(0)->pen().color(), QColor("#FF0000"));
  EXPECT_TRUE(window.DepthAxis(0)->rangeReversed());  // depth runs downwards
  EXPECT_EQ(window.DepthAxis(1)->range().lower, 10);
  EXPECT_EQ(window.DepthAxis(1)->range().upper, 60);
  EXPECT_TRUE(window.Readings().contains("NOPE"));

  // Zoom on one track moves every track; the cursor reads every curve.
  window.DepthAxis(1)->setRange(20, 30);
  EXPECT_EQ(window.DepthAxis(0)->range().lower, 20);
  window.MoveCursorTo(7.2);
  // At depth 7.2 each curve reads its point at depth 7: GK = Square(7) = 49 and KS = Positive(7) =
  // 8. GK is listed twice because both tracks hold it.
  EXPECT_EQ(window.Readings(), "Глубина=7.20   GK=49.00   KS=8.00   GK=49.00");
}

TEST_F(Sheet, BadTemplatesAreRefusedWithTheirReason) {
  struct Case { const char* text; const char* part; };
  const Case cases[] = {
      {"[Sheet]\r\nTitle=x\r\n", "нет ни одного трека"},
      {"[Track1]\r\nScale=logarithmic\r\n", "Scale=logarithmic"},
      {"[Track1]\r\nMin=abc\r\n", "Min=abc"},
  };
  // Each bad text must be refused with an error naming its reason.
  for (const Case& c : cases) {
    WriteTemplate("bad.ini", c.text);
    try {
      ReadSheetTemplate((folder / "Templates/bad.ini").string());
      ADD_FAILURE() << c.text;
    } catch (const TarvoError& e) {
      EXPECT_NE(std::string(e.what()).find(c.part), std::string::npos) << e.what();
    }
  }
  // A missing template file is also a TarvoError.
  EXPECT_THROW(ReadSheetTemplate((folder / "Templates/none.ini").string()), TarvoError);
}

// -t: the AutoCanvaCreate KVR names the template; RunGX reports a bad one and never
// throws; without it every marked KVR (all when none is) gets a track.
TEST_F(Sheet, RunGXWithAndWithoutTemplate) {
  TQtGXLink gx;
  gx.InitGX(host);
  Add("GK", 50, Square);
  Add("KS", 50, Positive);
  Add("Empty", 0, Square);
  // Nothing is marked, so all three KVRs get tracks.
  gx.RunGX(list);
  ASSERT_EQ(gx.Sheets().size(), 1);
  EXPECT_EQ(gx.Sheets()[0]->TrackCount(), 3);  // an empty KVR still gets its (empty) track
  gx.Sheets()[0]->Plot()->replot();
  // The list is now Empty, KS, GK, because each Add goes to the front; index 1 is KS.
  list.SetMarked(1, true);
  gx.RunGX(list);
  EXPECT_EQ(gx.Sheets()[1]->TrackCount(), 1);
  EXPECT_EQ(gx.Sheets()[1]->TrackHeader(0), "KS");

  WriteTemplate("t.ini", kTemplate);
  // The template KVR goes to index 0, and its comment names the file in Templates.
  list.AddNew(kAutoCanvaCreate, "t.ini");
  gx.RunGX(list);
  ASSERT_EQ(gx.Sheets().size(), 3);
  EXPECT_EQ(gx.Sheets()[2]->TrackCount(), 2);
  EXPECT_EQ(gx.Sheets()[2]->windowTitle(), "Планшет: Скв. 12");
  EXPECT_EQ(list.Count(), 4);  // the list is left as it was

  // Index 0 is still the template KVR; pointing it at a file that does not exist must yield a
  // message and no new sheet.
  list.Get(0).Comment = "missing.ini";
  EXPECT_NO_THROW(gx.RunGX(list));
  EXPECT_EQ(gx.Sheets().size(), 3);
  ASSERT_FALSE(host.Messages().empty());
  EXPECT_NE(host.Messages().back().find("missing.ini"), std::string::npos);

  gx.Sheets()[0]->resize(640, 480);
  gx.DoneGX();
  EXPECT_TRUE(gx.Sheets().isEmpty());
  TQtGXLink again;
  again.InitGX(host);
  // A fresh link set up on the same host reports t.ini, the last template that loaded, not the
  // missing one.
  EXPECT_EQ(again.LastTemplate(), "t.ini");
}

TEST_F(Sheet, ExportsAndOddCurves) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  Add("Flat", 3, [](int) { return 5.0; });
  // Flat is replaced by three identical points, so both of its ranges have zero width.
  list.Get(0).SetValues({{1, 5}, {1, 5}, {1, 5}});  // all-equal X and Y
  Add("Odd", 4, [](int i) { return i == 1 ? kNaN : -double(i); });
  list.AddNew("Big", "");
  // Big has X far beyond any date and a datetime X unit, so the export must cope with extreme
  // datetime labels.
  list.Get(0).SetValues({{1e300, 1}, {-1e300, 2}});
  list.Get(0).XDim = "datetime";
  TSheetWindow window(PlanFromList(list), &host);
  window.resize(600, 400);
  window.Plot()->replot();
  const fs::path png = folder / "s.png", pdf = folder / "s.pdf";
  EXPECT_TRUE(window.ExportPng(QString::fromStdString(png.string()), false));
  EXPECT_TRUE(window.ExportPdf(QString::fromStdString(pdf.string()), true));
  // Over 1000 bytes shows each file holds a drawn page and not only a header.
  EXPECT_GT(fs::file_size(png), 1000u);
  EXPECT_GT(fs::file_size(pdf), 1000u);
  EXPECT_TRUE(window.Plot()->graph(0)->adaptiveSampling());  // back after the exact export
  // An export into a folder that does not exist reports failure instead of throwing.
  EXPECT_FALSE(window.ExportPng(QString::fromStdString((folder / "no/such/dir.png").string()), false));
}

}  // namespace
}  // namespace tarvo
