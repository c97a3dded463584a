#include "modules/exmod/title_export.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "modules/exmod/app_files.h"
#include "modules/exmod/attributes.h"
#include "modules/exmod/depth_marks.h"
#include "modules/exmod/numbers_dates.h"
#include "modules/exmod/text_files.h"

namespace tarvo::exmod {

namespace {

double MeanY(const TKVR& kvr) {
  if (kvr.Count() == 0) return 0;
  double sum = 0;
  for (int32_t i = 0; i < kvr.Count(); ++i) sum += kvr.Point(i).y;
  return sum / kvr.Count();
}

// Mean logging speed over the anomalous zones: for every point of the signal record
// above the threshold (in order) and every speed point at exactly the same position
// (in order), the speed counts once. Only as many pairs as a KVR holds are counted.
// 0 without any pair.
double AnomalousSpeed(const TKVR& signal, const TKVR& speed, double threshold) {
  std::vector<int32_t> byX;
  byX.reserve(static_cast<size_t>(speed.Count()));
  for (int32_t j = 0; j < speed.Count(); ++j)
    if (!std::isnan(speed.Point(j).x)) byX.push_back(j);
  std::stable_sort(byX.begin(), byX.end(),
                   [&](int32_t a, int32_t b) { return speed.Point(a).x < speed.Point(b).x; });

  double sum = 0;
  int64_t pairs = 0;
  for (int32_t i = 0; i < signal.Count() && pairs < kMaxKVRPoints; ++i) {
    const TKVRPoint& s = signal.Point(i);
    if (!(s.y > threshold)) continue;
    auto lo = std::lower_bound(byX.begin(), byX.end(), s.x,
                               [&](int32_t j, double x) { return speed.Point(j).x < x; });
    for (auto it = lo; it != byX.end() && speed.Point(*it).x == s.x && pairs < kMaxKVRPoints; ++it) {
      sum += speed.Point(*it).y;
      ++pairs;
    }
  }
  return pairs ? sum / static_cast<double>(pairs) : 0;
}

}  // namespace

int32_t ExportTitle(TKVRList& list) {
  // Everything required is checked first, so a failed call leaves the report and the
  // working list as they were.
  const std::string output = ReportPath(list);
  const TKVRAttr& logging = RequireAttr(RequireKVR(list, "RC1"), "Каротаж");
  const TKVR& initKar = RequireKVR(list, "InitKar");
  const TKVRAttr& probe = RequireAttr(initKar, "Скважинный прибор");
  const TKVR& init = RequireKVR(list, "Init");
  const TKVR& speed = RequireKVR(list, "SPEED");
  const TKVR& signal = RequireKVR(list, "RC3");
  const TKVRAttr* zond = FindAttr(&init, "KSZond");
  const bool zondLine = zond && AttrNumber(*zond) > 1;
  const TKVRAttr* porog = FindAttr(&initKar, "PGPorog");
  const double threshold = porog ? AttrNumber(*porog) : 0;

  std::vector<std::string> lines;
  lines.emplace_back();
  lines.push_back(AttrText(logging));
  lines.push_back("Скважинный прибор: " + AttrText(probe));
  if (zondLine) lines.push_back("Коэфициент КС зонда : " + AttrText(*zond));
  if (const TKVRAttr* a = FindAttr(&initKar, "CPM")) lines.push_back("ЦПМ станции: " + AttrText(*a));
  if (const TKVRAttr* a = FindAttr(&initKar, "TOM")) lines.push_back("TOM: " + AttrText(*a));
  lines.push_back("Средняя скорость каротажа: " + Fixed2(MeanY(speed)) + " М./Час");
  lines.push_back("Средняя скорость каротажа в аномальных зонах: " +
                  Fixed2(AnomalousSpeed(signal, speed, threshold)) + " М./Час");

  const TKVRValues marks = CollectDepthMarks(list).marks;
  lines.push_back("Количество отбитых меток: " + std::to_string(marks.size()));
  lines.push_back("Отбитые метки : Расстояние между метками :Откорректированные метки");
  for (size_t i = 0; i < marks.size(); ++i) {
    const std::string distance = i == 0 ? "       :" : Fixed2(marks[i].x - marks[i - 1].x) + "М :";
    lines.push_back(Fixed2(marks[i].x) + "М : " + distance + Fixed2(marks[i].y) + "М.");
  }
  WriteReport(output, ReadReportLines(AppFile(list, "zaglk.txt")), lines);
  return 0;
}

}  // namespace tarvo::exmod
