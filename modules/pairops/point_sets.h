#pragma once

// Point-set functions that select, merge and classify points of KVR 1 by KVR 0.

#include "modules/pairops/frame.h"

namespace tarvo::pairops {

// Points of KVR 1 (in its order) with X0[0] <= x <= X0[N0-1]: the first and last X of
// KVR 0 as stored, not their minimum and maximum. Empty when either KVR is.
TKVRValues Vyrezka(PointSpan kvr1, PointSpan kvr0);

// For each point of KVR 0 in order, (X0, Y1) of the first point of KVR 1 whose
// trunc(10 * x) equals trunc(10 * X0) (extended product, 64-bit truncation). Faults
// where the rule's scan would meet a tenfold X that does not fit 64 bits.
TKVRValues VyrezkaX(PointSpan kvr1, PointSpan kvr0);

// Both point arrays merged by X with two cursors; points closer than 1e-8 in X
// appear once, with KVR 1's values. Called only when both KVRs have points.
TKVRValues MergePoints(PointSpan kvr1, PointSpan kvr0);

// For each point of KVR 1: Y0[j] of the first class j (0 <= j < N0-1) with
// X0[j] <= Y1 < X0[j+1], else 0.
TKVRValues Classes(PointSpan kvr1, PointSpan kvr0);

// EFSummPoints on the list: pushes the result first; gives KVR 1's points when KVR 0
// is empty, 1 (the result left without points) when only KVR 1 is empty.
int32_t SummPoints(TKVRList& list);

}  // namespace tarvo::pairops
