// Costs of the macro windows the operator waits for: opening the macro list window over
// a large macro folder, the translation pane of a long macro, and a burst of data
// messages up to the refreshed grid. Runs offscreen.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/kvr_list.h"
#include "engine/data_messages.h"
#include "engine/engine.h"
#include "engine/macro_translation.h"
#include "ui/macro_list_window.h"
#include "ui/main_window.h"
#include "bench_app.h"
#include "ui/tarvo_program.h"
#include "ui/working_list_model.h"

namespace fs = std::filesystem;
using namespace tarvo;

namespace {

using bench::QuietHost;

// An application folder (storage unreachable) with `folders` macro folders of
// `perFolder` macros each, and the shipped module translations.
struct MacroFolder : bench::BenchAppFolder {
  MacroFolder(const std::string& name, int folders, int perFolder) : BenchAppFolder("macros_" + name) {
    fs::create_directories(path / "Languages");
    fs::copy_file(TARVO_MODULES_INI, path / "Languages" / "Modules.ini");
    bench::WriteMacroFolders(path / "Macro", folders, perFolder);
  }
};

// A program over folder, started, with its window shown.
struct Program {
  explicit Program(const MacroFolder& folder)
      : host((folder.path / "TarvoKVR").string()),
        program(folder.path.string(), ParseStartupOptions({"-d"}), host) {
    program.Start();
    program.Window().show();
    QCoreApplication::processEvents();
  }
  ~Program() { program.Engine().Shutdown(false); }
  QuietHost host;
  ui::TTarvoProgram program;
};

// A macro body of n lines using every kind of command and two module functions.
std::string LongMacro(int n) {
  static const char* lines[] = {
      "ICreateKVR(Gamma,log)", "ISelectKVR(0)", "IMoveToFirst(2)", "IMove(3,0)", "IClone()",
      "IRunExtFunction(\\Modules\\pairops.dll,EFSumm)", "IRunExtFunction(\\Modules\\exmod.dll,AFExportCSV)",
      "ISaveSTKVRToDir(\\Results\\)", "IInsertConst(2)", "INameYKVR(0,Y)",
  };
  std::string text;
  for (int i = 0; i < n; ++i) text.append(lines[i % 10]).append("\n");
  return text;
}

void MacroListOpen(benchmark::State& state) {
  MacroFolder folder("list", 50, 20);
  Program p(folder);
  for (auto _ : state) {
    ui::TFormListMacro form(p.program.Window(), "");
    form.show();
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(form.SelectedMacro());
  }
  state.counters["macros"] = static_cast<double>(p.program.Window().MacroPaths().size());
}
BENCHMARK(MacroListOpen)->Unit(benchmark::kMillisecond);

void TranslateLongMacro(benchmark::State& state) {
  MacroFolder folder("translate", 0, 0);
  const std::string code = LongMacro(static_cast<int>(state.range(0)));
  const std::string ini = (folder.path / "Languages" / "Modules.ini").string();
  for (auto _ : state) benchmark::DoNotOptimize(TranslateMacro(code, ini));
}
BENCHMARK(TranslateLongMacro)->Arg(5000)->Unit(benchmark::kMillisecond);

// The pane as the user sees it: the window's translation action on a loaded macro.
void TranslationPane(benchmark::State& state) {
  MacroFolder folder("pane", 0, 0);
  std::ofstream(folder.path / "Macro" / "long.mrs") << "<--- Begin Macro --->\r\n" << LongMacro(5000);
  Program p(folder);
  ui::TFormListMacro form(p.program.Window(), "");
  form.show();
  QCoreApplication::processEvents();
  QAction* translate = form.Action("TranslateAction");
  for (auto _ : state) {
    translate->trigger();  // shown and filled
    QCoreApplication::processEvents();
    state.PauseTiming();
    translate->trigger();  // hidden again
    state.ResumeTiming();
  }
  state.counters["lines"] = form.MemoDataMacro()->blockCount();
}
BENCHMARK(TranslationPane)->Unit(benchmark::kMillisecond);

// 1,000 "add point" messages posted at once, from the loop reaching them to the grid
// refreshed; counts the grid refreshes per burst.
void DataMessageBurst(benchmark::State& state) {
  MacroFolder folder("burst", 0, 0);
  Program p(folder);
  TKVRList& list = p.program.Engine().List();
  for (int i = 0; i < 100; ++i) list.AddNew("KVR " + std::to_string(i), "");
  ui::TMainForm& window = p.program.Window();
  window.RefreshGrid();
  int refreshes = 0;
  QObject::connect(window.Model(), &QAbstractItemModel::modelReset, [&refreshes] { ++refreshes; });
  const intptr_t target = reinterpret_cast<intptr_t>(&list.Get(50));
  const int burst = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    list.Get(50).ClearValues();
    for (int i = 0; i < burst; ++i)
      p.host.PostDataMessage(kAddPointMessage, target, reinterpret_cast<intptr_t>(new TKVRPoint{double(i), 1.0}));
    refreshes = 0;
    state.ResumeTiming();
    // The refresh is queued behind the burst: the loop runs until it has happened.
    for (int spin = 0; refreshes == 0 && spin < 100; ++spin) QCoreApplication::processEvents();
    state.PauseTiming();
    QCoreApplication::processEvents();  // a second refresh would show here
    if (list.Get(50).Count() != burst || refreshes != 1) {
      state.SkipWithError("the burst was not applied with one refresh");
      break;
    }
    state.ResumeTiming();
  }
  state.counters["refreshes"] = refreshes;
}
BENCHMARK(DataMessageBurst)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return tarvo::bench::RunUiBenchmarks(argc, argv); }
