// Speed of the CSV import, the text export and the depth-mark routine on records of
// the largest size a KVR holds.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/host_services.h"
#include "core/kvr_list.h"
#include "modules/exmod/csv_exchange.h"
#include "modules/exmod/depth_marks.h"
#include "support/bench_host.h"

namespace {

using namespace tarvo;

// Creates a fresh, uniquely named temporary folder, with mkdtemp filling in the XXXXXX; the
// benchmarks that call it remove the folder when done.
std::string BenchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "exmod_bench_XXXXXX").string();
  return mkdtemp(pattern.data());
}

void BM_ImportCSV(benchmark::State& state) {
  const std::string dir = BenchFolder();
  const std::string file = dir + "/big.csv";
  {
    std::ofstream out(file, std::ios::binary);
    for (int i = 0; i < kMaxKVRPoints; ++i) out << i * 0.1 << ';' << (i % 977) * 1.25 << "\r\n";
  }
  BenchHost host(dir + "/TarvoKVR", file);
  for (auto _ : state) {
    TKVRList list("");
    list.Application = &host;
    // An iteration fails unless the import returns 0 and puts all kMaxKVRPoints rows into KVR 0.
    if (exmod::ImportCSV(list) != 0 || list.Get(0).Count() != kMaxKVRPoints) state.SkipWithError("import failed");
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ImportCSV)->Unit(benchmark::kMillisecond);

void BM_ExportTxt(benchmark::State& state) {
  const std::string dir = BenchFolder();
  BenchHost host(dir + "/TarvoKVR", {});
  TKVRList list("");
  list.Application = &host;
  list.AddNew("Export", "");
  TKVRValues pts;
  // Y = (i % 977) * 1.25 - 300 spans -300 to 920, so the exported text includes negative values.
  for (int i = 0; i < kMaxKVRPoints; ++i) pts.push_back({i * 0.1, (i % 977) * 1.25 - 300});
  list.Get(0).SetValues(pts);
  list.SetMarked(0, true);
  for (auto _ : state) {
    // Removes dir/Export.txt before each export, so no iteration starts with that file present.
    std::filesystem::remove(dir + "/Export.txt");
    if (exmod::ExportTxt(list) != 0) state.SkipWithError("export failed");
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ExportTxt)->Unit(benchmark::kMillisecond);

void BM_ComputeDepthMarks(benchmark::State& state) {
  BenchHost host("/tmp/TarvoKVR", {});
  TKVRList list("");
  list.Application = &host;
  list.AddNew("RDM", "");
  TKVRValues pts;
  // A mark every 10 m with the signal high for 0.5 m, sampled every 0.1 m.
  for (int i = 0; i < kMaxKVRPoints; ++i) pts.push_back({i * 0.1, (i % 100) < 5 ? 1.0 : 0.0});
  list.Get(0).SetValues(pts);
  // The list is built once and only the collecting of marks is timed; passing marks.data() to
  // DoNotOptimize keeps the result from being optimised away.
  for (auto _ : state) {
    exmod::DepthMarks m = exmod::CollectDepthMarks(list);
    benchmark::DoNotOptimize(m.marks.data());
  }
}
BENCHMARK(BM_ComputeDepthMarks)->Unit(benchmark::kMillisecond);

}  // namespace
