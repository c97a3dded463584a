#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/kvr.h"
#include "storage/cmd/storage_list_view.h"
#include "storage/kvr_storage.h"
#include "storage/cmd/kvrstoragecmd_global.h"

namespace tarvo {

class IHostServices;

// Runs a command through the command dispatcher (name, arguments) and returns its
// result; failures are reported by the dispatcher, not raised.
using TStorageCommandRunner =
    std::function<int32_t(const std::string& name, const std::vector<std::string>& args)>;

// Binds the storage to the storage browser's list view: shows one group, walks the
// group tree and turns the browser's load, save, delete, backup and restore actions
// into storage commands and operations. Keeps no copy of the storage's data.
// storage, view and host are not owned and must outlive the binding.
class KVRSTORAGECMD_EXPORT TVisualKVRStorage {
 public:
  TVisualKVRStorage(TKVRStorage& storage, IStorageListView& view, IHostServices& host,
                    TStorageCommandRunner run);
  ~TVisualKVRStorage();  // empties the view
  TVisualKVRStorage(const TVisualKVRStorage&) = delete;
  TVisualKVRStorage& operator=(const TVisualKVRStorage&) = delete;

  // The group shown, with a leading and a trailing backslash ("\" for the root).
  const std::string& CurrentPath() const { return currentPath_; }

  // Shows the group of path (\A\B shows A, \A\B\ shows B) and returns true; a path
  // that does not resolve changes nothing and gives false. Database errors are raised.
  bool OpenGroup(const std::string& path);
  // Shows the current group again; when it no longer exists (deleted by another
  // program), the nearest group of its path that does.
  void Refresh();
  void GoUp();
  // Shows the items of the group; on a database error (raised) the view is unchanged.
  void FillView(int32_t groupId);
  void ClearItems();

  // Runs IMakeSTGroup for the group name inside the group shown, then refreshes.
  void MakeGroupHere(const std::string& name);
  // Runs IDeleteSTGroup / IDeleteSTKVR for each selected row, then refreshes.
  void DeleteSelected();
  // Runs ILoadSTKVR for the selected KVR rows in case-insensitive path order.
  void LoadSelected();
  // Runs ISaveSTKVR for the current group, asking first when marked KVRs would
  // replace stored ones.
  void SaveMarkedHere();

  // Preview reads: the attributes or points of the item of path; -2 when not found.
  int32_t ReadAttributes(const std::string& path, TKVRAttrList& attrs);
  int32_t ReadPoints(const std::string& path, TKVRValues& points);

  // The browser's backup and restore actions: folder dialogs, question, messages, the
  // status line and the host's progress while they run. A backup's database or file
  // error is shown as a message; the restore opens the root group at its end.
  void BackupExecute();
  void RestoreExecute();

 private:
  int32_t FindByPath(const std::string& path);
  // Runs work with the status text shown and the host's progress following it; both
  // are cleared afterwards, also when work throws.
  void WithProgress(const std::string& text, const std::function<void(const TStorageProgress&)>& work);

  TKVRStorage& storage_;
  IStorageListView& view_;
  IHostServices& host_;
  TStorageCommandRunner run_;
  std::string currentPath_ = "\\";
};

}  // namespace tarvo
