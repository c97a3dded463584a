#include "engine/settings.h"

#include "core/ini_file.h"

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

}  // namespace tarvo
