#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tarvo {

// The console backup program: with "-backup" as the first argument it connects with
// the StorageDB settings of TarvoKVR.ini in programFolder, asks for the folder
// ("Укажите каталог:", one line from in; an empty line chooses nothing) unless it is
// given as the second argument, and backs the storage up into it, reporting its
// progress on out. Any other first argument, or none: nothing.
// Returns the exit status: 0, also when the connection fails; 1 when an error ended
// the backup (its text goes to err).
int RunStbak(const std::vector<std::string>& args, const std::string& programFolder,
             std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace tarvo
