#pragma once

// Shared by the fuzz targets: a scratch folder for the whole run (in memory when
// /dev/shm exists) and writing an input into a file there.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/kvr_list.h"

namespace tarvo::fuzz {

// The scratch folder of this process, created on first use; ends without '/'.
const std::string& ScratchFolder();

// Writes size bytes of data to ScratchFolder()/name (replacing it) and returns its path.
std::string WriteScratchFile(const std::string& name, const uint8_t* data, size_t size);
std::string WriteScratchFile(const std::string& name, std::string_view bytes);

// An empty subfolder of the scratch folder (emptied when it exists).
std::string CleanScratchFolder(const std::string& name);

// The working list of an import target, emptied, with host services whose file dialog
// answers with the input written to ScratchFolder()/name. The same list every call.
TKVRList& ListImporting(const std::string& name, const uint8_t* data, size_t size);

// Aborts (a finding) when a point of kvr is not finite.
void AbortUnlessFinite(const TKVR& kvr);

}  // namespace tarvo::fuzz

// The entry point each target defines (libFuzzer's contract).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
