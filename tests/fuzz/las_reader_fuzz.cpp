// libFuzzer target of the LAS reader: any bytes either read or raise TLASError; nothing
// else may escape, crash or grow memory past what the input holds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "modules/las/las_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    tarvo::las::ReadLAS(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const tarvo::las::TLASError&) {
  }
  return 0;
}
