// The chart window with 8 tracks of 143,999 points each at 1200 x 800, offscreen,
// software painting: opening, a repaint, PDF export with adaptive sampling and exact,
// and a QCustomPlot graph of the same curve on its own as the library's reference.
#include <benchmark/benchmark.h>
#include <qcustomplot.h>

#include <QApplication>
#include <cmath>
#include <filesystem>

#include "core/kvr_list.h"
#include "gx/kvr_curve.h"
#include "gx/sheet_template.h"
#include "gx/sheet_window.h"

using namespace tarvo;
namespace fs = std::filesystem;

namespace {

TKVRList& List() {
  static TKVRList* list = [] {
    auto* l = new TKVRList("");
    for (int k = 0; k < 8; ++k) {
      l->AddNew("Track " + std::to_string(k), "");
      TKVRValues points(kMaxKVRPoints);
      for (int i = 0; i < kMaxKVRPoints; ++i)
        points[i] = {i * 0.1, std::sin(i * 0.002 * (k + 1)) * 40 + std::sin(i * 1.3) * (5 + k) + 50};
      l->Get(0).SetValues(points);
    }
    return l;
  }();
  return *list;
}

void SheetOpen(benchmark::State& state) {
  const TSheetPlan plan = PlanFromList(List());
  for (auto _ : state) {
    TSheetWindow window(plan, nullptr);
    window.resize(1200, 800);
    window.show();
    QApplication::processEvents();  // the first replot (queued by the resize) and paint
    state.counters["replot_ms"] = window.Plot()->replotTime();  // > 0: it was drawn
  }
}
BENCHMARK(SheetOpen)->Unit(benchmark::kMillisecond);

void SheetReplot(benchmark::State& state) {
  TSheetWindow window(PlanFromList(List()), nullptr);
  window.resize(1200, 800);
  window.show();
  QApplication::processEvents();
  for (auto _ : state) window.Plot()->replot(QCustomPlot::rpImmediateRefresh);
}
BENCHMARK(SheetReplot)->Unit(benchmark::kMillisecond);

void SheetPdf(benchmark::State& state) {
  TSheetWindow window(PlanFromList(List()), nullptr);
  window.resize(1200, 800);
  window.show();
  QApplication::processEvents();
  const QString path = QString::fromStdString((fs::temp_directory_path() / "gx_bench.pdf").string());
  for (auto _ : state) window.ExportPdf(path, state.range(0) != 0);
  state.counters["bytes"] = static_cast<double>(fs::file_size(path.toStdString()));
  fs::remove(path.toStdString());
}
BENCHMARK(SheetPdf)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(SheetPdf)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// The library on its own: one graph of one curve in a 1200 x 800 plot.
void PlainGraphReplot(benchmark::State& state) {
  QCustomPlot plot;
  plot.resize(1200, 800);
  SetCurveData(*plot.addGraph(), List().Get(0));
  plot.rescaleAxes();
  plot.show();
  QApplication::processEvents();
  for (auto _ : state) plot.replot(QCustomPlot::rpImmediateRefresh);
}
BENCHMARK(PlainGraphReplot)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
