#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/kvrengine_global.h"

namespace tarvo {

// One replacement of the macro translation: every occurrence of Text (letter case
// ignored) becomes By.
struct TReplacement {
  std::string Text;
  std::string By;
};

// The 38 command texts and their Russian phrases, in the order they are applied
// (a longer name that contains a shorter one comes first).
KVRENGINE_EXPORT const std::vector<TReplacement>& CommandTranslations();

// The replacements the module translation file adds, in file order: the keys of the
// section "Info" and of every section named like the section directly before it
// followed by "_Hint"; a key named like the key used before it followed by "_Hint" is
// left out. A missing or unreadable file gives none.
KVRENGINE_EXPORT std::vector<TReplacement> ModuleTranslations(const std::string& modulesIniPath);

// text with each replacement applied in turn to the whole text, every occurrence,
// ignoring the letter case of ASCII and Cyrillic letters. Linear in the text's length
// per replacement.
KVRENGINE_EXPORT std::string ApplyReplacements(std::string_view text,
                                               const std::vector<TReplacement>& replacements);

// The readable Russian rendering of macro code: the command translations, then the
// module translations of modulesIniPath.
KVRENGINE_EXPORT std::string TranslateMacro(std::string_view code, const std::string& modulesIniPath);

}  // namespace tarvo
