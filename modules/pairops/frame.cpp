/*
 * Provides shared helpers for the pair operations. Stored turns a non-finite rounded result into
 * an ArithmeticFault. PointsAt views an operand in place, and AscendingX checks the X order needed
 * for binary search. RunPair and RunPairPushFirst push the result before or after computing.
 */
#include "modules/pairops/frame.h"

#include <cmath>

namespace tarvo::pairops {

void Fault(const char* what) { throw ArithmeticFault(what); }

double Stored(long double v) {
  const double d = static_cast<double>(v);
  // A NaN is reported as an invalid operation and an infinity as an overflow. 1e308L * 10, for
  // example, rounds to infinity.
  if (!std::isfinite(d)) Fault(std::isnan(d) ? "invalid floating-point operation" : "floating-point overflow");
  return d;
}

PointSpan PointsAt(const TKVRList& list, int index) {
  const TKVR& kvr = list.Get(index);
  return {kvr.Points(), static_cast<size_t>(kvr.Count())};
}

bool AscendingX(PointSpan points) {
  for (size_t i = 0; i < points.size(); ++i) {
    if (std::isnan(points[i].x)) return false;
    if (i > 0 && !(points[i - 1].x <= points[i].x)) return false;
  }
  return true;
}

TKVR& PushResult(TKVRList& list, const char* exportName) {
  list.AddNew("KVR", exportName);
  // The new KVR takes index 0, shifting the operands down by one.
  return list.Get(0);
}

int32_t RunPair(TKVRList& list, const char* exportName, PairFunction compute) {
  if (list.Count() < 2) return 1;
  // Both operands are read at indexes 1 and 0 before anything is pushed.
  const TKVRValues result = compute(PointsAt(list, 1), PointsAt(list, 0));
  PushResult(list, exportName).SetValues(result);
  return 0;
}

int32_t RunPairPushFirst(TKVRList& list, const char* exportName, PairFunction compute) {
  if (list.Count() < 2) return 1;
  const PointSpan kvr1 = PointsAt(list, 1);
  const PointSpan kvr0 = PointsAt(list, 0);
  // After the push the operands sit at indexes 2 and 1. The spans were taken beforehand, so they
  // still refer to the same two KVRs.
  TKVR& result = PushResult(list, exportName);
  result.SetValues(compute(kvr1, kvr0));
  return 0;
}

}  // namespace tarvo::pairops
