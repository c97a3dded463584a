#pragma once

// Reports kept next to the program: merging one report into another, moving a report
// into the password-protected archive prot.rar and extracting the archive again, with
// the outside archiver "rar" (or "rar.exe") of the application folder.

#include <cstdint>
#include <string>
#include <vector>

#include "core/kvr_list.h"

namespace tarvo::exmod {

inline constexpr const char* kDefaultArchivePassword = "mivo";

// How an outside program ended.
struct ProcessResult {
  bool started = false;  // false: it could not be started (error says why)
  int exitCode = -1;     // its exit status; -1 when a signal ended it
  std::string error;

  bool Succeeded() const { return started && exitCode == 0; }
};

// Starts program with the arguments (no shell: each argument reaches it as it is) in
// the program's folder, with standard input and output on /dev/null, and waits for it
// to end.
ProcessResult RunAndWait(const std::string& program, const std::vector<std::string>& arguments);

// The archiver of the application folder: "rar", else "rar.exe"; "rar" when neither
// exists.
std::string ArchiverPath(const TKVRList& list);

// "-p" followed by InitKar's passcode as text, or the default password. Throws when
// the list has no InitKar.
std::string ArchivePasswordArgument(const TKVRList& list);

// Appends the report named by KVR 0's comment to the one named by KVR 0's name, and
// removes the first once the second is written. Returns 0; throws FileError when the
// report cannot be written (both reports then stay as they were).
int32_t SaveReport(TKVRList& list);

// Adds the report of KVR 0 to prot.rar and removes it once the archiver reports
// success; otherwise the report stays and the operator is told why. Returns 0.
int32_t CompactReport(TKVRList& list);

// Extracts every file of prot.rar into the application folder, replacing existing
// files; the operator is told when the archiver fails. Returns 0.
int32_t ExpandReports(TKVRList& list);

}  // namespace tarvo::exmod
