#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tarvo {

// Where the console backup program talks: progress on out, failures on err,
// answers read from in; terminal tells whether in is a terminal someone can answer at.
struct TStbakConsole {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  bool terminal = false;
};

extern const char* const kStbakUsage;

// The console backup program. It connects with the StorageDB settings of TarvoKVR.ini
// in programFolder and then:
//   -backup [DIR]       backs the storage up into DIR, asking for the folder
//                       ("Укажите каталог:", one line from in; an empty line chooses
//                       nothing) when DIR is not given;
//   -restore DIR [--yes] rebuilds the storage from the backup folder DIR, after a
//                       question on a terminal, or with --yes when there is none.
// No arguments, --help or -h print the usage.
// Returns the exit status: 0 done (or nothing chosen), 1 when it cannot connect, the
// folder cannot be written, the backup is no backup or the restore failed or was
// refused, 2 for arguments it does not know.
int RunStbak(const std::vector<std::string>& args, const std::string& programFolder,
             TStbakConsole console);

}  // namespace tarvo
