#pragma once

// Functions that recombine whole KVRs: joined point arrays, points, header or
// attributes of one KVR moved into (a copy of) another, means over intervals.

#include "modules/pairops/frame.h"

namespace tarvo::pairops {

// KVR 1's points with Y[i] := Y0[i] for i < min(N0, N1).
TKVRValues FillFromKVR(PointSpan kvr1, PointSpan kvr0);

// KVR 1's points followed by KVR 0's (the result KVR keeps what fits).
TKVRValues Append(PointSpan kvr1, PointSpan kvr0);

// KVR 0's points appended to KVR 1 in place; 0 without change when KVR 0 has no
// points (even when it is the only KVR), 1 for fewer than two KVRs otherwise.
int32_t AppendWC(TKVRList& list);

// KVR 1's points replaced in place by KVR 0's, unless KVR 0 has none.
int32_t ChangeData(TKVRList& list);

// A new KVR at the top made of parts of KVR 1 and KVR 0; both stay unchanged below it.
int32_t ReplaceHeader(TKVRList& list);  // KVR 0's header, KVR 1's points and attributes
int32_t ReplaceAttrib(TKVRList& list);  // KVR 1's header and points, KVR 0's attributes
int32_t ReplaceData(TKVRList& list);    // KVR 1's header and attributes, KVR 0's points

// Means of KVR 1 over the intervals that end at the bounds Y0 (positions on KVR 1's X
// axis): each bound is projected onto KVR 1 by bisection, then takes the mean of the
// points of KVR 1 strictly after the previous bound and before it, together with its
// own projected value. Empty when either KVR is.
TKVRValues MidInterv(PointSpan kvr1, PointSpan kvr0);

}  // namespace tarvo::pairops
