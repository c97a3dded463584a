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
#include "ui/qt_host.h"
#include "ui/tarvo_program.h"

namespace fs = std::filesystem;
using namespace tarvo;

namespace {

// Host services that show nothing (the storage message of a folder without a server).
class QuietHost : public ui::TQtHost {
 public:
  using TQtHost::TQtHost;
  void ShowMessage(const std::string&, const std::string&, Icon) override {}
  Answer Ask(const std::string&, const std::string&, Icon, Buttons, Answer) override { return Answer::Yes; }
};

// A fresh application folder whose storage cannot be reached (a closed local port).
struct BenchFolder {
  explicit BenchFolder(const std::string& name) {
    path = fs::temp_directory_path() / ("ui_bench_" + name + "_" + std::to_string(getpid()));
    fs::remove_all(path);
    fs::create_directories(path / "Macro");
    std::ofstream(path / "TarvoKVR.ini") << "[StorageDB]\r\nHost=127.0.0.1\r\nPort=1\r\n";
  }
  ~BenchFolder() { fs::remove_all(path); }
  std::string File(const std::string& rel) const { return (path / rel).string(); }
  fs::path path;
};

void GridRefresh(benchmark::State& state) {
  BenchFolder folder("grid");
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
  BenchFolder folder("startup");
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
struct MenuFolder : BenchFolder {
  MenuFolder() : BenchFolder("menus") {
    const fs::path pairops = fs::path(TARVO_APP_BUILD_DIR) / "Modules" / "pairops.dll";
    for (int f = 0; f < 10; ++f)
      for (int m = 0; m < 3; ++m) {
        const fs::path target = path / "Modules" / ("Folder" + std::to_string(f)) / ("m" + std::to_string(m) + ".dll");
        fs::create_directories(target.parent_path());
        fs::copy_file(pairops, target);
      }
    for (int f = 0; f < 20; ++f) {
      fs::create_directories(path / "Macro" / ("Group" + std::to_string(f)));
      for (int m = 0; m < 50; ++m)
        std::ofstream(path / "Macro" / ("Group" + std::to_string(f)) / ("macro" + std::to_string(m) + ".mrs"))
            << "Описание\r\n<--- Begin Macro --->\r\nIClone()\r\n";
    }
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

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ui::SetUpApplication(app);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
