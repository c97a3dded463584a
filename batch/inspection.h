#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "batch/batch_options.h"
#include "engine/command_listing.h"

namespace tarvo {

class TKVR;
class TKVRList;
class TKVRStorage;
class IHostServices;

// A module library of the Modules folder with its functions, captions and hints as
// the module menu shows them (from Languages/Modules.ini).
struct TFunctionListing {
  std::string Name, Caption, Hint;
  bool Hidden = false;  // captioned "Null": left out of the menu, still callable
};
struct TModuleListing {
  std::string Path;  // "\Modules\pairops.dll"
  std::string Caption, Hint;
  std::vector<TFunctionListing> Functions;
};

// Every module library below appFolder/Modules in menu order. Reads only: neither the
// folder nor the translation file is written.
std::vector<TModuleListing> ModuleListing(const std::string& appFolder);

// One item of a storage group.
struct TStorageItemListing {
  bool IsGroup = false;
  std::string Name, Comment, XName, YName;
  long long Points = 0;  // KVRs only
};

// The items of the group path names (a missing leading or trailing backslash is
// added): groups first, then KVRs, each kind in stored order. Returns false when the
// path does not resolve. Database errors are raised.
bool StorageGroupListing(TKVRStorage& storage, std::string& path,
                         std::vector<TStorageItemListing>& items);

// The printers: plain aligned text (UTF-8) or, with json, one JSON document.
void PrintCommands(const std::vector<TCommandListingEntry>& commands, std::ostream& out, bool json);
void PrintFunctions(const std::vector<TModuleListing>& modules, std::ostream& out, bool json);
void PrintList(const TKVRList& list, std::ostream& out, bool json);
// KVR index of list; the caller checks that it exists.
void PrintKVR(const TKVRList& list, int index, TPointRange points, std::ostream& out, bool json);
void PrintStorageGroup(const std::string& path, const std::vector<TStorageItemListing>& items,
                       std::ostream& out, bool json);

// Runs the inspection options name: prints on out, reasons for failure on err.
// Returns the exit status: 0, or 1 when what --show or --storage names does not exist,
// the project folder is in use or cannot be read, or the storage cannot be reached.
int RunInspection(const TBatchOptions& options, const std::string& appFolder, IHostServices& host,
                  std::ostream& out, std::ostream& err);

}  // namespace tarvo
