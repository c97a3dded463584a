#pragma once

#include "modhost/module_menu.h"

namespace tarvo {

class TIniFile;

// Applies the captions and hints of the translation file to the menu below root (the
// root from "Info"/"Modules", its children from "Info", deeper levels from the sections
// named after their parent's key). Entries the file lacks are written with defaults; a
// caption "Null" hides its item. Returns true when defaults were added.
bool TranslateModuleMenu(TModuleMenuItem& root, TIniFile& ini);

}  // namespace tarvo
