#pragma once

// The station printouts: title template, channel data, inclinometry table and
// reference measurements. Each builds its lines first, so a missing input (a KVR or
// attribute the caller has to supply) throws before anything is printed, then sends
// them to the print channel. Each returns 0.

#include <cstdint>

#include "core/kvr.h"
#include "core/kvr_list.h"
#include "modules/exmod/print_channel.h"

namespace tarvo::exmod {

int32_t PrintZaglk(TKVRList& list);
int32_t PrintKVR(TKVRList& list);
int32_t PrintInklData(TKVRList& list);
int32_t PrintEtalon(TKVRList& list);

// The blocks of PrintKVR. The channel block lists the points ten to a line; the
// threshold block (gamma channel, comment "PG") lists the runs of points at or above
// threshold.
void AppendChannelBlock(Printout& out, const TKVR& kvr);
void AppendThresholdBlock(Printout& out, const TKVR& kvr, double threshold);

}  // namespace tarvo::exmod
