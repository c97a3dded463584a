#include "ui/later_windows.h"

namespace tarvo::ui {

bool LaterReady(TLater part) {
  switch (part) {
    case TLater::KVREditor: return true;       // kvr_editor.cpp
    case TLater::StorageBrowser: return true;  // storage_browser.cpp
    default: return false;
  }
}

bool ShowMacroList(TMainForm&) { return false; }
void StartRecording(TMainForm&) {}
void StopRecording(TMainForm&) {}
void EditKVRInMacro(TMainForm&) {}
void StartDynamicMacro(TMainForm&) {}
void StopDynamicMacro(TMainForm&) {}
void HandleDataMessage(TMainForm&, const TDataMessageEvent&) {}

}  // namespace tarvo::ui
