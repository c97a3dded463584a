#pragma once

// Extreme values of KVR 1 over the intervals that KVR 0's points mark out.

#include "modules/pairops/frame.h"

namespace tarvo::pairops {

// One point per pair of consecutive points of KVR 0 (none when N0 < 2): the lowest of
// KVR 1 inside the open interval (a, b), a and b being the pair's X moved inwards by
// 1e-8 of its width, with the interpolated ends as first candidates. Ties keep the
// earlier candidate (left end, then right end, then lower index).
TKVRValues MinimPoints(PointSpan kvr1, PointSpan kvr0);

// Highest Y of KVR 1 (P) per bin of KVR 0 (Q), bounds inclusive, starting from
// -1,000,000: the first bin runs from P[0]'s X to Q[1]'s X and is reported at Q[0]'s
// X; bin k >= 1 runs from Q[k-1] to Q[k] and is reported at Q[k]. Bins without points
// report nothing. With fewer than two points in KVR 0 there are no bins.
TKVRValues MaximPoints(PointSpan kvr1, PointSpan kvr0);

}  // namespace tarvo::pairops
