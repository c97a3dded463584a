#pragma once

// Title sheets of a logging run and of an inclinometry run, printed on the station
// printer. Both push the temporary KVR "TempKVR" at index 0 for the depth marks and
// remove it again on every path, also when the call fails, so the working list ends as
// it was (apart from RDM, which stays sorted). A missing input fails the call before
// anything is printed. Both return 0.

#include <cstdint>

#include "core/kvr_list.h"

namespace tarvo::exmod {

int32_t PrintTitle(TKVRList& list);
int32_t PrintInklTitle(TKVRList& list);

}  // namespace tarvo::exmod
