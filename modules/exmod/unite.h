#pragma once

// Joining pieces of data that belong together: two KVRs one after the other, two KVRs
// point by point, and the two recordings of one logging run kept in the storage.

#include <cstdint>
#include <optional>
#include <string>

#include "core/kvr_list.h"

namespace tarvo::exmod {

// Joins KVR 0 and KVR 1 into a new KVR at the top that takes the name, header and
// attributes of KVR 0; both inputs stay below it, sorted by x. The piece that starts at
// the smaller x comes first; the other follows it shifted by the first's last x.
// Returns 1 (list unchanged) with fewer than two KVRs, else 0.
int32_t UnitePKVR(TKVRList& list);
// As UnitePKVR, but merging: points of the second piece with an x equal to one of the
// first are averaged with it, the others are appended.
int32_t UniteRKVR(TKVRList& list);

// Joins, channel by channel, the two latest recordings of one run (same day, same
// name) kept as record groups "dd.mm.yyyy hh:mm:ss-Name" in the storage group whose
// path is KVR 0's name, and saves the joined channels into the new group
// "dd.mm.yyyy hh:mm:ss-OName". The working list ends as it was. A channel that only
// one of the records holds is not joined, and the operator is told which. Returns 0;
// storage errors are raised.
int32_t UniteKar(TKVRList& list);

// The parts of a record group's name "date time-name"; empty parts when the name does
// not have that form.
struct RecordName {
  std::string date;  // the text before the first blank, when it reads as a date
  std::string time;  // the 8 characters before the first hyphen, when they read as a time
  std::string name;  // everything after the first hyphen, when not blank
  bool Complete() const { return !date.empty() && !time.empty() && !name.empty(); }
};
RecordName SplitRecordName(const std::string& text);

// "h:mm[:ss]" (blanks around allowed) as a fraction of a day.
std::optional<double> ReadTime(const std::string& text);

}  // namespace tarvo::exmod
