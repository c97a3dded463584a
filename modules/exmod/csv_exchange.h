#pragma once

// Plain exchange of KVRs with CSV and text files. Each function is the body of the
// module function of the same name with "AF" in front; it returns the module result
// code and lets errors (unreadable or unwritable files) pass to the module guard.

#include <cstdint>
#include <string>
#include <vector>

#include "core/kvr.h"
#include "core/kvr_list.h"

namespace tarvo::exmod {

// Asks for a file; pushes a KVR named after the file with its "X;Y" lines as points.
// 0 also when cancelled; 1 (nothing pushed, the file and line shown) when a line is
// not two finite numbers.
int32_t ImportCSV(TKVRList& list);
// Writes every marked KVR to a CSV file chosen for it; 1 when none is marked.
int32_t ExportCSV(TKVRList& list);
// Asks for a file in the text layout; pushes one KVR with its header, attributes and
// points. 1 when the file ends before its attribute lines or line 9 is no integer
// (the KVR already pushed then stays, with the attributes read so far).
int32_t ImportTxt(TKVRList& list);
// Appends the blocks of the marked KVRs to the report file of KVR 0; 1 when none is
// marked.
int32_t ExportTxt(TKVRList& list);

// Text-layout type names of attribute type codes 0..3 ("string_t", ...); nullptr
// for other codes.
const char* AttrTypeText(uint8_t code);

// Appends the text-layout block of one KVR (header, attributes, point lines of ten
// points) to lines. lastTypeText carries the type text of the previous attribute
// between blocks of one export.
void AppendTxtBlock(const TKVR& kvr, std::string& lastTypeText, std::vector<std::string>& lines);

}  // namespace tarvo::exmod
