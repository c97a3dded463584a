#include "ui/later_windows.h"

namespace tarvo::ui {

bool LaterReady(TLater part) {
  switch (part) {
    case TLater::StorageBrowser: return true;
    default: return false;
  }
}

void OpenKVREditor(TMainForm&, int) {}
bool ShowMacroList(TMainForm&) { return false; }
void StartRecording(TMainForm&) {}
void StopRecording(TMainForm&) {}
void EditKVRInMacro(TMainForm&) {}
void StartDynamicMacro(TMainForm&) {}
void StopDynamicMacro(TMainForm&) {}
void HandleDataMessage(TMainForm&, const TDataMessageEvent&) {}

}  // namespace tarvo::ui
