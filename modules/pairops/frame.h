#pragma once

// The frame every arithmetic module function shares: operand access from the top of
// the working list, the result KVR, and the checks that turn an arithmetic fault into
// an error (which the module boundary turns into result 1).

#include <cstdint>
#include <span>

#include "core/errors.h"
#include "core/kvr.h"
#include "core/kvr_list.h"

namespace tarvo::pairops {

// The points of one operand, read in place (the module never reorders them).
using PointSpan = std::span<const TKVRPoint>;

// "No such point" where a point index is expected.
inline constexpr size_t kNoIndex = static_cast<size_t>(-1);

// An overflow, an invalid operation or a division by zero in the arithmetic.
class ArithmeticFault : public TarvoError {
 public:
  using TarvoError::TarvoError;
};

[[noreturn]] void Fault(const char* what);

// v rounded to double; faults when the rounded value is not finite (an overflow, or an
// invalid operation that produced a NaN).
double Stored(long double v);

// Points of the KVR at index (0 = top). The span stays valid until that KVR changes.
PointSpan PointsAt(const TKVRList& list, int index);

// True when the x of the points never decrease (and none is a NaN): the condition
// under which binary searches find what the first-match scans of the rules find.
bool AscendingX(PointSpan points);

// Creates the result KVR at the top of the list: name "KVR", the export's name as
// comment, every other header field at its default. Returns it.
TKVR& PushResult(TKVRList& list, const char* exportName);

// Point-wise computation of a result from KVR 1 and KVR 0.
using PairFunction = TKVRValues (*)(PointSpan kvr1, PointSpan kvr0);

// The usual frame: 1 with fewer than two KVRs; otherwise computes from KVR 1 and
// KVR 0 and only then pushes the result, so a fault leaves the list unchanged.
int32_t RunPair(TKVRList& list, const char* exportName, PairFunction compute);

// As RunPair, but the result KVR is pushed before computing: a fault leaves it in
// the list without points.
int32_t RunPairPushFirst(TKVRList& list, const char* exportName, PairFunction compute);

}  // namespace tarvo::pairops
