#include <filesystem>

#include "batch/inspection.h"
#include "core/kvr_list.h"
#include "engine/engine.h"
#include "engine/project_lock.h"
#include "storage/cmd/storage_module.h"

namespace tarvo {

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;

// Reads the project folder into list without changing anything in it; the project
// lock is held while reading, so a program saving it at the same time is refused.
void ReadProject(const std::string& folder, IHostServices& host, TKVRList& list) {
  list.Application = &host;
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return;  // nothing saved yet
  TProjectLock lock;
  lock.Acquire(folder);
  list.ProjectFolder = folder;
  list.ProjectName = "Default";
  list.LoadProject();
}

int InspectList(const TBatchOptions& options, const TEngine& engine, IHostServices& host,
                std::ostream& out, std::ostream& err) {
  TKVRList list("");
  ReadProject(engine.ProjectFolder(), host, list);
  if (options.Inspect == TInspection::List) {
    PrintList(list, out, options.Json);
    return kDone;
  }
  if (options.ShowIndex >= list.Count()) {
    err << "kvrbatch: --show " << options.ShowIndex << ": the working list holds " << list.Count()
        << " KVR" << (list.Count() > 0 ? " (0 to " + std::to_string(list.Count() - 1) + ")" : "") << '\n';
    return kFailed;
  }
  PrintKVR(list, options.ShowIndex, options.Points, out, options.Json);
  return kDone;
}

int InspectStorage(const TBatchOptions& options, TEngine& engine, std::ostream& out, std::ostream& err) {
  TStorageModule storage(engine);
  TSettings settings;
  try {
    settings = TSettings::Read(engine.SettingsFile());
  } catch (const std::exception&) {
    // an unreadable settings file gives the defaults, as at start-up
  }
  const TStorageSettings& s = settings.Storage;
  if (!storage.Connect(s)) {
    err << "kvrbatch: cannot connect to the storage " << s.Login << "@" << s.Host << ":" << s.Port << "/"
        << s.Name << ": " << storage.Storage().LastConnectError() << '\n';
    return kFailed;
  }
  std::string path = options.StoragePath;
  std::vector<TStorageItemListing> items;
  const bool found = StorageGroupListing(storage.Storage(), path, items);
  storage.Close();
  if (!found) {
    err << "kvrbatch: --storage " << options.StoragePath << ": no such group in the storage\n";
    return kFailed;
  }
  PrintStorageGroup(path, items, out, options.Json);
  return kDone;
}

}  // namespace

int RunInspection(const TBatchOptions& options, const std::string& appFolder, IHostServices& host,
                  std::ostream& out, std::ostream& err) {
  // The engine is built for its command table and paths only: nothing is read,
  // locked or written before Startup, which never runs here.
  TEngine engine(appFolder, host);
  try {
    switch (options.Inspect) {
      case TInspection::Commands:
        PrintCommands(CommandListing(engine.Commands()), out, options.Json);
        return kDone;
      case TInspection::Functions:
        PrintFunctions(ModuleListing(appFolder), out, options.Json);
        return kDone;
      case TInspection::List:
      case TInspection::Show:
        return InspectList(options, engine, host, out, err);
      case TInspection::Storage:
        return InspectStorage(options, engine, out, err);
      case TInspection::None:
        break;
    }
  } catch (const std::exception& e) {
    err << "kvrbatch: " << e.what() << '\n';
    return kFailed;
  }
  return kDone;
}

}  // namespace tarvo
