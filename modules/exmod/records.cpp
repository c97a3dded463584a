#include "modules/exmod/records.h"

#include <string>
#include <vector>

#include "core/date_time.h"
#include "core/file_io.h"
#include "modules/exmod/app_files.h"
#include "modules/exmod/attributes.h"
#include "modules/exmod/numbers_dates.h"
#include "modules/exmod/text_files.h"

namespace tarvo::exmod {

namespace {

enum class TableStyle { Padded, Compact };

// "Измеренное : Физическое" and one line per point of the data KVR.
void AppendPointTable(const TKVR& kvr, TableStyle style, std::vector<std::string>& lines) {
  lines.push_back("Измеренное : Физическое");
  for (int32_t i = 0; i < kvr.Count(); ++i) {
    const TKVRPoint& p = kvr.Point(i);
    lines.push_back(style == TableStyle::Padded ? Fixed2In8(p.x) + ":" + Fixed2In8(p.y)
                                                : Fixed2(p.x) + ":" + Fixed2(p.y));
  }
}

// The data KVR named by KVR 0's comment, when it has "DateGrad": its date text and
// the date read from it (throws ConvertError when the text is not a date).
struct DatedData {
  const TKVR* kvr = nullptr;
  std::string dateText;
  double date = 0;
};

DatedData FindDatedData(const TKVRList& list) {
  DatedData d;
  const TKVR* kvr = list.FindByName(list.Get(0).Comment);
  const TKVRAttr* attr = FindAttr(kvr, "DateGrad");
  if (attr == nullptr) return d;
  d.kvr = kvr;
  d.dateText = attr->Comment;
  d.date = StrToDateTime(d.dateText);
  return d;
}

}  // namespace

namespace {

// Grad and Calibr: when the report exists, append a heading made from the dated data's
// date and its point table; the report is written back (created empty when missing).
template <typename Heading>
int32_t AppendDatedRecord(TKVRList& list, Heading heading, TableStyle style) {
  const std::string report = ReportPath(list);
  std::vector<std::string> added;
  if (FileExists(report)) {
    DatedData data = FindDatedData(list);
    if (data.kvr) {
      added.push_back(heading(data));
      AppendPointTable(*data.kvr, style, added);
    }
  }
  AppendToReport(report, added);
  return 0;
}

}  // namespace

int32_t Grad(TKVRList& list) {
  return AppendDatedRecord(
      list,
      [](const DatedData& d) {
        return (IsGraduationOutdated(d.date, Now()) ? "Устаревшая градуировка от: "
                                                    : "Градуировка от: ") + d.dateText;
      },
      TableStyle::Padded);
}

int32_t Calibr(TKVRList& list) {
  return AppendDatedRecord(
      list, [](const DatedData& d) { return "Калибровка от: " + d.dateText; },
      TableStyle::Compact);
}

int32_t Etalon(TKVRList& list) {
  const std::string report = ReportPath(list);
  const TKVR& data = RequireKVR(list, list.Get(0).Comment);
  const TKVR& etalons = RequireKVR(list, "Etalons");
  const TKVR* proc = etalons.Count() > 0 ? &RequireKVR(list, "Proc") : nullptr;

  std::vector<std::string> lines;
  lines.push_back("Измерения эталона: ");
  if (const TKVRAttr* truth = FindAttr(&data, "Etalon"))
    lines.push_back("Истинное значение эталона: " + AttrText(*truth));
  lines.push_back("Дата : Значение : Погрешность ");
  if (proc && proc->Count() == etalons.Count())
    for (int32_t i = 0; i < etalons.Count(); ++i)
      lines.push_back(DateTimeToStr(etalons.Point(i).x) + " : " + Fixed2(etalons.Point(i).y) + " : " +
                      Fixed2(proc->Point(i).y));
  AppendToReport(report, lines);
  return 0;
}

}  // namespace tarvo::exmod
