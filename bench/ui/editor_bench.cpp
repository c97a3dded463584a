// The KVR editor on a 143,999-point KVR at 1200 x 800, offscreen, software painting:
// opening with the table and both charts filled, a full repaint of the main chart, one
// drag step (point, table cell, chart), the cursor line on its own layer, Apply, and the
// row selection after a zoom.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QTableView>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/kvr_list.h"
#include "engine/engine.h"
#include "ui/editor_charts.h"
#include "ui/kvr_editor.h"
#include "ui/main_window.h"
#include "bench_app.h"
#include "ui/tarvo_program.h"

namespace fs = std::filesystem;
using namespace tarvo;

namespace {

// One program whose working list holds a noisy 143,999-point KVR.
struct EditorBench {
  EditorBench() : folder("editor") {
    host = std::make_unique<bench::QuietHost>(folder.File("TarvoKVR"), IHostServices::Answer::No);
    program = std::make_unique<ui::TTarvoProgram>(folder.path.string(), ParseStartupOptions({"-d"}), *host);
    program->Start();
    TKVRList& list = program->Engine().List();
    list.AddNew("Noise", "");
    TKVRValues points(kMaxKVRPoints);
    for (int i = 0; i < kMaxKVRPoints; ++i)
      points[i] = {i * 0.1, std::sin(i * 0.001) * 50 + std::sin(i * 1.7) * 10};
    list.Get(0).SetValues(points);
  }
  ~EditorBench() { program.reset(); }
  // An editor window shown at 1200 x 800 with its graphic page; the caller deletes it.
  ui::TKVRForm* Open(int page) {
    auto* form = new ui::TKVRForm(program->Window(), program->Engine().List().Get(0));
    form->resize(1200, 800);
    form->Pages()->setCurrentIndex(page);
    form->show();
    QApplication::processEvents();
    return form;
  }
  bench::BenchAppFolder folder;
  std::unique_ptr<bench::QuietHost> host;
  std::unique_ptr<ui::TTarvoProgram> program;
};

std::unique_ptr<EditorBench> shared;  // made by the first benchmark, freed before the application

EditorBench& Bench() {
  if (!shared) shared = std::make_unique<EditorBench>();
  return *shared;
}

void OpenEditor(benchmark::State& state) {
  for (auto _ : state) {
    ui::TKVRForm* form = Bench().Open(static_cast<int>(state.range(0)));
    form->SecondChart()->replot();
    state.PauseTiming();
    delete form;
    state.ResumeTiming();
  }
}
BENCHMARK(OpenEditor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void MainChartReplot(benchmark::State& state) {
  ui::TKVRForm* form = Bench().Open(1);
  for (auto _ : state) form->MainChart()->replot(QCustomPlot::rpImmediateRefresh);
  delete form;
}
BENCHMARK(MainChartReplot)->Unit(benchmark::kMillisecond);

void DragStep(benchmark::State& state) {
  ui::TKVRForm* form = Bench().Open(1);
  ui::TMainChart* chart = form->MainChart();
  int i = 1000;
  for (auto _ : state) {
    emit chart->pointDragged(i, (i % 7) * 3.0);
    chart->replot(QCustomPlot::rpImmediateRefresh);
    i = (i + 997) % kMaxKVRPoints;
  }
  delete form;
}
BENCHMARK(DragStep)->Unit(benchmark::kMillisecond);

void CursorMove(benchmark::State& state) {
  ui::TKVRForm* form = Bench().Open(1);
  ui::TMainChart* chart = form->MainChart();
  chart->replot(QCustomPlot::rpImmediateRefresh);
  double x = 0;
  for (auto _ : state) {
    chart->MoveCursorTo(x);
    chart->repaint();
    x = std::fmod(x + 123.4, kMaxKVRPoints * 0.1);
  }
  delete form;
}
BENCHMARK(CursorMove)->Unit(benchmark::kMicrosecond);

void Apply(benchmark::State& state) {
  ui::TKVRForm* form = Bench().Open(0);
  for (auto _ : state) form->Apply();
  delete form;
}
BENCHMARK(Apply)->Unit(benchmark::kMillisecond);

void ZoomRowSelection(benchmark::State& state) {
  ui::TKVRForm* form = Bench().Open(1);
  ui::TMainChart* chart = form->MainChart();
  chart->replot(QCustomPlot::rpImmediateRefresh);
  int step = 0;
  for (auto _ : state) {
    state.PauseTiming();
    chart->FitAll();
    const int left = 100 + (step++ % 5) * 50;
    state.ResumeTiming();
    chart->ZoomToPixels(QRect(QPoint(left, 100), QPoint(left + 300, 500)));
  }
  delete form;
}
BENCHMARK(ZoomRowSelection)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return tarvo::bench::RunUiBenchmarks(argc, argv, [] { shared.reset(); });
}
