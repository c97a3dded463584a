#pragma once

// Title sheets of a logging run and of an inclinometry run, printed on the station
// printer. Both push the temporary KVR "TempKVR" at index 0 for the depth marks and
// remove the KVR at index 0 once the sheet is printed; when a call fails after the
// temporary KVR was pushed, it stays at the head of the working list. A missing input
// fails the call before anything is printed. Both return 0.

#include <cstdint>

#include "core/kvr_list.h"

namespace tarvo::exmod {

int32_t PrintTitle(TKVRList& list);
int32_t PrintInklTitle(TKVRList& list);

}  // namespace tarvo::exmod
