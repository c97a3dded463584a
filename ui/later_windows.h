#pragma once

namespace tarvo::ui {

class TMainForm;
class TDataMessageEvent;

// Windows and actions whose own work comes later: every main-window action that needs
// one calls exactly one function here. An action stays disabled while LaterReady says
// its part is missing.
enum class TLater { KVREditor, StorageBrowser, MacroList, Recording, DynamicMacros, KVRInMacro };
bool LaterReady(TLater part);

// An editor is a child window of window.MdiArea() whose widget carries the property
// "tarvoKVR" (the address of its KVR as quintptr); the enabling rules and the editor
// commands find editors by it.
void OpenKVREditor(TMainForm& window, int index);        // EditKVR, double click
void OpenStorageBrowser(TMainForm& window, bool saveMode);  // LoadStorage, SaveStorage, Storage
// The macro list window, modal; returns whether macros changed (the menu is rebuilt).
bool ShowMacroList(TMainForm& window);                   // ShowMacroslist, RunIfTrue
void StartRecording(TMainForm& window);                  // NewMacros
void StopRecording(TMainForm& window);                   // StopMacros
void EditKVRInMacro(TMainForm& window);                  // EditKVRMacroAction
void StartDynamicMacro(TMainForm& window);               // StartDinamikA
void StopDynamicMacro(TMainForm& window);                // StopDinamikA
// Data messages posted to the main window (first user message + 500 .. 505).
void HandleDataMessage(TMainForm& window, const TDataMessageEvent& message);

}  // namespace tarvo::ui
