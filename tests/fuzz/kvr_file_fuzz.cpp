// The .kvr reader: any bytes either load or fail with FileError/FormatError, and a
// failed load leaves the KVR as it was. What loads saves and loads back the same.

#include <cstdlib>

#include "core/errors.h"
#include "core/kvr.h"
#include "fuzz_support.h"

using namespace tarvo;

namespace {

std::string SavedBytes(const TKVR& kvr, const std::string& path) {
  kvr.SaveToFile(path);
  FILE* f = std::fopen(path.c_str(), "rb");
  std::string bytes;
  char buf[65536];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
  std::fclose(f);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input = fuzz::WriteScratchFile("in.kvr", data, size);
  const std::string saved = fuzz::ScratchFolder() + "/saved.kvr";
  TKVR kvr("before", 1, "", "");
  kvr.AddXY(1, 2);
  const std::string before = SavedBytes(kvr, saved);
  try {
    kvr.LoadFromFile(input);
  } catch (const FormatError&) {
    if (SavedBytes(kvr, saved) != before) std::abort();  // a failed load changed the KVR
    return 0;
  }
  // Attribute kinds a file can hold but not write (none today) would throw here.
  const std::string once = SavedBytes(kvr, saved);
  TKVR back("", 2, "", "");
  back.LoadFromFile(saved);
  if (SavedBytes(back, saved) != once) std::abort();  // save and load are not inverse
  return 0;
}
