#pragma once

// The protocol of a logging run: a text file in the logs/ folder of the application
// folder, built from the KVRs of the run found by name in the working list.

#include <cstdint>
#include <string>
#include <vector>

#include "core/kvr_list.h"

namespace tarvo::exmod {

// The protocol lines. Missing KVRs and attributes only drop their lines. Runs the
// depth-mark routine (sorting "RDM" for good) through a temporary KVR that is gone
// again when this returns or throws. Every value has a written form: a number that
// is not finite is written as it is ("NAN"), a date-time outside the calendar leaves its
// field empty, and marks that cannot be computed (a depth attribute that is no
// number) are replaced by a line that says why.
std::vector<std::string> BuildProtocol(TKVRList& list);

// The protocol file: AppFolder/logs/ and the "Дата" attribute of "RC1" as text with
// blanks, dots and colons made "_", or else the current local time as
// dd_mm_yy_hh_nn_ss; then ".txt".
std::string ProtocolPath(const TKVRList& list);

// Writes the protocol, creating the logs folder (one level) when missing. Returns 0;
// when the folder or file cannot be written, shows why and returns 1.
int32_t SaveProtokol(TKVRList& list);

}  // namespace tarvo::exmod
