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

// What the settings dialog writes on OK.
struct TOptionsInput {
  std::string SmallestValue;  // texts of the two number edits
  std::string SmallestStep;
  bool Hints = true;
  TStorageSettings Storage;
};

// Writes the settings dialog's values to iniPath ("SmallestVALUE", "SmallestSTEP",
// "Hints", then the five "StorageDB" keys) and flushes the file. Both numbers are read
// first: when one does not convert, nothing is written and ConvertError names it.
// Throws FileError when the file cannot be written.
KVRENGINE_EXPORT void WriteOptions(const std::string& iniPath, const TOptionsInput& input);

}  // namespace tarvo
