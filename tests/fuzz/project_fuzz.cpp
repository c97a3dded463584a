// The project loader: the input is the "kvrcount" text, then the .kvr files 0, 1, ...
// separated by the line "--8<--". Loading never fails for the count file; a damaged
// .kvr file fails with FileError/FormatError and leaves only whole KVRs.

#include <string_view>

#include "core/errors.h"
#include "core/kvr_list.h"
#include "fuzz_support.h"

using namespace tarvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr std::string_view kSeparator = "\n--8<--\n";
  constexpr int kMaxFiles = 8;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  const std::string folder = fuzz::CleanScratchFolder("project");
  for (int part = -1; part < kMaxFiles; ++part) {
    const size_t cut = rest.find(kSeparator);
    const std::string name = part < 0 ? "kvrcount" : std::to_string(part) + ".kvr";
    fuzz::WriteScratchFile("project/" + name, rest.substr(0, cut));
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + kSeparator.size());
  }
  TKVRList list(folder);
  try {
    list.LoadProject();
  } catch (const FormatError&) {
  } catch (const FileError&) {
  }
  return 0;
}
