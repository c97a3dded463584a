// Costs of the module host: a module call through the loaded-module list (every macro
// line that runs a module function pays it), the export listing and the menu build.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "core/kvr_list.h"
#include "modhost/export_listing.h"
#include "modhost/module_host.h"
#include "modhost/module_menu.h"

namespace fs = std::filesystem;

namespace {

// An application folder with 3 libraries at the top and 30 more in 10 folders.
struct BenchApp {
  BenchApp() {
    folder = fs::temp_directory_path() / ("modhost_bench_" + std::to_string(getpid()));
    fs::remove_all(folder);
    const fs::path modules = fs::path(MODHOST_TEST_MODULES_DIR);
    for (const char* name : {"probe", "first", "second"})
      Copy(modules / (std::string(name) + ".dll"), folder / "Modules" / (std::string(name) + ".dll"));
    for (int f = 0; f < 10; ++f)
      for (int m = 0; m < 3; ++m)
        Copy(modules / "probe.dll",
             folder / "Modules" / ("Folder" + std::to_string(f)) / ("m" + std::to_string(m) + ".dll"));
  }
  ~BenchApp() { fs::remove_all(folder); }
  static void Copy(const fs::path& from, const fs::path& to) {
    fs::create_directories(to.parent_path());
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
  }
  fs::path folder;
};

BenchApp& App() {
  static BenchApp app;
  return app;
}

void BM_CallThroughLoadedList(benchmark::State& state) {
  tarvo::TKVRList list("");
  tarvo::TModuleHost host(App().folder.string());
  host.RunExtFunction(list, "\\Modules\\probe.dll", "Seven");
  host.RunExtFunction(list, "\\Modules\\first.dll", "OnlyFirst");
  host.RunExtFunction(list, "\\Modules\\second.dll", "OnlySecond");
  for (auto _ : state) {
    // Found in the last of the three loaded libraries.
    benchmark::DoNotOptimize(host.RunExtFunction(list, "\\Modules\\second.dll", "OnlySecond"));
  }
}
BENCHMARK(BM_CallThroughLoadedList);

void BM_ListExportedNames(benchmark::State& state) {
  const std::string path = (App().folder / "Modules" / "probe.dll").string();
  for (auto _ : state) benchmark::DoNotOptimize(tarvo::ListExportedNames(path));
}
BENCHMARK(BM_ListExportedNames);

void BM_BuildModuleMenu(benchmark::State& state) {
  tarvo::TModuleMenu menu(App().folder.string());
  menu.Build();  // the first build writes the defaults; the timed ones only read
  for (auto _ : state) {
    menu.Build();
    benchmark::DoNotOptimize(menu.Root().Items.size());
  }
}
BENCHMARK(BM_BuildModuleMenu)->Unit(benchmark::kMillisecond);

}  // namespace
