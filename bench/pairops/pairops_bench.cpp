// Timings of the arithmetic module's functions on full-size KVRs (143,999 points,
// X ascending as in real logs). Each iteration runs the module function on the list
// and removes the result it pushed.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "core/kvr.h"
#include "core/kvr_list.h"
#include "modules/pairops/pairops_exports.h"

namespace {

using tarvo::TKVRList;
using tarvo::TKVRValues;
using ModuleFunction = int32_t (*)(TKVRList*);

constexpr size_t kFull = tarvo::kMaxKVRPoints;

// A log-like curve: X from start in steps of step, Y a wave with noise.
TKVRValues Curve(size_t n, double start, double step, unsigned seed, double level = 0) {
  std::mt19937_64 rng(seed);
  std::normal_distribution<double> noise(0, 0.1);
  TKVRValues v(n);
  for (size_t i = 0; i < n; ++i) {
    const double x = start + step * static_cast<double>(i);
    v[i] = {x, level + std::sin(x * 0.01) + noise(rng)};
  }
  return v;
}

void Push(TKVRList& list, const TKVRValues& points) {
  list.AddNew("operand", "");
  list.Get(0).SetValues(points);
}

void RunOn(benchmark::State& state, ModuleFunction function, const TKVRValues& kvr1, const TKVRValues& kvr0) {
  TKVRList list("");
  Push(list, kvr1);
  Push(list, kvr0);
  for (auto _ : state) {
    if (function(&list) != 0) state.SkipWithError("module function failed");
    list.Delete(0);
  }
}

// Both operands on slightly offset grids, so every point needs an interpolation.
void PairOnFullGrids(benchmark::State& state, ModuleFunction function) {
  RunOn(state, function, Curve(kFull, 0, 0.1, 1, 5), Curve(kFull, 0.03, 0.1, 2, 5));
}

void BM_EFPowerFractional(benchmark::State& state) {
  TKVRValues exponents = Curve(kFull, 0.03, 0.1, 2);
  for (auto& p : exponents) p.y = 0.5 + 0.25 * p.y;  // never integral
  RunOn(state, EFPower, Curve(kFull, 0, 0.1, 1, 5), exponents);
}

void BM_EFClasses(benchmark::State& state) {
  // 143,999 class bounds over [0, 14,399.8]; KVR 1's Y wander over the same range.
  TKVRValues bounds = Curve(kFull, 0, 0.1, 2);
  TKVRValues values = Curve(kFull, 0, 0.1, 1);
  for (size_t i = 0; i < values.size(); ++i) values[i].y = 7200 + 7000 * std::sin(static_cast<double>(i) * 1e-3);
  RunOn(state, EFClasses, values, bounds);
}

void BM_EFVyrezkaX(benchmark::State& state) {
  // KVR 0 on a 0.25 grid, KVR 1 on a 0.1 grid: tenths match for part of the points.
  RunOn(state, EFVyrezkaX, Curve(kFull, 0, 0.1, 1), Curve(kFull, 0, 0.25, 2));
}

void BM_EFFiltr(benchmark::State& state) {
  const size_t weights = static_cast<size_t>(state.range(0));
  TKVRValues w(weights, {0, 1.0 / static_cast<double>(weights)});
  RunOn(state, EFFiltr, Curve(kFull, 0, 0.1, 1), w);
}

void BM_EFFurieOBR(benchmark::State& state) {
  const size_t terms = static_cast<size_t>(state.range(0));
  RunOn(state, EFFurieOBR, Curve(terms, 0, 1, 1), Curve(terms, 0, 1, 2));
  state.counters["points"] = static_cast<double>(2 * terms);
}

}  // namespace

BENCHMARK_CAPTURE(PairOnFullGrids, EFSumm, EFSumm)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PairOnFullGrids, EFMultiply, EFMultiply)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PairOnFullGrids, EFDiv, EFDiv)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PairOnFullGrids, EFMovePoints, EFMovePoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EFClasses)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EFPowerFractional)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EFVyrezkaX)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PairOnFullGrids, EFMinimPoints, EFMinimPoints)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PairOnFullGrids, EFMaximPoints, EFMaximPoints)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PairOnFullGrids, EFSummPoints, EFSummPoints)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PairOnFullGrids, EBMidInterv, EBMidInterv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EFFiltr)->Arg(5)->Arg(1001)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EFFurieOBR)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
