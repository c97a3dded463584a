#pragma once

// Weighted filtering and inverse Fourier synthesis.

#include "modules/pairops/frame.h"

namespace tarvo::pairops {

// KVR 1 filtered with the Y values of KVR 0 as weights (not normalised), the window
// centred by floor(K/2) and the edges repeating KVR 1's first or last value:
// y_i = sum over j of W[j] * Y1[clamp(i + j - K/2)], rounded to double after each step.
TKVRValues Filtr(PointSpan kvr1, PointSpan kvr0);

// Synthesis from amplitudes (Y of KVR 1) and phases (Y of KVR 0) on N = 2 max(N0, N1)
// points x_i = i 2pi / N - pi: y_i = Y1[0] / 2 + sum for j = 1 .. M-1 of
// sin(j x_i + Y0[j]) Y1[j], M = min(N0, N1). Only the points a KVR can hold are
// computed. Requires KVR 1 to have points when KVR 0 has.
TKVRValues InverseFourier(PointSpan kvr1, PointSpan kvr0);

// EFFurieOBR on the list: 1 without change when KVR 1 is empty and KVR 0 is not.
int32_t FurieOBR(TKVRList& list);

}  // namespace tarvo::pairops
