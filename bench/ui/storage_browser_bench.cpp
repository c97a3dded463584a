// The storage browser against the private storage server (connection from the
// environment printed by scripts/storage-server.sh env), offscreen: listing a group of
// 10,000 items in the table and the icon style, and the preview of a stored
// 143,999-point KVR. Beside each, the storage work alone (the peer): the group's query
// and the load of the same KVR into the working list.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/kvr_list.h"
#include "engine/engine.h"
#include "storage/cmd/storage_module.h"
#include "storage/kvr_storage.h"
#include "ui/main_window.h"
#include "bench_app.h"
#include "ui/storage_browser.h"
#include "ui/tarvo_program.h"

namespace fs = std::filesystem;
using namespace tarvo;

namespace {

constexpr int kGroupItems = 10000;
constexpr int kSubGroups = 1000;

std::string Env(const char* name, const char* def) {
  const char* v = std::getenv(name);
  return v && *v ? v : def;
}

// A program over a fresh application folder connected to the bench database, with
// \Big\ holding 1,000 groups and 9,000 KVRs and \Curve\curve a 143,999-point KVR.
struct Fixture {
  Fixture() : folder("storage_browser", StorageIni()), host(folder.File("TarvoKVR")) {
    program = std::make_unique<ui::TTarvoProgram>(folder.path.string(), ParseStartupOptions({"-d"}), host);
    if (!program->Start() || !program->Engine().StorageConnected())
      throw std::runtime_error("storage server unreachable");
    TKVRStorage& storage = Storage();
    storage.DeleteGroup("\\");
    const int32_t big = storage.MakeGroup("\\Big\\");
    std::vector<std::string> rows;
    std::string insert = "INSERT INTO kvr VALUES ";
    for (int i = 0; i < kGroupItems; ++i) {
      const bool group = i % (kGroupItems / kSubGroups) == 0;
      insert += "(NULL," + std::to_string(big) + "," + (group ? "1" : "0") + ",\"item " + std::to_string(i) +
                "\",\"" + (group ? "" : "run 2026-12-12") + "\",\"DEPT\",\"m\",\"\",\"GR\",\"API\",\"\",0),";
    }
    insert.back() = ';';
    storage.Execute({insert});

    TKVRList& list = program->Engine().List();
    list.AddNew("curve", "");
    TKVR& kvr = list.Get(0);
    for (int i = 0; i < kMaxKVRPoints; ++i) kvr.AddXY(1000.0 + i * 0.1, std::sin(i * 0.001) * 123.456);
    for (int i = 0; i < 20; ++i)
      kvr.Attrs.Add("attr" + std::to_string(i), atString, "", TVariant::String("value"));
    list.SetMarked(0, true);
    storage.SaveMarked("\\Curve\\");
    list.Delete(0);
  }
  ~Fixture() {
    try {
      Storage().Execute({std::string("DROP DATABASE IF EXISTS ") + kDatabase});
    } catch (...) {
    }
    program->Engine().Shutdown(false);
    program.reset();
  }
  TStorageModule& Module() { return dynamic_cast<TStorageModule&>(*program->Engine().StorageLink()); }
  TKVRStorage& Storage() { return Module().Storage(); }

  static std::string StorageIni() {
    return "[StorageDB]\r\nHost=" + Env("TARVO_STORAGE_HOST", "127.0.0.1") +
           "\r\nPort=" + Env("TARVO_STORAGE_PORT", "33061") + "\r\nLogin=" + Env("TARVO_STORAGE_USER", "root") +
           "\r\nPassword=" + Env("TARVO_STORAGE_PASSWORD", "") + "\r\nName=" + kDatabase + "\r\n";
  }

  static constexpr const char* kDatabase = "tarvo_browser_bench";
  bench::BenchAppFolder folder;
  bench::QuietHost host;
  std::unique_ptr<ui::TTarvoProgram> program;
};

std::unique_ptr<Fixture> shared;  // made by the first benchmark, freed before the application

Fixture& Shared() {
  if (!shared) shared = std::make_unique<Fixture>();
  return *shared;
}

std::unique_ptr<ui::TStorageForm> OpenForm(Fixture& f) {
  auto form = std::make_unique<ui::TStorageForm>(f.Module(), f.host, ui::TStorageForm::Mode::Browse);
  form->resize(1000, 700);
  form->show();
  QCoreApplication::processEvents();
  return form;
}

// The group typed into the group field and Enter: the storage read, the model filled
// and sorted, the view laid out and painted.
void ListGroup(benchmark::State& state) {
  Fixture& f = Shared();
  auto form = OpenForm(f);
  const char* style = state.range(0) == 0 ? "ViewReportAction" : "ViewIconsAction";
  form->Action(style)->trigger();
  for (auto _ : state) {
    form->GroupEdit()->setText("\\Big\\");
    form->GroupEditEntered();
    form->CurrentView()->viewport()->repaint();
  }
  state.counters["items"] = form->CurrentView()->model()->rowCount();
  state.SetLabel(state.range(0) == 0 ? "table" : "large icons");
}
BENCHMARK(ListGroup)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The peer: the group's rows read from the server, nothing shown.
void ListGroupQueryOnly(benchmark::State& state) {
  Fixture& f = Shared();
  const int32_t big = f.Storage().ResolvePath("\\Big\\");
  for (auto _ : state)
    benchmark::DoNotOptimize(f.Storage().Query("SELECT * FROM kvr WHERE parent_id =" + std::to_string(big)));
}
BENCHMARK(ListGroupQueryOnly)->Unit(benchmark::kMillisecond);

// The focus moved onto the stored KVR with the preview on: points and attributes read,
// the attribute list filled, the chart replotted and the window painted.
void PreviewOnly(benchmark::State& state) {
  Fixture& f = Shared();
  auto form = OpenForm(f);
  form->GroupEdit()->setText("\\Curve\\");
  form->GroupEditEntered();
  form->Action("PreviewAction")->trigger();
  for (auto _ : state) {
    state.PauseTiming();
    form->GroupEdit()->setText("\\Curve\\");
    form->GroupEditEntered();  // the list is read again: the preview is forgotten
    state.ResumeTiming();
    form->SelectCaptions({"curve"});
    form->repaint();
  }
}
BENCHMARK(PreviewOnly)->Unit(benchmark::kMillisecond);

// The peer: the same KVR loaded into the working list by the storage alone.
void LoadKVROnly(benchmark::State& state) {
  Fixture& f = Shared();
  TKVRList& list = f.program->Engine().List();
  for (auto _ : state) {
    f.Storage().LoadKVR("\\Curve\\curve");
    state.PauseTiming();
    list.Delete(0);
    state.ResumeTiming();
  }
}
BENCHMARK(LoadKVROnly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return tarvo::bench::RunUiBenchmarks(argc, argv, [] { shared.reset(); });
}
