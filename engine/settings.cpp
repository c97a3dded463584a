/*
 * Reads and writes the program settings in an ini file, section "Main". Read fills a TSettings
 * from defaults and stored values, WriteBack stores three keys back, and WriteOptions stores what
 * the settings dialog entered.
 */
#include "engine/settings.h"

#include "core/ini_file.h"
#include "core/number_text.h"
#include "core/storage_settings.h"

namespace tarvo {

namespace {
constexpr const char* kMain = "Main";
}  // namespace

TSettings TSettings::Read(const std::string& iniPath) {
  TSettings s;
  TIniFile ini(iniPath);
  s.SmallestStep = ini.ReadFloat(kMain, "SmallestSTEP", s.SmallestStep);
  s.SmallestValue = ini.ReadFloat(kMain, "SmallestVALUE", s.SmallestValue);
  s.Hints = ini.ReadBool(kMain, "Hints", s.Hints);
  // Only the exact text "1" turns the debug log on; "true" or "2" leave it off.
  s.DebugLog = ini.ReadString(kMain, "Debug", "0") == "1";
  s.Storage = ReadStorageSettings(ini);
  return s;
}

void TSettings::WriteBack(const std::string& iniPath) const {
  TIniFile ini(iniPath);
  ini.WriteFloat(kMain, "SmallestSTEP", SmallestStep);
  ini.WriteFloat(kMain, "SmallestVALUE", SmallestValue);
  ini.WriteBool(kMain, "Hints", Hints);
  ini.UpdateFile();
}

void WriteOptions(const std::string& iniPath, const TOptionsInput& input) {
  // Both texts are converted before the file is opened, so a bad number throws before any key is
  // written.
  const double smallestValue = StrToFloat(input.SmallestValue);
  const double smallestStep = StrToFloat(input.SmallestStep);
  TIniFile ini(iniPath);
  ini.WriteFloat(kMain, "SmallestVALUE", smallestValue);
  ini.WriteFloat(kMain, "SmallestSTEP", smallestStep);
  ini.WriteBool(kMain, "Hints", input.Hints);
  WriteStorageSettings(ini, input.Storage);
  ini.UpdateFile();
}

}  // namespace tarvo
