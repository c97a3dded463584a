#pragma once

// Writing KVRs as one LAS 2.0 file.

#include <string>
#include <vector>

#include "core/kvr.h"

namespace tarvo::las {

// The LAS 2.0 text (Windows-1251, CR LF, unwrapped) of kvrs, one curve each in order.
// The index is the merge of the KVRs' X values, exact and without interpolation: a row
// per distinct X (per repeated X within a KVR, so repeats survive), in ascending order,
// descending when every KVR runs downwards; a curve without a point at a row's index
// holds NULL there. NULL is the first KVR's numeric NULL attribute, else -999.25,
// unless a point holds that value (then the first of -9999.25, -99999.25, ... that
// none holds). ~Well takes the first KVR's attributes
// up to the last one named by a standard well mnemonic, ~Parameter the rest; STRT,
// STOP, STEP and NULL are always computed. Numbers are the shortest text that reads
// back to the same double. Throws TarvoError when a point is not a finite number.
std::string WriteLAS(const std::vector<const TKVR*>& kvrs);

// The LAS mnemonic written for a KVR: YName when Name is YName or YName made unique
// on import ("GR:2"), else Name; blanks, '.', ':' and ',' become '_'.
std::string CurveMnemonic(const TKVR& kvr);

}  // namespace tarvo::las
