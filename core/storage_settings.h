#pragma once

#include <string>

#include "core/kvrcore_global.h"

namespace tarvo {

class TIniFile;

// Connection settings of the storage: the "StorageDB" section of TarvoKVR.ini, read by
// the program and by stbak alike.
struct TStorageSettings {
  std::string Host = "localhost";
  std::string Login = "root";
  std::string Password;
  std::string Name = "KVRST";
  unsigned Port = 3306;  // 0: the client library's default
};

// Reads the "StorageDB" section; a missing key keeps the value of defaults. A port
// text that is not a number up to 65535 gives 0.
KVRCORE_EXPORT TStorageSettings ReadStorageSettings(const TIniFile& ini, TStorageSettings defaults = {});
// Sets the five "StorageDB" keys in ini (in memory; the caller updates the file).
KVRCORE_EXPORT void WriteStorageSettings(TIniFile& ini, const TStorageSettings& settings);

}  // namespace tarvo
