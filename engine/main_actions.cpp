/*
 * Decides which main window actions are enabled from a snapshot of window facts. It also works out
 * the move dialog's choices, the IMove arguments for a choice, and the base file name a marked KVR
 * is saved under.
 */
#include "engine/main_actions.h"

#include "core/app_paths.h"
#include "engine/text_utils.h"

namespace tarvo {

bool MainActionEnabled(TMainAction action, const TWindowFacts& f) {
  const bool current = f.HasCurrent();
  switch (action) {
    case TMainAction::SaveStorage: return f.StorageConnected && f.Marked > 0;
    case TMainAction::LoadStorage: return f.StorageConnected;
    case TMainAction::CloneKVR:
    case TMainAction::DeleteKVR: return f.Marked > 0;
    case TMainAction::SaveKVRFile:
    case TMainAction::DeleteCurrentKVR:
    case TMainAction::EditKVR:
    case TMainAction::EditKVRMacroAction: return current;
    case TMainAction::RefreshKVRForm: return current && f.CurrentHasEditor;
    case TMainAction::RefreshAllKVRForm: return f.Editors > 0;
    case TMainAction::SelectAllKVR: return f.Count > 0 && f.Marked < f.Count;
    case TMainAction::UnSelectAllKVR: return f.Count > 0 && f.Marked > 0;
    case TMainAction::InvertSelection: return f.Count > 0;
    case TMainAction::MoveToFirst: return current && f.Current > 0;
    // With one KVR, Count - 1 is 0, so moving it to the end is never enabled.
    case TMainAction::MoveToLast: return current && f.Current < f.Count - 1;
    // With two KVRs and the first one focused, MoveCandidates(2, 0) excludes both indexes and
    // would offer nothing.
    case TMainAction::MoveKVR: return current && f.Count >= 2 && !(f.Count == 2 && f.Current == 0);
    case TMainAction::WinClose:
    case TMainAction::WinCloseAll: return f.ChildWindows > 0;
  }
  // Reached only for values outside the enumerators.
  return false;
}

std::vector<int> MoveCandidates(int count, int current) {
  std::vector<int> indexes;
  for (int i = 0; i < count; ++i)
    if (i != current && i != current + 1) indexes.push_back(i);
  return indexes;
}

TCommandArgs MoveCommandArgs(int current, int chosen) {
  // A choice after current is passed on as chosen + 1: with current 1, chosen 3 gives {"1", "4"}
  // and chosen 0 gives {"1", "0"}.
  const int target = chosen < current ? chosen : chosen + 1;
  return {std::to_string(current), std::to_string(target)};
}

std::string KVRSaveBaseName(const std::string& kvrName, int markedPosition,
                            const std::string& tempFolder) {
  const std::string name = SafeFileName(kvrName);
  // The fallback is taken when SafeFileName leaves nothing or the name cannot be created in
  // tempFolder.
  if (!name.empty() && CanCreateInFolder(tempFolder, name + ".kvr")) return name;
  return "KVR" + std::to_string(markedPosition);
}

}  // namespace tarvo
