#include "modules/pairops/filtering.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace tarvo::pairops {
namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;

// Rounds one accumulation step to double, as the filter and the synthesis store them.
inline double Step(long double v) { return static_cast<double>(v); }

// sin in extended precision; an argument beyond the hardware sine's range (2^63) gives 0.
long double Sine(long double arg) {
  if (std::isfinite(arg) && std::fabs(arg) >= 0x1p63L) return 0.0L;
  return std::sin(arg);
}

// Work (inner steps over all rows) below which one thread computes everything:
// starting a thread costs more than a few thousand steps.
constexpr uint64_t kParallelWork = uint64_t{1} << 18;

// Calls row(i) for every i in [0, n). The rows must depend on nothing but their index
// and write only their own outputs: then the values are the same however the rows are
// split, and large jobs are split into contiguous blocks over the available cores,
// each under the caller's floating-point environment. Returns after every block has
// ended; the fault of the first failed block is then rethrown.
template <typename Row>
void ForEachRow(size_t n, uint64_t workPerRow, const Row& row) {
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const size_t blocks = uint64_t{n} * workPerRow < kParallelWork ? 1 : std::min(cores, n);
  std::fenv_t env;
  std::fegetenv(&env);
  std::vector<std::exception_ptr> faults(blocks);
  auto runBlock = [&](size_t b) {
    try {
      std::fesetenv(&env);
      for (size_t i = n * b / blocks; i < n * (b + 1) / blocks; ++i) row(i);
    } catch (...) {
      faults[b] = std::current_exception();
    }
  };
  std::vector<std::thread> helpers;
  helpers.reserve(blocks);
  size_t started = 1;
  try {
    for (; started < blocks; ++started) helpers.emplace_back(runBlock, started);
  } catch (const std::system_error&) {
    // No thread to be had: this thread takes the blocks that got none.
  }
  for (size_t b = started; b < blocks; ++b) runBlock(b);
  runBlock(0);
  for (std::thread& helper : helpers) helper.join();
  for (const std::exception_ptr& fault : faults)
    if (fault) std::rethrow_exception(fault);
}

}  // namespace

TKVRValues Filtr(PointSpan kvr1, PointSpan kvr0) {
  const size_t n = kvr1.size();
  const size_t k = kvr0.size();
  const size_t half = k / 2;
  TKVRValues out(n);
  if (n == 0) return out;
  std::vector<double> weights(k);
  for (size_t j = 0; j < k; ++j) weights[j] = kvr0[j].y;
  // Y of KVR 1 with the edges repeated, so that value m = i + j - K/2 sits at i + j.
  std::vector<double> padded(n + k);
  for (size_t t = 0; t < padded.size(); ++t) {
    const ptrdiff_t m = static_cast<ptrdiff_t>(t) - static_cast<ptrdiff_t>(half);
    padded[t] = kvr1[static_cast<size_t>(std::clamp<ptrdiff_t>(m, 0, static_cast<ptrdiff_t>(n) - 1))].y;
  }
  size_t i = 0;
  // Four outputs at a time: each sum stays strictly sequential, the four overlap.
  for (; i + 4 <= n; i += 4) {
    const double* e = padded.data() + i;
    double y0 = 0, y1 = 0, y2 = 0, y3 = 0;
    for (size_t j = 0; j < k; ++j) {
      const long double w = weights[j];
      y0 = Step(w * e[j] + y0);
      y1 = Step(w * e[j + 1] + y1);
      y2 = Step(w * e[j + 2] + y2);
      y3 = Step(w * e[j + 3] + y3);
    }
    out[i] = {kvr1[i].x, Stored(y0)};
    out[i + 1] = {kvr1[i + 1].x, Stored(y1)};
    out[i + 2] = {kvr1[i + 2].x, Stored(y2)};
    out[i + 3] = {kvr1[i + 3].x, Stored(y3)};
  }
  for (; i < n; ++i) {
    const double* e = padded.data() + i;
    double y = 0;
    for (size_t j = 0; j < k; ++j) y = Step(static_cast<long double>(weights[j]) * e[j] + y);
    out[i] = {kvr1[i].x, Stored(y)};
  }
  return out;
}

TKVRValues InverseFourier(PointSpan kvr1, PointSpan kvr0) {
  const size_t total = 2 * std::max(kvr0.size(), kvr1.size());
  const size_t terms = std::min(kvr0.size(), kvr1.size());
  const size_t kept = std::min<size_t>(total, kMaxKVRPoints);
  TKVRValues out(kept);
  // Each point is independent of the others: the sines, one per point and term,
  // dominate and are shared out over the cores.
  ForEachRow(kept, terms, [&](size_t i) {
    const double x = Stored(static_cast<long double>(i) * (2 * kPi) / static_cast<long double>(total) - kPi);
    double y = Stored(static_cast<long double>(kvr1[0].y) / 2);
    for (size_t j = 1; j < terms; ++j)
      y = Step(Sine(static_cast<long double>(j) * x + kvr0[j].y) * kvr1[j].y + y);
    out[i] = {x, Stored(y)};
  });
  return out;
}

int32_t FurieOBR(TKVRList& list) {
  if (list.Count() < 2) return 1;
  if (list.Get(1).Count() == 0 && list.Get(0).Count() > 0) return 1;
  return RunPair(list, "EFFurieOBR", InverseFourier);
}

}  // namespace tarvo::pairops
