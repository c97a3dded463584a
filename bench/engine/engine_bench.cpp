// Speed of the command engine: a long macro through the runner, the dispatcher's own
// cost per command with and without the debug log, and the macro folder scan behind
// the macro menu.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/host_services.h"
#include "core/kvr_list.h"
#include "engine/engine.h"
#include "engine/macro_tree.h"

namespace tarvo {
namespace {

// A front end that shows nothing, as kvrbatch does for status and refresh.
class NullHost : public IHostServices {
 public:
  void ShowMessage(const std::string&, const std::string&, Icon) override {}
  Answer Ask(const std::string&, const std::string&, Icon, Buttons, Answer a) override { return a; }
  bool InputText(const std::string&, const std::string&, std::string&) override { return true; }
  bool ChooseOpenFile(const FileDialog&, std::string&) override { return false; }
  bool ChooseSaveFile(const FileDialog&, std::string&) override { return false; }
  bool ChooseFolder(const std::string&, std::string&) override { return false; }
  void SetStatusText(const std::string&) override {}
  void RefreshList() override {}
  std::string ProgramPath() const override { return "/tmp/kvrbatch"; }
  void PostDataMessage(uint32_t, intptr_t, intptr_t) override {}
};

class AppFolder {
 public:
  AppFolder() : path_(std::filesystem::temp_directory_path() / ("tarvo_engine_bench_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_ / "Macro");
  }
  ~AppFolder() { std::filesystem::remove_all(path_); }
  std::string Path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

constexpr int kMacroLines = 100000;

// A long macro through the runner; with the debug log on, every line is also timed
// and logged (the log is emptied between runs, as one run's log is written at exit).
void RunLongMacro(benchmark::State& state, bool debugLog) {
  AppFolder app;
  {
    std::ofstream macro(app.Path() + "/Macro/long.mrs", std::ios::binary);
    macro << "bench\r\n<--- Begin Macro --->\r\n";
    for (int i = 0; i < kMacroLines / 2; ++i) macro << "IInsertConst(1)\r\nIDeleteCurrentKVR(0)\r\n";
  }
  NullHost host;
  TEngine engine(app.Path(), host);
  const TCommandArgs args{"\\Macro\\long.mrs"};
  engine.State().Debug.On = debugLog;
  for (auto _ : state) {
    if (engine.RunCommand("IRunMacro", args) != 0) state.SkipWithError("macro failed");
    engine.State().Debug.Lines.Clear();
  }
  state.SetItemsProcessed(state.iterations() * kMacroLines);
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(kMacroLines), benchmark::Counter::kIsIterationInvariantRate);
}
void BM_MacroOf100000Lines(benchmark::State& state) { RunLongMacro(state, false); }
void BM_MacroOf100000LinesDebugLog(benchmark::State& state) { RunLongMacro(state, true); }
BENCHMARK(BM_MacroOf100000Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MacroOf100000LinesDebugLog)->Unit(benchmark::kMillisecond);

// One command with a handler that does nothing: lookup, status text, refresh,
// recording (and the debug log when asked), as a menu click costs.
void DispatchNop(benchmark::State& state, bool debugLog) {
  AppFolder app;
  NullHost host;
  TEngine engine(app.Path(), host);
  TEngineState& s = engine.State();
  s.Recording.On = true;
  s.Debug.On = debugLog;
  const std::string name = "IRefreshKVRForm";  // bound to a no-op without a GUI
  const TCommandArgs args{"0"};
  int n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine.RunCommand(name, args));
    if (++n == 65536) {  // keep the logs from growing through the whole run
      n = 0;
      s.Recording.Lines.clear();
      s.Debug.Lines.Clear();
    }
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_DispatcherOverhead(benchmark::State& state) { DispatchNop(state, false); }
void BM_DispatcherOverheadDebugLog(benchmark::State& state) { DispatchNop(state, true); }
BENCHMARK(BM_DispatcherOverhead);
BENCHMARK(BM_DispatcherOverheadDebugLog);

// The macro menu's scan of a macro folder of 50 folders with 20 macros each, mixed
// letter case and Cyrillic names, plus a ".hidden" list in every folder.
void BM_ScanMacroTree(benchmark::State& state) {
  AppFolder app;
  const std::filesystem::path root = std::filesystem::path(app.Path()) / "Macro";
  for (int f = 0; f < 50; ++f) {
    const std::filesystem::path dir = root / ((f % 2 ? "Группа" : "group") + std::to_string(f));
    std::filesystem::create_directories(dir);
    for (int m = 0; m < 20; ++m)
      std::ofstream(dir / ((m % 3 ? "Macro" : "макрос") + std::to_string(m) + ".mrs")) << "x\r\n";
    std::ofstream(dir / ".hidden") << "Macro1.mrs\nMacro2.mrs\n";
  }
  TMacroTreeOptions options;
  for (auto _ : state) {
    const TMacroTreeNode tree = ScanMacroTree(app.Path(), options);
    benchmark::DoNotOptimize(tree.Children.size());
  }
}
BENCHMARK(BM_ScanMacroTree)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvo

BENCHMARK_MAIN();
