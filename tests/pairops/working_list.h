#pragma once

// Small helpers for building working lists and comparing point arrays in the
// arithmetic module's tests.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/kvr.h"
#include "core/kvr_list.h"

namespace tarvo::pairops::testing {

// Pushes a KVR with the given points onto the list: it becomes KVR 0.
inline TKVR& Push(TKVRList& list, const TKVRValues& points, const std::string& name = "operand") {
  list.AddNew(name, "");
  TKVR& kvr = list.Get(0);
  kvr.SetValues(points);
  return kvr;
}

inline TKVRValues PointsOf(const TKVR& kvr) {
  TKVRValues v;
  kvr.GetValues(v);
  return v;
}

// Runs a module function on a list holding KVR 1 and KVR 0 and returns the points of
// the KVR then at the top, or nullopt for a non-zero code (after checking that the
// list then holds countAfterFailure KVRs: 2 = unchanged, 3 = a result pushed first).
inline std::optional<TKVRValues> Call(int32_t (*function)(TKVRList*), const TKVRValues& kvr1,
                                      const TKVRValues& kvr0, int countAfterFailure = 2) {
  TKVRList list("");
  Push(list, kvr1);
  Push(list, kvr0);
  if (function(&list) != 0) {
    EXPECT_EQ(list.Count(), countAfterFailure);
    return std::nullopt;
  }
  return PointsOf(list.Get(0));
}

// Points with the given Y values on X = 0, 1, 2, ...
inline TKVRValues OnIndexGrid(const std::vector<double>& ys) {
  TKVRValues v;
  for (size_t i = 0; i < ys.size(); ++i) v.push_back({static_cast<double>(i), ys[i]});
  return v;
}

// Bit-for-bit equality (tells -0 from 0 and matches NaN with NaN), naming the first
// point that differs.
inline ::testing::AssertionResult SameBits(const TKVRValues& expected, const TKVRValues& actual) {
  if (expected.size() != actual.size())
    return ::testing::AssertionFailure() << "sizes " << expected.size() << " and " << actual.size();
  for (size_t i = 0; i < expected.size(); ++i) {
    const bool same = std::bit_cast<uint64_t>(expected[i].x) == std::bit_cast<uint64_t>(actual[i].x) &&
                      std::bit_cast<uint64_t>(expected[i].y) == std::bit_cast<uint64_t>(actual[i].y);
    if (!same)
      return ::testing::AssertionFailure() << "point " << i << ": expected (" << expected[i].x << ", "
                                           << expected[i].y << "), got (" << actual[i].x << ", " << actual[i].y
                                           << ")";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace tarvo::pairops::testing
