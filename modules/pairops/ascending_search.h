#pragma once

#include <algorithm>
#include <cstddef>

namespace tarvo::pairops {

// For a predicate that is false on a prefix of the indexes 0 .. n-1 and true on the
// rest, returns the length of that prefix (n when it is never true). The search
// gallops outwards from hint, so a query near the previous answer costs a few probes
// and any other costs O(log n).
template <typename Pred>
size_t FirstTrue(size_t n, size_t hint, Pred pred) {
  auto bisect = [&](size_t lo, size_t hi) {  // the answer lies in [lo, hi] and pred(hi) holds
    while (lo < hi) {
      const size_t mid = lo + (hi - lo) / 2;
      if (pred(mid))
        hi = mid;
      else
        lo = mid + 1;
    }
    return lo;
  };
  if (n == 0) return 0;
  hint = std::min(hint, n - 1);
  size_t step = 1;
  if (pred(hint)) {
    size_t hi = hint;
    while (hi > 0) {
      const size_t probe = hi >= step ? hi - step : 0;
      if (!pred(probe)) return bisect(probe + 1, hi);
      hi = probe;
      step *= 2;
    }
    return 0;
  }
  size_t lo = hint + 1;
  while (lo < n) {
    const size_t probe = std::min(lo + step - 1, n - 1);
    if (pred(probe)) return bisect(lo, probe);
    lo = probe + 1;
    step *= 2;
  }
  return n;
}

}  // namespace tarvo::pairops
