#pragma once

#include <string>
#include <vector>

#include "engine/command_table.h"
#include "engine/kvrengine_global.h"

namespace tarvo {

// What the main window's enabling rules look at.
struct TWindowFacts {
  int Count = 0;          // KVRs in the working list
  int Marked = 0;         // marked KVRs
  int Current = -1;       // the focused row, -1 when none
  bool StorageConnected = false;
  int Editors = 0;        // open KVR editor windows
  bool CurrentHasEditor = false;  // an editor window shows the current KVR
  int ChildWindows = 0;   // child windows of the multi-document area

  bool HasCurrent() const { return Current >= 0 && Current < Count; }
};

// The main window's actions that have an enabling rule; every other action is always
// enabled.
enum class TMainAction {
  SaveStorage, LoadStorage, CloneKVR, DeleteKVR, SaveKVRFile, DeleteCurrentKVR, EditKVR,
  EditKVRMacroAction, RefreshKVRForm, RefreshAllKVRForm, SelectAllKVR, UnSelectAllKVR,
  InvertSelection, MoveToFirst, MoveToLast, MoveKVR, WinClose, WinCloseAll,
};

// Returns true iff the action is enabled in the situation described by facts.
KVRENGINE_EXPORT bool MainActionEnabled(TMainAction action, const TWindowFacts& facts);

// The move dialog: the indexes of the working list it offers when the KVR at current
// is focused (every index but current and current + 1, in list order).
KVRENGINE_EXPORT std::vector<int> MoveCandidates(int count, int current);
// The IMove arguments that put the KVR at current directly in front of the entry at
// position chosen of MoveCandidates.
KVRENGINE_EXPORT TCommandArgs MoveCommandArgs(int current, int chosen);

// The base name (without ".kvr") a marked KVR is saved under by "Сохранить KVR в
// файл": its name with \ / : * ? " < > | blanked, or "KVR" + markedPosition when no
// file of that name can be created in tempFolder (the test creates and deletes it).
KVRENGINE_EXPORT std::string KVRSaveBaseName(const std::string& kvrName, int markedPosition,
                                             const std::string& tempFolder);

}  // namespace tarvo
