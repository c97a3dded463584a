#pragma once

// Depth marks on the logging cable: found in the mark-sensor record, filtered by their
// spacing and corrected to whole tens of metres.

#include <cstdint>

#include "core/kvr.h"
#include "core/kvr_list.h"

namespace tarvo::exmod {

// True when d metres is a plausible distance between cable marks:
// 9.5 <= d <= 10.5, 19 <= d <= 21 or 28.5 < d < 31.5.
bool IsMarkDistance(double d);

// Nearest multiple of 10 to x; halves go to the even multiple (25 -> 20, 35 -> 40).
double RoundToTens(double x);

// KVR 0 of the list names the three KVRs involved: XName the mark sensor S, YName the
// receiver T, XDim the carrier P of TOM, CPM, CPMChannel and LastSetDeep (InitKar is the
// fallback for the first three). Sorts S by x for good; replaces T's points by one point
// per accepted mark (x = depth as the sensor recorded it, y = corrected depth) and adds
// to T the Integer attribute "MarkEtalon" with the index of the reference mark.
// Without S it shows "Отстутствует KVR с данными датчика меток"; with fewer than two
// sensor points, or without T, it leaves T as it is. Returns 0.
// Throws ListIndexError on an empty list and ConvertError when one of the depth
// attributes is not a number.
int32_t ComputeDepthMarks(TKVRList& list);

// The marks of the working list's "RDM" record with the depth attributes of "RC1",
// computed through a temporary KVR "TempKVR" at index 0 exactly as the protocol and
// the title sheets do; the temporary KVR is gone again when this returns or throws.
struct DepthMarks {
  TKVRValues marks;        // x = recorded depth, y = corrected depth
  int32_t reference = -1;  // MarkEtalon, -1 when the routine set none
};
DepthMarks CollectDepthMarks(TKVRList& list);

}  // namespace tarvo::exmod
