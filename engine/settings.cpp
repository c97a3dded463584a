#include "engine/settings.h"

#include "core/ini_file.h"
#include "core/number_format.h"

namespace tarvo {

namespace {
constexpr const char* kMain = "Main";
constexpr const char* kStorage = "StorageDB";
}  // namespace

TSettings TSettings::Read(const std::string& iniPath) {
  TSettings s;
  TIniFile ini(iniPath);
  s.SmallestStep = ini.ReadFloat(kMain, "SmallestSTEP", s.SmallestStep);
  s.SmallestValue = ini.ReadFloat(kMain, "SmallestVALUE", s.SmallestValue);
  s.Hints = ini.ReadBool(kMain, "Hints", s.Hints);
  s.DebugLog = ini.ReadString(kMain, "Debug", "0") == "1";
  StorageSettings& db = s.Storage;
  db.Host = ini.ReadString(kStorage, "Host", db.Host);
  db.Login = ini.ReadString(kStorage, "Login", db.Login);
  db.Password = ini.ReadString(kStorage, "Password", db.Password);
  db.Name = ini.ReadString(kStorage, "Name", db.Name);
  db.Port = ini.ReadString(kStorage, "Port", db.Port);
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
  const double smallestValue = StrToFloat(input.SmallestValue);
  const double smallestStep = StrToFloat(input.SmallestStep);
  TIniFile ini(iniPath);
  ini.WriteFloat(kMain, "SmallestVALUE", smallestValue);
  ini.WriteFloat(kMain, "SmallestSTEP", smallestStep);
  ini.WriteBool(kMain, "Hints", input.Hints);
  const StorageSettings& db = input.Storage;
  ini.WriteString(kStorage, "Host", db.Host);
  ini.WriteString(kStorage, "Login", db.Login);
  ini.WriteString(kStorage, "Password", db.Password);
  ini.WriteString(kStorage, "Name", db.Name);
  ini.WriteString(kStorage, "Port", db.Port);
  ini.UpdateFile();
}

}  // namespace tarvo
