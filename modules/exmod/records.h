#pragma once

// Graduation, reference and calibration records appended to the report file of KVR 0
// (ReportPath). KVR 0's comment names the data KVR. Each returns 0 and throws when a
// required input is missing or a date does not convert; nothing is saved then.

#include <cstdint>

#include "core/kvr_list.h"

namespace tarvo::exmod {

// Appends the graduation of the data KVR (dated by the comment of "DateGrad", marked
// as outdated from 91 days on) when the report exists; creates an empty report otherwise.
int32_t Grad(TKVRList& list);
// Appends the reference measurements of "Etalons" with the errors of "Proc", creating
// the report when needed.
int32_t Etalon(TKVRList& list);
// Appends the calibration table of the data KVR when the report exists; creates an
// empty report otherwise.
int32_t Calibr(TKVRList& list);

}  // namespace tarvo::exmod
