/*
 * Copies the five keys of the "StorageDB" ini section into TStorageSettings and back. Reading
 * starts from the given defaults, so a missing key keeps its default. The port goes out as decimal
 * text and comes back through PortNumber.
 */
#include "core/storage_settings.h"

#include <charconv>

#include "core/ini_file.h"

namespace tarvo {

namespace {

constexpr const char* kSection = "StorageDB";

// from_chars stops at the first non-digit, so "80x" gives 80. Empty text, "-1" or "70000" give 0.
unsigned PortNumber(const std::string& text) {
  unsigned port = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), port);
  return r.ec == std::errc() && port <= 65535 ? port : 0;
}

}  // namespace

TStorageSettings ReadStorageSettings(const TIniFile& ini, TStorageSettings defaults) {
  TStorageSettings s = std::move(defaults);
  s.Host = ini.ReadString(kSection, "Host", s.Host);
  s.Login = ini.ReadString(kSection, "Login", s.Login);
  s.Password = ini.ReadString(kSection, "Password", s.Password);
  s.Name = ini.ReadString(kSection, "Name", s.Name);
  s.Port = PortNumber(ini.ReadString(kSection, "Port", std::to_string(s.Port)));
  return s;
}

void WriteStorageSettings(TIniFile& ini, const TStorageSettings& settings) {
  ini.WriteString(kSection, "Host", settings.Host);
  ini.WriteString(kSection, "Login", settings.Login);
  ini.WriteString(kSection, "Password", settings.Password);
  ini.WriteString(kSection, "Name", settings.Name);
  ini.WriteString(kSection, "Port", std::to_string(settings.Port));
}

}  // namespace tarvo
