// A minimal module library: one function that pushes the sum of the y values of the
// KVR at the top as a one-point KVR. Built with tarvo_module() from exports.txt, like
// the shipped modules; the export check and the module host tests load it.
#include "core/module_abi.h"

namespace {

tarvo::TModuleResult SumOfY(tarvo::TKVRList& list) {
  if (list.Count() == 0) return tarvo::TModuleResult::TooFewKVRs;
  const tarvo::TKVR& top = list.Get(0);
  if (top.Count() == 0) return tarvo::TModuleResult::EmptyKVR;
  double sum = 0;
  for (int i = 0; i < top.Count(); ++i) sum += top.Point(i).y;
  // The pushed KVR belongs to the list (the host) at once; nothing of it is kept here.
  list.AddNew("SumOfY", top.Name);
  list.Get(0).AddXY(0, sum);
  return tarvo::TModuleResult::Success;
}

}  // namespace

KVR_MODULE_FUNCTION ExSumOfY(tarvo::TKVRList* list) { return tarvo::GuardModuleCall(list, SumOfY); }
