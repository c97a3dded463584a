// The text-layout import: any file is read without fault; points are finite.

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
  host.files.push_back(fuzz::WriteScratchFile("in.txt", data, size));
  exmod::ImportTxt(list);
  if (list.Count() > 1) std::abort();
  if (list.Count() == 1) {
    const TKVR& kvr = list.Get(0);
    for (int32_t i = 0; i < kvr.Count(); ++i)
      if (!std::isfinite(kvr.Point(i).x) || !std::isfinite(kvr.Point(i).y)) std::abort();
  }
  return 0;
}
