#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "modules/pairops/frame.h"

namespace tarvo::pairops {

// A half-open range [first, last) of point indexes.
struct IndexRange {
  size_t first = 0;
  size_t last = 0;
};

// For each range, the lowest index holding the smallest key in it (kNoIndex for an
// empty range). Keys must not be NaN. Ranges that together cover few keys are
// scanned; otherwise a sparse table answers each range in constant time.
std::vector<size_t> LeftmostMinima(std::span<const double> keys, std::span<const IndexRange> ranges);

}  // namespace tarvo::pairops
