// The ini reader: every section and key of any file reads, and an update writes a
// file that reads back with the value written.

#include <cstdlib>

#include "core/ini_file.h"
#include "fuzz_support.h"

using namespace tarvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteScratchFile("a.ini", data, size);
  TIniFile ini(path);
  for (const std::string& section : ini.ReadSections())
    for (const std::string& key : ini.ReadSection(section)) {
      (void)ini.ReadString(section, key, "");
      (void)ini.ReadInteger(section, key, 0);
      (void)ini.ReadFloat(section, key, 0);
    }
  ini.WriteString("Main", "FuzzKey", "value");
  ini.UpdateFile();
  TIniFile back(path);
  if (back.ReadString("Main", "FuzzKey", "") != "value") std::abort();  // the update was lost
  return 0;
}
