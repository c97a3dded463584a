#pragma once

// Import of LAS files into the working list.

#include <cstdint>
#include <string>

#include "core/kvr_list.h"
#include "modules/las/las_file.h"

namespace tarvo::las {

// Body of AFImportLAS: asks for one or more files and imports each one whole or not at
// all; a file that fails is reported (naming the file and the line) and adds nothing.
// 0 when every file was imported or the dialog was cancelled, 1 when one failed.
int32_t ImportLAS(TKVRList& list);

// Reads and parses a file. Throws FileError when it cannot be read, TLASError.
TLASFile ReadLASFile(const std::string& path);

// Pushes one KVR per curve of file, so that the file's first curve ends on top, and
// marks them. Name is the mnemonic made unique within the file ("GR", "GR:2"); the
// well and parameter items become attributes of each. All or nothing: on an error the
// KVRs pushed so far are removed again.
void PushCurves(TKVRList& list, const TLASFile& file);

}  // namespace tarvo::las
