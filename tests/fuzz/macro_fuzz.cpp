// The macro reader: file bytes to lines, each line to a command and its arguments,
// and the description before the marker.

#include "core/text_codec.h"
#include "engine/macro_parser.h"
#include "fuzz_support.h"

using namespace tarvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteScratchFile("m.mrs", data, size);
  for (const std::string& line : ReadTextLines(path)) {
    if (IsMacroMarker(line)) continue;
    const TParsedCommand cmd = ParseCommandLine(line);
    (void)CommandLineText(cmd.Name, cmd.Args);
  }
  (void)ReadMacroDescription(path);
  return 0;
}
