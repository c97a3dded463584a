/*
 * Answers whether a deferred window part is ready; each of the six TLater parts returns true, so
 * its actions are enabled.
 */
#include "ui/later_windows.h"

namespace tarvo::ui {

bool LaterReady(TLater part) {
  switch (part) {
    case TLater::KVREditor: return true;       // kvr_editor.cpp
    case TLater::StorageBrowser: return true;  // storage_browser.cpp
    case TLater::MacroList:
    case TLater::Recording:
    case TLater::DynamicMacros:
    case TLater::KVRInMacro: return true;
    // Only a value outside the enumeration reaches this branch.
    default: return false;
  }
}

}  // namespace tarvo::ui
