#include "modules/exmod/titles.h"

#include <cmath>
#include <string>

#include "core/date_time.h"
#include "core/number_text.h"
#include "modules/exmod/attributes.h"
#include "modules/exmod/depth_marks.h"
#include "modules/exmod/numbers_dates.h"
#include "modules/exmod/print_channel.h"
#include "modules/exmod/temp_kvr.h"

namespace tarvo::exmod {

namespace {

constexpr int kMarksPerLine = 12;
constexpr double kDefaultAnomalyThreshold = 20;
constexpr double kLowestGraduationValue = -100000;

// Builds lines piece by piece, the way the sheet is laid out: numbers are put one
// after the other and a line ends where the layout says.
class Flow {
 public:
  explicit Flow(Printout& out) : out_(out) {}
  void Put(const std::string& bytes) { current_ += bytes; }
  void End() {
    out_.Line(std::move(current_));
    current_.clear();
  }
  // Whatever was put after the last line end goes out without one.
  void Leave() { out_.Unfinished(std::move(current_)); }

 private:
  Printout& out_;
  std::string current_;
};

std::string DoubleSize() { return std::string(kEscDoubleWidthOn) + std::string(kEscDoubleHeightOn); }
std::string NormalSize() { return std::string(kEscDoubleWidthOff) + std::string(kEscDoubleHeightOff); }

std::string RequiredText(const TKVR& kvr, const char* name) { return AttrText(RequireAttr(kvr, name)); }

// The value of an optional numeric attribute when it is present and greater than 0.
bool PositiveAttr(const TKVR* kvr, const char* name, double& value) {
  const TKVRAttr* attr = FindAttr(kvr, name);
  if (attr == nullptr) return false;
  value = AttrNumber(*attr);
  return value > 0;
}

// Two empty lines, the template, the title, the well, probe, operator and date lines.
void AppendHead(Printout& out, const TKVRList& list, const std::string& title, const std::string& date) {
  const TKVR& rc1 = RequireKVR(list, "RC1");
  out.Empty(2);
  out.Template(list);
  out.Line(DoubleSize());
  out.Oem(title);
  out.Empty();
  out.Oem("Скважина №:" + RequiredText(rc1, "Скважина"));
  out.Empty();
  out.Oem("Скважинный прибор:" + RequiredText(rc1, "Скважинный прибор"));
  out.Empty();
  out.Oem("ФИО Оператора:" + RequiredText(rc1, "Фамилия"));
  out.Empty();
  out.Oem("Дата каротажа:" + date);
  out.Line(NormalSize());
  out.Line(std::string(kEscCondensed));
}

// The optional RC1 lines: department, diameters, station offsets. In "TOM cтанции"
// the letters TOM and the first c are Latin.
void AppendWellData(Printout& out, const TKVR& rc1) {
  static const char* const kLines[][2] = {{"Ведомство", "Ведомство : "},
                                           {"Диаметр", "Диаметр скважины : "},
                                           {"Диаметр СП", "Диаметр СП : "},
                                           {"CPM", "ЦПМ станции: "},
                                           {"TOM", "TOM cтанции: "}};
  for (const auto& [name, caption] : kLines)
    if (const TKVRAttr* attr = FindAttr(&rc1, name)) out.Oem(caption + AttrText(*attr));
}

void AppendSpeed(Printout& out, const TKVR& speed) {
  double mean = 0;
  if (speed.Count() > 2) {
    for (int32_t i = 0; i < speed.Count(); ++i) mean += std::fabs(speed.Point(i).y);
    mean /= speed.Count();
  }
  out.Oem("Средняя скорость каротажа: " + DecimalText(std::fabs(mean)) + " М./Час");
}

void PutMarkNumber(Flow& flow, double v, int index) {
  flow.Put(FixedNumber(v, 6, 2) + "M ");
  if ((index + 1) % kMarksPerLine == 0) flow.End();
}

// The depth marks through the temporary KVR, then their three lists. The sheet of a
// logging run ends each list with two line ends; the inclinometry sheet leaves the
// last list without them.
void AppendMarks(Printout& out, TKVRList& list, TempKVR& tempKVR, bool endLastList) {
  tempKVR.SetDepthMarkHeader();
  ComputeDepthMarks(list);
  const TKVR& temp = tempKVR.Kvr();
  const int n = temp.Count();

  Flow flow(out);
  out.Empty();
  out.Oem("Количество отбитых меток: " + std::to_string(n));
  out.Oem(" \"Отбитые\" метки:");
  for (int j = 0; j < n; ++j) PutMarkNumber(flow, temp.Point(j).x, j);
  flow.End();
  flow.End();

  out.Oem("Расстояние между метками:");
  for (int j = 0; j < n; ++j) {
    if (j < n - 1) flow.Put(FixedNumber(temp.Point(j + 1).x - temp.Point(j).x, 6, 2) + "M ");
    if ((j + 1) % kMarksPerLine == 0) flow.End();
  }
  flow.End();
  flow.End();

  out.Oem("Откорректированные метки:");
  for (int j = 0; j < n; ++j) PutMarkNumber(flow, temp.Point(j).y, j);
  if (!endLastList) {
    flow.Leave();
    return;
  }
  flow.End();
  flow.End();
}

// ---- Logging title sheet ---------------------------------------------------------

// The name of the logging marks a combined or radiometric logging.
bool DatesGraduations(const std::string& karName) {
  for (const char* fragment : {"мплексн", "диометр"}) {
    size_t at = karName.find(fragment);
    if (at != std::string::npos && at > 0) return true;
  }
  return false;
}

void AppendGraduation(Printout& out, const TKVR* grad, bool dated) {
  if (grad == nullptr || grad->Count() < 1 || !(grad->Point(0).y > kLowestGraduationValue)) return;
  const TKVRAttr* dateGrad = FindAttr(grad, "DateGrad");
  if (dateGrad == nullptr) return;
  const std::string& dateText = dateGrad->Comment;
  double date = StrToDateTime(dateText);
  if (dated)
    out.Oem((IsGraduationOutdated(date, Now()) ? "Устаревшая градуировка от: " : "Градуировка от: ") +
            dateText);
  out.Oem("Измеренное : Физическое");
  for (int32_t i = 0; i < grad->Count(); ++i)
    out.Line(DecimalTextIn(grad->Point(i).x, 8) + ":" + DecimalTextIn(grad->Point(i).y, 8));
}

// "CPM n канала <caption>:<offset>" of channel n (Latin CPM).
void AppendChannelOffset(Printout& out, const TKVRList& list, int channel, double channelOffset) {
  const TKVR& init = RequireKVR(list, "Init");
  const std::string n = std::to_string(channel);
  const std::string& caption = RequireAttr(init, "ch" + n + "caption").Comment;
  double station = AttrNumber(RequireAttr(RequireKVR(list, "InitKar"), "CPM"));
  out.Oem("CPM " + n + " канала " + caption + ":" + DecimalText(station + channelOffset));
}

// Returns the channel-3 offset S (0 when its line is not written).
double AppendChannelOffsets(Printout& out, const TKVRList& list, const TKVR& rc1, const TKVR& rc2,
                            const TKVR& rc3) {
  double value = 0;
  if (PositiveAttr(&rc1, "CPMChannel", value)) AppendChannelOffset(out, list, 1, value);
  if (rc2.Count() >= 1 && PositiveAttr(&rc2, "CPMChannel", value)) AppendChannelOffset(out, list, 2, value);
  if (rc3.Count() >= 1 && PositiveAttr(&rc3, "CPMChannel", value)) {
    AppendChannelOffset(out, list, 3, value);
    return value;
  }
  return 0;
}

double AnomalyThreshold(const TKVRList& list, const TKVR& rc1) {
  if (const TKVRAttr* porog = FindAttr(&rc1, "PGPorog")) return AttrNumber(*porog);
  if (const TKVRAttr* porog = FindAttr(list.FindByName("InitKar"), "PGPorog")) return AttrNumber(*porog);
  return kDefaultAnomalyThreshold;
}

// Mean speed where channel 3 is above the threshold. Speed and channel 3 are aligned
// where their depths first agree to a tenth of a metre, shifted by the channel-3
// offset; the pairs (speed, channel value) go into the temporary KVR.
void AppendAnomalySpeed(Printout& out, TKVR& temp, const TKVR& speed, const TKVR& rc3, double offset,
                        double threshold) {
  int32_t start = rc3.Count();
  for (int32_t i = 0; i < rc3.Count() && i < speed.Count(); ++i)
    if (FloatToStrF(speed.Point(i).x, 1) == FloatToStrF(rc3.Point(0).x, 1)) {
      start = i;
      break;
    }
  const int64_t shift = static_cast<int64_t>(std::trunc(offset * 10));
  for (int32_t k = 0; k < rc3.Count(); ++k) {
    int64_t idx = k + start + shift;
    if (idx >= 0 && idx < speed.Count())
      temp.AddXY(std::fabs(speed.Point(static_cast<int32_t>(idx)).y), rc3.Point(k).y);
  }
  double mean = 0;
  if (temp.Count() > 0) {
    double sum = 0;
    int n = 1;  // one more than the points counted, as the station has always printed it
    for (int32_t i = 0; i < temp.Count(); ++i)
      if (temp.Point(i).y > threshold) {
        sum += temp.Point(i).x;
        ++n;
      }
    mean = sum / n;
  }
  if (mean != 0)
    out.Oem("Средняя скорость каротажа в аномальных зонах: " + DecimalText(mean) + " М./Час");
}

// A background measurement: its value (as a number when it reads as one) and, when the
// comment holds a date-time number, that date-time in parentheses.
void AppendBackground(Printout& out, const TKVR& grad, const char* name, const char* caption,
                      const char* parenthesis) {
  const TKVRAttr* attr = FindAttr(&grad, name);
  if (attr == nullptr) return;
  std::string value = AttrText(*attr);
  double number = 0;
  std::string line = caption + (TryStrToFloat(value, number) ? DecimalText(number) : value);
  if (TryStrToFloat(attr->Comment, number)) line += parenthesis + DateTimeToStr(number) + ")";
  out.Oem(line);
}

void AppendReference(Printout& out, const TKVR* grad, const char* parenthesis) {
  if (grad == nullptr) return;
  if (const TKVRAttr* etalon = FindAttr(grad, "Etalon"))
    out.Oem("Истинное значение ПКО: " + AttrText(*etalon));
  if (const TKVRAttr* fon = FindAttr(grad, "GradFon"))
    out.Oem("Измеренный фон при градуировке: " + AttrText(*fon));
  AppendBackground(out, *grad, "PolFon1", "Измеренный фон перед каротажем: ", parenthesis);
  AppendBackground(out, *grad, "PolFon2", "Измеренный фон после каротажа: ", parenthesis);
}

void AppendReferenceMeasurements(Printout& out, const TKVRList& list) {
  const TKVR* etalons = list.FindByName("Etalons");
  if (etalons == nullptr || etalons->Count() < 1) return;
  out.Oem("Измерения ПКО:");
  out.Oem("    ДАТА/ВРЕМЯ      : ИЗМЕРЕНИЕ : ПОГРЕШНОСТЬ ");
  out.Line(std::string(kEscCondensed));
  const TKVR* proc = list.FindByName("Proc");
  if (proc == nullptr || proc->Count() != etalons->Count()) return;
  for (int32_t i = 0; i < etalons->Count(); ++i)
    out.Line(DateTimeToStr(etalons->Point(i).x) + " : " + FixedNumber(etalons->Point(i).y, 9, 2) + " : " +
             FixedNumber(proc->Point(i).y, 8, 2));
}

}  // namespace

int32_t PrintTitle(TKVRList& list) {
  const std::string karName = RequiredText(RequireKVR(list, "Init"), "KarName");
  const TKVR& rc1 = RequireKVR(list, "RC1");
  const TKVR& rc2 = RequireKVR(list, "RC2");
  const TKVR& rc3 = RequireKVR(list, "RC3");
  const TKVR& speed = RequireKVR(list, "SPEED");
  const bool dated = DatesGraduations(karName);

  Printout out;
  AppendHead(out, list, karName, RequiredText(rc1, "Дата"));
  for (const char* name : {"Grad1", "Grad2", "Grad3"}) AppendGraduation(out, list.FindByName(name), dated);
  if (const TKVRAttr* ks = FindAttr(&rc1, "KSZond"); ks && AttrNumber(*ks) > 1)
    out.Oem("Коэфициент КС зонда : " + AttrText(*ks));
  if (const TKVRAttr* pk = FindAttr(list.FindByName("InitKar"), "PK"); dated && pk && AttrNumber(*pk) > 1)
    out.Oem("Пересчетный Коэфициент : " + AttrText(*pk));
  AppendWellData(out, rc1);
  const double offset3 = AppendChannelOffsets(out, list, rc1, rc2, rc3);
  AppendSpeed(out, speed);

  TempKVR temp(list);  // removed again on every path
  AppendAnomalySpeed(out, temp.Kvr(), speed, rc3, offset3, AnomalyThreshold(list, rc1));
  AppendMarks(out, list, temp, true);
  AppendReference(out, list.FindByName("Grad1"), "(");
  AppendReference(out, list.FindByName("Grad3"), " (");
  AppendReferenceMeasurements(out, list);
  SendToPrintChannel(list, out);
  return 0;
}

int32_t PrintInklTitle(TKVRList& list) {
  const TKVR& rc1 = RequireKVR(list, "RC1");
  const TKVR& rc2 = RequireKVR(list, "RC2");
  const TKVR& speed = RequireKVR(list, "SPEED");
  std::string date = RequiredText(rc1, "Дата");
  date = date.substr(0, date.find(' '));

  Printout out;
  AppendHead(out, list, "Инклинометрия", date);
  AppendWellData(out, rc1);
  double value = 0;
  if (PositiveAttr(&rc1, "CPMChannel", value))
    out.Oem("ЦПМ Угла:" + DecimalText(AttrNumber(RequireAttr(rc1, "CPM")) + value));
  if (rc2.Count() >= 1 && PositiveAttr(&rc2, "CPMChannel", value))
    out.Oem("ЦПМ Азимута:" + DecimalText(AttrNumber(RequireAttr(rc1, "CPM")) + value));
  AppendSpeed(out, speed);

  TempKVR temp(list);  // removed again on every path
  AppendMarks(out, list, temp, false);
  SendToPrintChannel(list, out);
  return 0;
}

}  // namespace tarvo::exmod
