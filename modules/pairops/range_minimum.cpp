/*
 * Answers many leftmost-minimum queries over one key array. LeftmostMinima adds up how many keys
 * the non-empty ranges cover. When that total is small it scans each range. Otherwise it builds a
 * SparseTable whose level L holds, for each start, the best index of the window of width 2^L
 * there. Each query then combines two overlapping windows. Both ways break ties toward the lower
 * index.
 */
#include "modules/pairops/range_minimum.h"

#include <bit>
#include <cstdint>

namespace tarvo::pairops {
namespace {

// The range must be non-empty. The strict "lower than" keeps the leftmost of equal keys.
size_t ScanMinimum(std::span<const double> keys, IndexRange r) {
  size_t best = r.first;
  for (size_t j = r.first + 1; j < r.last; ++j)
    if (keys[j] < keys[best]) best = j;
  return best;
}

class SparseTable {
 public:
  explicit SparseTable(std::span<const double> keys) : keys_(keys) {
    const size_t n = keys.size();
    // Level 0 maps every index to itself.
    levels_.emplace_back(n);
    for (size_t i = 0; i < n; ++i) levels_[0][i] = static_cast<uint32_t>(i);
    // Each level doubles the width and combines two halves from the level below. For n = 5 the
    // levels hold 5, 4 and 2 entries, for widths 1, 2 and 4.
    for (size_t width = 2; width <= n; width *= 2) {
      const std::vector<uint32_t>& below = levels_.back();
      std::vector<uint32_t> level(n - width + 1);
      for (size_t i = 0; i < level.size(); ++i) level[i] = Better(below[i], below[i + width / 2]);
      levels_.push_back(std::move(level));
    }
  }

  size_t Find(IndexRange r) const {
    // The level is floor(log2(length)). A range of length 5 uses width 4, and the windows [first,
    // first + 4) and [last - 4, last) together cover it.
    const size_t level = std::bit_width(r.last - r.first) - 1;
    const size_t width = size_t{1} << level;
    return Better(levels_[level][r.first], levels_[level][r.last - width]);
  }

 private:
  uint32_t Better(uint32_t a, uint32_t b) const {
    // The lower key wins, and on equal keys the lower index wins. Because of that, overlapping
    // windows still yield the leftmost minimum.
    if (keys_[b] < keys_[a] || (keys_[b] == keys_[a] && b < a)) return b;
    return a;
  }

  std::span<const double> keys_;
  std::vector<std::vector<uint32_t>> levels_;
};

}  // namespace

std::vector<size_t> LeftmostMinima(std::span<const double> keys, std::span<const IndexRange> ranges) {
  std::vector<size_t> result(ranges.size(), kNoIndex);
  size_t covered = 0;
  for (const IndexRange& r : ranges) covered += r.last > r.first ? r.last - r.first : 0;
  // The threshold is four times keys plus ranges. For example, 10 keys and 3 ranges are scanned
  // while they cover at most 52 keys in all.
  const bool scan = covered <= 4 * (keys.size() + ranges.size());
  if (scan) {
    for (size_t i = 0; i < ranges.size(); ++i)
      if (ranges[i].last > ranges[i].first) result[i] = ScanMinimum(keys, ranges[i]);
    return result;
  }
  const SparseTable table(keys);
  for (size_t i = 0; i < ranges.size(); ++i)
    if (ranges[i].last > ranges[i].first) result[i] = table.Find(ranges[i]);
  return result;
}

}  // namespace tarvo::pairops
