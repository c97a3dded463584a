#pragma once

#include <string>

#include "engine/kvrengine_global.h"
#include "engine/storage_link.h"

namespace tarvo {

// The settings file TarvoKVR.ini: read once at start, three keys written back at exit.
struct KVRENGINE_EXPORT TSettings {
  double SmallestStep = 1E-8;
  double SmallestValue = 1E-13;
  bool Hints = true;
  bool DebugLog = false;  // "Debug" is exactly "1"; never written by the program
  TStorageSettings Storage;

  // Missing or unreadable values keep their defaults.
  static TSettings Read(const std::string& iniPath);
  // Writes "SmallestSTEP", "SmallestVALUE" and "Hints" and flushes the file; other
  // keys and lines stay as they are. Throws FileError.
  void WriteBack(const std::string& iniPath) const;
};

}  // namespace tarvo
