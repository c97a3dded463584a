/*
 * Renders macro code as readable Russian by plain text replacement. CommandTranslations is a fixed
 * table of command texts and phrases, and ModuleTranslations reads more pairs from a module INI
 * file. ApplyReplacements applies a list of pairs in order, each pair working on the result of the
 * one before. TranslateMacro runs the command table first and the module pairs after it, so module
 * keys are matched against text that is already translated.
 */
#include "engine/macro_translation.h"

#include <filesystem>

#include "core/ini_file.h"
#include "core/text_codec.h"

namespace tarvo {

const std::vector<TReplacement>& CommandTranslations() {
  // The table is built once, on the first call, and shared by every caller. Order matters because
  // each pair sees the output of the earlier ones. For example, "IMoveToFirst" precedes "IMove" so
  // that the "IMove" entry does not partly replace "IMoveToFirst(1)".
  static const std::vector<TReplacement> table = {
      {"ICreateKVR", "Создать KVR "},
      {"IDeleteKVR()", "Удалить маркированные KVR"},
      {"ISelectKVR", "Маркировать KVR "},
      {"IDeselectKVR", "Снять маркировку c KVR "},  // the "c" is Latin
      {"ISelectAllKVR()", "Маркировать все KVR"},
      {"IDeselectAllKVR()", "Снять маркировку со всех KVR"},
      {"IInvertSelection()", "Инвертировать маркировку"},
      {"ISaveToFile", "Сохранить в файл "},
      {"ILoadFromFile", "Загрузить из файла "},
      {"IMoveToFirst", "Переместить в начало KVR "},
      {"IMoveToLast", "Переместить в конец "},
      {"IMove", "Переместить KVR "},
      {"IInsertConst", "Вставить константу "},
      {"IClone", "Клонировать KVR "},
      {"IRunExtFunction", "Выполнить макрофункцию "},
      {"IRunMacro", "Выполнить макрос "},
      {"INameKVR", "Задать имя KVR "},
      {"ICommentKVR", "Задать комментарий KVR "},
      {"IRefreshKVRForm", "Обновить форму KVR "},
      {"IRefreshAllKVRForm()", "Обновить все формы KVR"},
      {"IDeleteCurrentKVR", "Удалить выделенное KVR "},
      {"IInsertUserConst()", "Вставить пользовательскую константу"},
      {"IInsertMessage", "Вставить сообщение "},
      {"IRunGX()", "Вызвать модуль визуализации"},
      {"IRunIfTrue", "Выполнить если \"ПРАВДА\" "},
      {"INameXKVR", "Задать наименование X "},
      {"IDimXKVR", "Задать единицы измерения X "},
      {"ICommentXKVR", "Задать комментарий X "},
      {"INameYKVR", "Задать наименование Y "},
      {"IDimYKVR", "Задать единицы измерения Y "},
      {"ICommentYKVR", "Задать комментарий Y "},
      {"IInsertValue", "Вставить переменную "},
      {"IDeleteSTKVR", "Удалить KVR из хранилища"},
      {"IDeleteSTGroup", "Удалить группу из хранилища "},
      {"ILoadSTKVR", "Загрузить KVR из хранилища "},
      {"ISaveSTKVRToDir", "Сохранить в хранилище KVR, в папку под именем KVR "},
      {"ISaveSTKVR", "Сохранить маркированные KVR в хранилище "},
      {"IMakeSTGroup", "Создать группу в хранилище "},
  };
  return table;
}

std::vector<TReplacement> ModuleTranslations(const std::string& modulesIniPath) {
  std::vector<TReplacement> out;
  std::error_code ec;
  // A missing path, a folder or a stat error gives an empty list without throwing.
  if (!std::filesystem::is_regular_file(modulesIniPath, ec)) return out;
  const TIniFile ini(modulesIniPath);
  std::string previousSection;
  std::string previousKey;
  for (const std::string& section : ini.ReadSections()) {
    // previousSection is updated for every section, used or not. In sections "Tools",
    // "Tools_Hint", only "Tools_Hint" is read, and "Tools" is read only if it is named "Info".
    const bool used = section == "Info" || section == previousSection + "_Hint";
    previousSection = section;
    if (!used) continue;
    for (const std::string& key : ini.ReadSection(section)) {
      // previousKey carries across sections and changes only when a key is kept. A key "X_Hint"
      // that directly follows a kept "X" is skipped.
      if (!previousKey.empty() && key == previousKey + "_Hint") continue;
      out.push_back({key, ini.ReadString(section, key, "")});
      previousKey = key;
    }
  }
  return out;
}

std::string ApplyReplacements(std::string_view text, const std::vector<TReplacement>& replacements) {
  // The text and its lower-case copy are kept side by side (case mapping keeps every
  // byte offset), so each replacement is one scan of the current text.
  std::string current(text);
  std::string lower = ToLowerText(current);
  std::string next, nextLower;
  for (const TReplacement& r : replacements) {
    // An empty pattern would match at every offset without ever advancing, so it is skipped.
    if (r.Text.empty()) continue;
    const std::string pattern = ToLowerText(r.Text);
    size_t found = lower.find(pattern);
    // A pair that does not occur leaves the text as it is, with no copy.
    if (found == std::string::npos) continue;
    const std::string byLower = ToLowerText(r.By);
    next.clear();
    nextLower.clear();
    size_t from = 0;
    // The search resumes after the matched text, in the old lower copy, so the same pair never
    // rescans its own output: replacing "a" by "aa" in "aa" gives "aaaa".
    for (; found != std::string::npos; found = lower.find(pattern, from)) {
      next.append(current, from, found - from).append(r.By);
      // The lower copy receives the lowered replacement, so its offsets keep matching current for
      // the later pairs.
      nextLower.append(lower, from, found - from).append(byLower);
      from = found + pattern.size();
    }
    next.append(current, from, std::string::npos);
    nextLower.append(lower, from, std::string::npos);
    // Swapping lets the old buffers serve as next and nextLower for the following pair.
    current.swap(next);
    lower.swap(nextLower);
  }
  return current;
}

std::string TranslateMacro(std::string_view code, const std::string& modulesIniPath) {
  return ApplyReplacements(ApplyReplacements(code, CommandTranslations()),
                           ModuleTranslations(modulesIniPath));
}

}  // namespace tarvo
