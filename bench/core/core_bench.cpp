// Hot paths of the data model: memory of a large working list, sorting, .kvr files and
// the project folder (each file benchmark has a plain write/read twin of the same bytes).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/kvr_list.h"
#include "core/number_text.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

// Resident memory of this process in kB (VmRSS).
long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long value = 0;
  while (status >> key) {
    if (key == "VmRSS:") {
      status >> value;
      return value;
    }
    status.ignore(1 << 12, '\n');
  }
  return 0;
}

// A scratch folder under the system temporary folder, removed at exit.
struct ScratchFolder {
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "kvrbench-XXXXXX").string();
    path = ::mkdtemp(pattern.data());
  }
  ~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

const fs::path& BenchFolder() {
  static const ScratchFolder folder;
  return folder.path;
}

TKVRValues Points(size_t n) {
  TKVRValues v(n);
  for (size_t i = 0; i < n; ++i) v[i] = {static_cast<double>(i) * 0.1, static_cast<double>(i % 97)};
  return v;
}

void FillList(TKVRList& list, int kvrs, size_t points) {
  const TKVRValues v = Points(points);
  for (int i = 0; i < kvrs; ++i) {
    list.AddNew("KVR " + std::to_string(i), "benchmark");
    list.Get(0).SetValues(v);
  }
}

// Bytes the allocator hands out at the moment (heap in use plus mapped blocks).
double HeapInUseMB() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

// heap_MB is what the list holds; process_MB the resident size with the list alive.
void BM_MemoryOf10000KvrsOf10Points(benchmark::State& state) {
  for (auto _ : state) {
    const double before = HeapInUseMB();
    TKVRList list("");
    FillList(list, 10000, 10);
    state.counters["heap_MB"] = HeapInUseMB() - before;
    state.counters["process_MB"] = static_cast<double>(ResidentKb()) / 1024.0;
  }
}
BENCHMARK(BM_MemoryOf10000KvrsOf10Points)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SortByXReversed143999(benchmark::State& state) {
  TKVR k("sort", 1, "", "");
  TKVRValues reversed(kMaxKVRPoints);
  for (int i = 0; i < kMaxKVRPoints; ++i) reversed[static_cast<size_t>(i)] = {double(kMaxKVRPoints - i), double(i)};
  for (auto _ : state) {
    state.PauseTiming();
    k.SetValues(reversed);
    state.ResumeTiming();
    k.SortByX();
  }
}
BENCHMARK(BM_SortByXReversed143999)->Unit(benchmark::kMillisecond);

// The text of every coordinate of a full KVR, as exports write them.
void BM_FloatToStr143999Points(benchmark::State& state) {
  std::vector<double> values(2 * static_cast<size_t>(kMaxKVRPoints));
  for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<double>(i) * 0.37 - 1000.0 / (1.0 + i);
  for (auto _ : state)
    for (double v : values) benchmark::DoNotOptimize(FloatToStr(v));
}
BENCHMARK(BM_FloatToStr143999Points)->Unit(benchmark::kMillisecond);

// Plain POSIX write and read of a file of the given size.
void PlainWriteRead(const std::string& path, const std::string& bytes, std::string& back) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
  ::close(fd);
  fd = ::open(path.c_str(), O_RDONLY);
  back.resize(bytes.size());
  benchmark::DoNotOptimize(::read(fd, back.data(), back.size()));
  ::close(fd);
}

void BM_KvrSaveLoad143999(benchmark::State& state) {
  TKVR k("big", 1, "", "");
  k.SetValues(Points(kMaxKVRPoints));
  const std::string path = (BenchFolder() / "big.kvr").string();
  for (auto _ : state) {
    k.SaveToFile(path);
    TKVR back("", 2, "", "");
    benchmark::DoNotOptimize(back.LoadFromFile(path));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(path)) * 2);
}
BENCHMARK(BM_KvrSaveLoad143999)->Unit(benchmark::kMillisecond);

void BM_PlainWriteRead143999(benchmark::State& state) {
  TKVR k("big", 1, "", "");
  k.SetValues(Points(kMaxKVRPoints));
  const std::string kvrPath = (BenchFolder() / "ref.kvr").string();
  k.SaveToFile(kvrPath);
  const std::string bytes(fs::file_size(kvrPath), 'x');
  const std::string path = (BenchFolder() / "plain.bin").string();
  std::string back;
  for (auto _ : state) PlainWriteRead(path, bytes, back);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()) * 2);
}
BENCHMARK(BM_PlainWriteRead143999)->Unit(benchmark::kMillisecond);

void BM_ProjectSaveLoad100x143999(benchmark::State& state) {
  const std::string folder = (BenchFolder() / "Projects").string() + "/";
  TKVRList list(folder);
  FillList(list, 100, kMaxKVRPoints);
  for (auto _ : state) {
    list.SaveProject();
    TKVRList back(folder);
    back.LoadProject();
    benchmark::DoNotOptimize(back.Count());
  }
}
BENCHMARK(BM_ProjectSaveLoad100x143999)->Unit(benchmark::kMillisecond);

// The twin of a project save and load: 100 files written, then read back into 100
// buffers held together, as the loaded KVRs are.
void BM_PlainWriteRead100x143999(benchmark::State& state) {
  TKVR k("KVR 0", 1, "", "benchmark");
  k.SetValues(Points(kMaxKVRPoints));
  const fs::path folder = BenchFolder() / "Plain";
  fs::create_directories(folder);
  k.SaveToFile((folder / "ref.kvr").string());
  const std::string bytes(fs::file_size(folder / "ref.kvr"), 'x');
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      const int fd = ::open((folder / std::to_string(i)).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
      ::close(fd);
    }
    std::vector<std::unique_ptr<char[]>> loaded;
    for (int i = 0; i < 100; ++i) {
      loaded.emplace_back(new char[bytes.size()]);
      const int fd = ::open((folder / std::to_string(i)).c_str(), O_RDONLY);
      benchmark::DoNotOptimize(::read(fd, loaded.back().get(), bytes.size()));
      ::close(fd);
    }
  }
}
BENCHMARK(BM_PlainWriteRead100x143999)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvo

BENCHMARK_MAIN();
