// Speed of the LAS import and export on a log of the largest size a KVR holds
// (143,999 rows x 9 curves, about 10.6 MB), with numpy.loadtxt on the same file as the
// yardstick in the same run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/host_services.h"
#include "core/kvr_list.h"
#include "modules/las/las_exports.h"
#include "modules/las/las_import.h"
#include "support/bench_host.h"

namespace {

using namespace tarvo;

constexpr int kHeaderLines = 23;  // lines before the first data row, for numpy's skiprows

// The test log, written once per process into a temporary folder removed at exit:
// depth from 1000 m by 0.1 m, eight curves.
class TLogFile {
 public:
  TLogFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "las_bench_XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    path_ = dir_ + "/big.las";
    std::FILE* out = std::fopen(path_.c_str(), "wb");
    std::fputs("~Version information\r\n VERS.   2.0 : CWLS log ASCII Standard - VERSION 2.0\r\n"
               " WRAP.   NO : One line per depth step\r\n~Well information\r\n"
               " STRT.M  1000 : START DEPTH\r\n STOP.M  15399.8 : STOP DEPTH\r\n STEP.M  0.1 : STEP\r\n"
               " NULL.   -999.25 : NULL VALUE\r\n WELL.   Bench 1 : WELL\r\n COMP.   Station : COMPANY\r\n"
               "~Curve information\r\n DEPT.M : Depth\r\n",
               out);
    for (const char* n : {"GR", "SP", "NPHI", "RHOB", "DT", "ILD", "ILM", "CALI"})
      std::fprintf(out, " %s.U : %s curve\r\n", n, n);
    std::fputs("~Parameter information\r\n BS.MM 216 : BIT SIZE\r\n~A\r\n", out);
    for (int i = 0; i < kMaxKVRPoints; ++i) {
      std::fprintf(out, "%.4f", 1000 + i * 0.1);
      for (int k = 0; k < 8; ++k) std::fprintf(out, " %8.4f", 50 + 40 * std::sin(i * 0.001 * (k + 1)));
      std::fputs("\r\n", out);
    }
    std::fclose(out);
  }
  ~TLogFile() { std::filesystem::remove_all(dir_); }
  const std::string& Path() const { return path_; }
  std::string Beside(const std::string& name) const { return dir_ + "/" + name; }

 private:
  std::string dir_, path_;
};

const TLogFile& Log() {
  static const TLogFile log;
  return log;
}
const std::string& LogFile() { return Log().Path(); }

void BM_ImportLAS(benchmark::State& state) {
  BenchHost host("/tmp/TarvoKVR", LogFile());
  for (auto _ : state) {
    TKVRList list("");
    list.Application = &host;
    if (AFImportLAS(&list) != 0 || list.Count() != 8 || list.Get(0).Count() != kMaxKVRPoints)
      state.SkipWithError("import failed");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(LogFile())));
}
BENCHMARK(BM_ImportLAS)->Unit(benchmark::kMillisecond);

// numpy.loadtxt on the same file, timed inside python (interpreter start-up excluded):
// the time column is its processor time, comparable with the CPU column of the others;
// the wall-clock time is the counter "wall_ms".
void BM_NumpyLoadtxt(benchmark::State& state) {
  const std::string command = "/usr/bin/python3 -c \"import numpy, time; w = time.perf_counter(); c = time.process_time(); a = numpy.loadtxt('" +
                              LogFile() + "', skiprows=" + std::to_string(kHeaderLines) +
                              "); print(time.process_time() - c, time.perf_counter() - w, a.shape[0])\"";
  double wall = 0;
  for (auto _ : state) {
    std::FILE* p = popen(command.c_str(), "r");
    double seconds = 0, wallSeconds = 0;
    long rows = 0;
    if (p == nullptr || std::fscanf(p, "%lf %lf %ld", &seconds, &wallSeconds, &rows) != 3 || rows != kMaxKVRPoints) {
      if (p) pclose(p);
      state.SkipWithError("python3 with numpy failed");
      break;
    }
    pclose(p);
    state.SetIterationTime(seconds);
    wall += wallSeconds;
  }
  state.counters["wall_ms"] = 1000 * wall / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_NumpyLoadtxt)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_ExportLAS(benchmark::State& state) {
  BenchHost in("/tmp/TarvoKVR", LogFile());
  TKVRList list("");
  list.Application = &in;
  if (AFImportLAS(&list) != 0) state.SkipWithError("import failed");
  BenchHost out("/tmp/TarvoKVR", Log().Beside("out.las"));
  list.Application = &out;
  for (auto _ : state)
    if (AFExportLAS(&list) != 0) state.SkipWithError("export failed");
}
BENCHMARK(BM_ExportLAS)->Unit(benchmark::kMillisecond);

}  // namespace

