// The text-layout import: any file is read without fault; points are finite.

#include <cstdlib>

#include "fuzz_support.h"
#include "modules/exmod/csv_exchange.h"

using namespace tarvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TKVRList& list = fuzz::ListImporting("in.txt", data, size);
  exmod::ImportTxt(list);
  if (list.Count() > 1) std::abort();
  if (list.Count() == 1) fuzz::AbortUnlessFinite(list.Get(0));
  return 0;
}
