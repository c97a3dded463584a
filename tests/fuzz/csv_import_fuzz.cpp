// The CSV import: any file either pushes one KVR of finite points or pushes nothing.

#include <cmath>
#include <cstdlib>

#include "fuzz_support.h"
#include "modules/exmod/csv_exchange.h"
#include "support/fake_host.h"

using namespace tarvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static testing::FakeHost host(fuzz::ScratchFolder() + "/TarvoKVR");
  static TKVRList list(fuzz::ScratchFolder() + "/Projects/");
  list.Application = &host;
  list.Clear();
  host.shown.clear();
  host.files.push_back(fuzz::WriteScratchFile("in.csv", data, size));
  const int32_t result = exmod::ImportCSV(list);
  if (result == 0) {
    if (list.Count() != 1) std::abort();
    const TKVR& kvr = list.Get(0);
    for (int32_t i = 0; i < kvr.Count(); ++i)
      if (!std::isfinite(kvr.Point(i).x) || !std::isfinite(kvr.Point(i).y)) std::abort();
  } else if (list.Count() != 0) {
    std::abort();  // a refused file pushed something
  }
  return 0;
}
