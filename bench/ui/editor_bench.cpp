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

#include "core/kvr_list.h"
#include "engine/engine.h"
#include "ui/editor_charts.h"
#include "ui/kvr_editor.h"
#include "ui/main_window.h"
#include "ui/qt_host.h"
#include "ui/tarvo_program.h"

namespace fs = std::filesystem;
using namespace tarvo;

namespace {

class QuietHost : public ui::TQtHost {
 public:
  using TQtHost::TQtHost;
  void ShowMessage(const std::string&, const std::string&, Icon) override {}
  Answer Ask(const std::string&, const std::string&, Icon, Buttons, Answer) override { return Answer::No; }
};

// One program whose working list holds a noisy 143,999-point KVR.
struct EditorBench {
  EditorBench() {
    path = fs::temp_directory_path() / ("editor_bench_" + std::to_string(getpid()));
    fs::remove_all(path);
    fs::create_directories(path / "Macro");
    std::ofstream(path / "TarvoKVR.ini") << "[StorageDB]\r\nHost=127.0.0.1\r\nPort=1\r\n";
    host = std::make_unique<QuietHost>((path / "TarvoKVR").string());
    program = std::make_unique<ui::TTarvoProgram>(path.string(), ParseStartupOptions({"-d"}), *host);
    program->Start();
    TKVRList& list = program->Engine().List();
    list.AddNew("Noise", "");
    TKVRValues points(kMaxKVRPoints);
    for (int i = 0; i < kMaxKVRPoints; ++i)
      points[i] = {i * 0.1, std::sin(i * 0.001) * 50 + std::sin(i * 1.7) * 10};
    list.Get(0).SetValues(points);
  }
  ~EditorBench() {
    program.reset();
    fs::remove_all(path);
  }
  // An editor window shown at 1200 x 800 with its graphic page; the caller deletes it.
  ui::TKVRForm* Open(int page) {
    auto* form = new ui::TKVRForm(program->Window(), program->Engine().List().Get(0));
    form->resize(1200, 800);
    form->Pages()->setCurrentIndex(page);
    form->show();
    QApplication::processEvents();
    return form;
  }
  fs::path path;
  std::unique_ptr<QuietHost> host;
  std::unique_ptr<ui::TTarvoProgram> program;
};

EditorBench& Bench() {
  static EditorBench* bench = new EditorBench;
  return *bench;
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
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ui::SetUpApplication(app);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
