#include "ui/later_windows.h"

namespace tarvo::ui {

bool LaterReady(TLater) { return false; }

void OpenKVREditor(TMainForm&, int) {}
void OpenStorageBrowser(TMainForm&, bool) {}
bool ShowMacroList(TMainForm&) { return false; }
void StartRecording(TMainForm&) {}
void StopRecording(TMainForm&) {}
void EditKVRInMacro(TMainForm&) {}
void StartDynamicMacro(TMainForm&) {}
void StopDynamicMacro(TMainForm&) {}
void HandleDataMessage(TMainForm&, const TDataMessageEvent&) {}

}  // namespace tarvo::ui
