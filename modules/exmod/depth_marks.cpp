#include "modules/exmod/depth_marks.h"

#include <cmath>
#include <cstdlib>

#include "core/host_services.h"
#include "modules/exmod/attributes.h"
#include "modules/exmod/temp_kvr.h"

namespace tarvo::exmod {

namespace {

constexpr double kFarBelow = 1000000.0;

// The depth attribute of the parameter carrier, else of "InitKar"; nullptr without both.
const TKVRAttr* DepthAttr(const TKVRList& list, const TKVR& carrier, const char* name) {
  if (const TKVRAttr* a = FindAttr(&carrier, name)) return a;
  return FindAttr(list.FindByName("InitKar"), name);
}

// Index of the reference mark: the mark nearest to the last set depth D, the one at
// or above D (greater x) winning ties.
int32_t ReferenceMark(const TKVRValues& marks, double depth) {
  double below = depth, above = depth;
  int32_t iBelow = -1, iAbove = -1;
  const int32_t n = static_cast<int32_t>(marks.size());
  for (int32_t k = 0; k < n; ++k)
    if (marks[k].x <= depth) {
      below = marks[k].x;
      iBelow = k;
    }
  for (int32_t k = n - 1; k >= 0; --k)
    if (marks[k].x >= depth) {
      above = marks[k].x;
      iAbove = k;
    }
  int32_t i;
  if (below == above)
    i = iAbove;
  else if (std::fabs(depth - below) >= std::fabs(above - depth))
    i = iAbove;
  else
    i = iBelow;
  if (i == -1) {
    if (iAbove == -1) i = iBelow;
    else if (iBelow == -1) i = iAbove;
  }
  return i == -1 ? 0 : i;
}

// Corrects every mark to whole tens, starting at the reference mark and walking
// outwards; each correction shifts the marks further out by the same amount. The
// shifts are accumulated, so the walk is linear in the number of marks.
void CorrectMarks(TKVRValues& marks, int32_t ref) {
  const int32_t n = static_cast<int32_t>(marks.size());
  if (n == 0) return;
  marks[ref].y = RoundToTens(marks[ref].x);
  const double delta = marks[ref].x - marks[ref].y;
  marks[ref].x -= delta;
  double shift = delta;
  for (int32_t j = ref - 1; j >= 0; --j) {
    double x = marks[j].x - shift;
    marks[j].y = RoundToTens(x);
    double d = x - marks[j].y;
    marks[j].x = x - d;
    shift += d;
  }
  shift = delta;
  for (int32_t j = ref + 1; j < n; ++j) {
    double x = marks[j].x - shift;
    marks[j].y = RoundToTens(x);
    double d = x - marks[j].y;
    marks[j].x = x - d;
    shift += d;
  }
}

}  // namespace

bool IsMarkDistance(double d) {
  return (d >= 9.5 && d <= 10.5) || (d >= 19 && d <= 21) || (d > 28.5 && d < 31.5);
}

double RoundToTens(double x) {
  double q = x / 10.0;
  double f = std::floor(q);
  double frac = q - f;
  if (frac > 0.5 || (frac == 0.5 && std::fmod(f, 2.0) != 0.0)) f += 1.0;
  return f * 10.0;
}

int32_t ComputeDepthMarks(TKVRList& list) {
  const TKVR& params = list.Get(0);
  TKVR* sensor = list.FindByName(params.XName);
  if (sensor == nullptr) {
    if (list.Application) list.Application->ShowMessage("Отстутствует KVR с данными датчика меток");
    return 0;
  }
  if (sensor->Count() < 2) return 0;
  double depth = sensor->Point(0).x >= sensor->Point(sensor->Count() - 1).x ? kFarBelow : -kFarBelow;
  sensor->SortByX();

  TKVR* receiver = list.FindByName(params.YName);
  if (receiver == nullptr) return 0;
  receiver->ClearValues();

  double tom = 0, cpm = 0;
  if (const TKVR* carrier = list.FindByName(params.XDim)) {
    if (const TKVRAttr* a = DepthAttr(list, *carrier, "TOM")) tom = AttrNumber(*a);
    if (const TKVRAttr* a = DepthAttr(list, *carrier, "CPM")) cpm = AttrNumber(*a);
    if (const TKVRAttr* a = FindAttr(carrier, "CPMChannel")) cpm += AttrNumber(*a);
    if (const TKVRAttr* a = DepthAttr(list, *carrier, "LastSetDeep")) depth = AttrNumber(*a);
  }

  // Edge scan over the shifted sensor record: a change of signal is a mark when it is
  // the first change or lies a plausible mark distance after the previous change
  // (accepted or not). Every mark is kept, however many there are.
  const TKVRPoint* pts = sensor->Points();
  const int32_t count = sensor->Count();  // 0 when the receiver is the sensor itself
  TKVRValues marks;
  if (count > 0) {
    TKVRPoint prev{pts[0].x + tom - cpm, pts[0].y};
    bool first = true;
    for (int32_t k = 0; k < count; ++k) {
      if (pts[k].y == prev.y) continue;
      TKVRPoint q{pts[k].x + tom - cpm, pts[k].y};
      double d = q.x - prev.x;
      prev = q;
      if (first || IsMarkDistance(std::fabs(d))) {
        first = false;
        marks.push_back(q);
      }
    }
  }
  const TKVRValues recorded = marks;

  const int32_t ref = ReferenceMark(marks, depth);
  receiver->Attrs.Add("MarkEtalon", atInteger, "", TVariant::Int32(ref));

  CorrectMarks(marks, ref);
  for (size_t j = 0; j < marks.size(); ++j) marks[j].x = recorded[j].x - tom + cpm;
  receiver->SetValues(marks);
  return 0;
}

DepthMarks CollectDepthMarks(TKVRList& list) {
  TempKVR temp(list);
  temp.SetDepthMarkHeader();
  ComputeDepthMarks(list);
  DepthMarks result;
  temp.Kvr().GetValues(result.marks);
  if (const TKVRAttr* a = FindAttr(&temp.Kvr(), "MarkEtalon")) result.reference = static_cast<int32_t>(a->Value.IntValue());
  return result;
}

}  // namespace tarvo::exmod
