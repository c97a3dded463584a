#pragma once

// Where the exchange module's files live: the application folder, the report file
// named after KVR 0, and the host services of the working list.

#include <string>
#include <string_view>

#include "core/host_services.h"
#include "core/kvr_list.h"

namespace tarvo::exmod {

// The folder of the host program file (list.Application->ProgramPath()), ending with
// '/'. Without host services, the folder of the running program.
std::string AppFolder(const TKVRList& list);
// AppFolder(list) + name.
std::string AppFile(const TKVRList& list, std::string_view name);
// The report file: the application folder, the name of KVR 0 made safe as a file name
// (separators and reserved characters become blanks) and ".txt". Throws
// ListIndexError on an empty list.
std::string ReportPath(const TKVRList& list);

// The host services of the list; throws TarvoError when the list has none.
IHostServices& Host(const TKVRList& list);


}  // namespace tarvo::exmod
