// Joining and printout building at the KVR capacity (143,999 points).

#include <benchmark/benchmark.h>

#include "core/kvr.h"
#include "core/kvr_list.h"
#include "modules/exmod/print_channel.h"
#include "modules/exmod/print_printouts.h"
#include "modules/exmod/unite.h"

namespace {

using namespace tarvo;

TKVRValues Curve(double start, double step) {
  TKVRValues points(kMaxKVRPoints);
  for (int32_t i = 0; i < kMaxKVRPoints; ++i) points[i] = {start + step * i, double(i % 50)};
  return points;
}

// Times one joining function on a list holding A (index 0) over B.
template <typename Join>
void RunJoin(benchmark::State& state, const TKVRValues& a, const TKVRValues& b, Join join) {
  for (auto _ : state) {
    state.PauseTiming();
    TKVRList list("");
    list.AddNew("B", "");
    list.Get(0).SetValues(b);
    list.AddNew("A", "");
    list.Get(0).SetValues(a);
    state.ResumeTiming();
    benchmark::DoNotOptimize(join(list));
  }
}

// Two full KVRs whose x grids overlap half-way, so every second point is averaged.
void BM_UniteRKVR(benchmark::State& state) {
  RunJoin(state, Curve(0, 1), Curve(0.5 * kMaxKVRPoints, 0.5), exmod::UniteRKVR);
}
BENCHMARK(BM_UniteRKVR)->Unit(benchmark::kMillisecond);

void BM_UnitePKVR(benchmark::State& state) { RunJoin(state, Curve(0, 1), Curve(0, 1), exmod::UnitePKVR); }
BENCHMARK(BM_UnitePKVR)->Unit(benchmark::kMillisecond);

void BM_ThresholdBlock(benchmark::State& state) {
  TKVR kvr("RC3", 0, "", "PG");
  kvr.SetValues(Curve(0, 0.1));
  for (auto _ : state) {
    exmod::Printout out;
    exmod::AppendThresholdBlock(out, kvr, 10);
    benchmark::DoNotOptimize(out.Lines().size());
  }
}
BENCHMARK(BM_ThresholdBlock)->Unit(benchmark::kMillisecond);

void BM_ChannelBlock(benchmark::State& state) {
  TKVR kvr("RC1", 0, "", "");
  kvr.SetValues(Curve(0, 0.1));
  for (auto _ : state) {
    exmod::Printout out;
    exmod::AppendChannelBlock(out, kvr);
    benchmark::DoNotOptimize(out.Lines().size());
  }
}
BENCHMARK(BM_ChannelBlock)->Unit(benchmark::kMillisecond);

}  // namespace
