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
// with "_Hint"), deeper levels in the parent's section (hint section with "_Hint").
struct EntryPlace {
  std::string captionSection, captionKey, hintSection, hintKey;

  static EntryPlace For(const std::string& parentSection, const std::string& key) {
    if (parentSection == kInfo) return {kInfo, key, kInfo, key + kHintSuffix};
    return {parentSection, key, parentSection + kHintSuffix, key};
  }
};

class Translator {
 public:
  explicit Translator(TIniFile& ini) : ini_(ini) {}

  void Level(TModuleMenuItem& parent, const std::string& section) {
    for (TModuleMenuItem& item : parent.Items) {
      if (!item.Visible) continue;
      Item(item, section);
    }
  }

  bool AddedDefaults() const { return added_; }

 private:
  void Item(TModuleMenuItem& item, const std::string& section) {
    const std::string key = ItemKey(item.Caption);
    if (key.empty()) return;  // nothing to look up; the entry name stays
    const EntryPlace place = EntryPlace::For(section, key);
    const std::string value = ini_.ReadString(place.captionSection, place.captionKey, "");
    if (value == kHidden) {
      item.Visible = false;
      return;
    }
    if (value.empty()) {
      WriteDefaults(place, key);
      item.Caption = item.Hint = WithoutDllExtension(key);
    } else {
      item.Caption = WithoutDllExtension(value);
      item.Hint = WithoutDllExtension(ini_.ReadString(place.hintSection, place.hintKey, value));
    }
    if (item.Items.empty()) return;
    item.ImageIndex = kSubMenuImage;
    Level(item, key);
  }

  // A hint group written afresh ends with an empty line, which separates the groups in
  // the file; keys added to the group later go in before that line. The hint section
  // is the file's last section here, since a new section is appended at the end.
  void WriteDefaults(const EntryPlace& place, const std::string& key) {
    const bool newGroup = !ini_.SectionExists(place.hintSection);
    ini_.WriteString(place.captionSection, place.captionKey, key);
    ini_.WriteString(place.hintSection, place.hintKey, key);
    if (newGroup) ini_.AppendRawLine("");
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
  translator.Level(root, kInfo);
  return translator.AddedDefaults();
}

}  // namespace tarvo
