// The CSV import: any file either pushes one KVR of finite points or pushes nothing.

#include <cstdlib>

#include "fuzz_support.h"
#include "modules/exmod/csv_exchange.h"

using namespace tarvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TKVRList& list = fuzz::ListImporting("in.csv", data, size);
  const int32_t result = exmod::ImportCSV(list);
  if (result == 0) {
    if (list.Count() != 1) std::abort();
    fuzz::AbortUnlessFinite(list.Get(0));
  } else if (list.Count() != 0) {
    std::abort();  // a refused file pushed something
  }
  return 0;
}
