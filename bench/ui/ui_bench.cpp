// Costs of the GUI program that the operator waits for: the grid refresh after a
// command, the start-up to the shown main window, and building the module and macro
// menus. Runs offscreen.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QTableView>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/kvr_list.h"
#include "engine/engine.h"
#include "ui/main_window.h"
#include "bench_app.h"
#include "ui/tarvo_program.h"

namespace fs = std::filesystem;
using namespace tarvo;

namespace {

using bench::BenchAppFolder;
using bench::QuietHost;

void GridRefresh(benchmark::State& state) {
  BenchAppFolder folder("grid");
  QuietHost host(folder.File("TarvoKVR"));
  ui::TTarvoProgram program(folder.path.string(), ParseStartupOptions({"-d"}), host);
  program.Start();
  for (int i = 0; i < state.range(0); ++i) program.Engine().List().AddNew("KVR " + std::to_string(i), "");
  ui::TMainForm& window = program.Window();
  window.show();
  window.RefreshGrid();
  window.SetCurrentIndex(5000);
  QCoreApplication::processEvents();
  for (auto _ : state) {
    // One command (a mark toggled) with its refresh, and the grid painted again.
    window.RunCommand("IInvertSelection", {""});
    window.Grid()->viewport()->repaint();
  }
  program.Engine().Shutdown(false);
}
BENCHMARK(GridRefresh)->Arg(10000)->Unit(benchmark::kMillisecond);

void Startup(benchmark::State& state) {
  BenchAppFolder folder("startup");
  {
    TKVRList list(folder.File("Projects/"));
    for (int k = 0; k < 100; ++k) {
      list.AddNew("Curve " + std::to_string(k), "");
      TKVR& kvr = list.Get(0);
      for (int i = 0; i < state.range(0); ++i) kvr.AddXY(i, i * 0.5);
    }
    list.SaveProject();
  }
  QuietHost host(folder.File("TarvoKVR"));
  for (auto _ : state) {
    auto program = std::make_unique<ui::TTarvoProgram>(folder.path.string(), ParseStartupOptions({"-d"}), host);
    program->Start();
    program->Window().showMaximized();
    QCoreApplication::processEvents();
    state.PauseTiming();
    program->Engine().Shutdown(false);  // the project stays as it is on disk
    program.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(Startup)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);

// 30 module libraries in 10 folders and 1,000 macro files in 20 folders.
struct MenuFolder : BenchAppFolder {
  MenuFolder() : BenchAppFolder("menus") {
    const fs::path pairops = fs::path(TARVO_APP_BUILD_DIR) / "Modules" / "pairops.dll";
    for (int f = 0; f < 10; ++f)
      for (int m = 0; m < 3; ++m) {
        const fs::path target = path / "Modules" / ("Folder" + std::to_string(f)) / ("m" + std::to_string(m) + ".dll");
        fs::create_directories(target.parent_path());
        fs::copy_file(pairops, target);
      }
    bench::WriteMacroFolders(path / "Macro", 20, 50);
  }
};

void Menus(benchmark::State& state) {
  MenuFolder folder;
  QuietHost host(folder.File("TarvoKVR"));
  TEngine engine(folder.path.string(), host);
  engine.State().Windows.RestrictedMode = false;
  { ui::TMainForm warmUp(engine, host); }  // writes the translation defaults once
  for (auto _ : state) {
    // The window's creation builds the module menu, then the macro menu.
    ui::TMainForm window(engine, host);
    benchmark::DoNotOptimize(window.MacroPaths().size());
  }
}
BENCHMARK(Menus)->Unit(benchmark::kMillisecond);

void MacroMenuOnly(benchmark::State& state) {
  MenuFolder folder;
  QuietHost host(folder.File("TarvoKVR"));
  TEngine engine(folder.path.string(), host);
  ui::TMainForm window(engine, host);
  for (auto _ : state) window.CreateMacDinaMenu();
}
BENCHMARK(MacroMenuOnly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return tarvo::bench::RunUiBenchmarks(argc, argv); }
