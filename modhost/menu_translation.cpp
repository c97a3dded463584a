#include "modhost/menu_translation.h"

#include "core/ini_file.h"

namespace tarvo {

namespace {

const std::string kInfo = "Info";
const std::string kHintSuffix = "_Hint";
const std::string kHidden = "Null";

// The item's key: its caption without the first "&", trimmed.
std::string ItemKey(const std::string& caption) {
  std::string key = caption;
  if (const size_t amp = key.find('&'); amp != std::string::npos) key.erase(amp, 1);
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  size_t begin = 0, end = key.size();
  while (begin < end && blank(key[begin])) ++begin;
  while (end > begin && blank(key[end - 1])) --end;
  return key.substr(begin, end - begin);
}

// A translated file name keeps no extension: "pairops.dll" shows as "pairops".
std::string WithoutDllExtension(std::string text) {
  if (text.find(".dll") == std::string::npos) return text;
  return text.substr(0, text.rfind('.'));
}

// Where the caption and the hint of an item live: the top level in "Info" (hint key
// with "_Hint"), deeper levels in the section named by the parent's key (hint section
// with "_Hint"). A nested folder that happens to be named "Info" still follows the
// nested rule.
struct EntryPlace {
  std::string captionSection, captionKey, hintSection, hintKey;

  static EntryPlace For(bool topLevel, const std::string& section, const std::string& key) {
    if (topLevel) return {kInfo, key, kInfo, key + kHintSuffix};
    return {section, key, section + kHintSuffix, key};
  }
};

class Translator {
 public:
  explicit Translator(TIniFile& ini) : ini_(ini) {}

  // Translates the children of parent; section names the level (ignored at the top).
  void Level(TModuleMenuItem& parent, bool topLevel, const std::string& section) {
    for (size_t i = 0; i < parent.Items.size(); ++i) {
      TModuleMenuItem& item = parent.Items[i];
      if (!item.Visible) continue;
      Item(item, EntryPlace::For(topLevel, section, ItemKey(item.Caption)),
           i + 1 == parent.Items.size());
    }
  }

  bool AddedDefaults() const { return added_; }

 private:
  void Item(TModuleMenuItem& item, const EntryPlace& place, bool lastChild) {
    const std::string& key = place.captionKey;
    if (key.empty()) return;  // nothing to look up; the entry name stays
    const std::string value = ini_.ReadString(place.captionSection, key, "");
    if (value == kHidden) {
      item.Visible = false;
      return;
    }
    if (value.empty()) {
      WriteDefaults(place, lastChild);
      item.Caption = item.Hint = WithoutDllExtension(key);
    } else {
      item.Caption = WithoutDllExtension(value);
      item.Hint = WithoutDllExtension(ini_.ReadString(place.hintSection, place.hintKey, value));
    }
    if (item.Items.empty()) return;
    item.ImageIndex = kSubMenuImage;
    Level(item, false, key);
  }

  // Caption and hint entries both get the key. The last child of a level ends its hint
  // with a line break, which leaves an empty line after the group in the file.
  void WriteDefaults(const EntryPlace& place, bool lastChild) {
    ini_.WriteString(place.captionSection, place.captionKey, place.captionKey);
    ini_.WriteString(place.hintSection, place.hintKey, place.captionKey);
    if (lastChild) ini_.InsertEmptyLineAfter(place.hintSection, place.hintKey);
    added_ = true;
  }

  TIniFile& ini_;
  bool added_ = false;
};

}  // namespace

bool TranslateModuleMenu(TModuleMenuItem& root, TIniFile& ini) {
  root.Caption = ini.ReadString(kInfo, "Modules", "");
  root.Hint = ini.ReadString(kInfo, "Modules" + kHintSuffix, root.Caption);
  Translator translator(ini);
  translator.Level(root, true, kInfo);
  return translator.AddedDefaults();
}

}  // namespace tarvo
