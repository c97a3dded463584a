/*
 * Builds the text protocol of a logging run and writes it under logs/. ProtocolWriter::Build walks
 * a fixed order of sections: header from RC1 attributes, supply settings, depth offsets, three
 * graduations, depth marks, reference and error tables, then the channel data. Each section
 * appends to one line vector and drops itself when its KVR or attribute is missing. Number,
 * DateTimeField and ValueText turn values that cannot be formatted into text instead of letting
 * them throw. SaveProtokol builds all lines first, then creates the folder and writes the file,
 * and turns a failure there into a message and the result 1.
 */
#include "modules/exmod/protocol.h"

#include <cmath>
#include <exception>

#include "core/app_paths.h"
#include "core/date_time.h"
#include "core/errors.h"
#include "core/file_io.h"
#include "core/format_pattern.h"
#include "core/number_text.h"
#include "modules/exmod/app_files.h"
#include "modules/exmod/attributes.h"
#include "modules/exmod/depth_marks.h"
#include "modules/exmod/numbers_dates.h"
#include "modules/exmod/text_files.h"

namespace tarvo::exmod {

namespace {

// A first graduation point at this x marks the table as unset, and Graduation then writes nothing
// for that channel.
constexpr double kEmptyGraduation = -1000000.0;
// NumberList uses it for every list it writes, distances and corrected marks included.
constexpr size_t kMarksPerLine = 12;

// Every value has a written form, so no value keeps the protocol from being written:
// a number that is not finite is written as it is ("NAN", "INF") ...
std::string Number(const char* pattern, double v) {
  // FormatNumber only ever receives finite values.
  return std::isfinite(v) ? FormatNumber(pattern, v) : FloatToStr(v);
}

// ... a date-time outside the calendar leaves its field empty ...
std::string DateTimeField(double dt) {
  // Only ConvertError is caught; any other exception still propagates out of Build.
  try {
    return DateTimeToStr(dt);
  } catch (const ConvertError&) {
    return {};
  }
}

// ... and such a date-time attribute is written as its number.
std::string ValueText(const TKVRAttr& a) {
  try {
    return AttrText(a);
  } catch (const ConvertError&) {
    // The attribute's raw double is written in its place.
    return FloatToStr(a.Value.DoubleValue());
  }
}

class ProtocolWriter {
 public:
  explicit ProtocolWriter(TKVRList& list) : list_(list) {}

  std::vector<std::string> Build() {
    // RC1 may be absent; the blank opening line is written only when it exists, and the header and
    // offset rows taken from it drop out.
    const TKVR* rc1 = Find("RC1");
    if (rc1) Empty();
    Header(rc1);
    Supply();
    DepthOffsets(rc1);
    // Channels 1 and 3 list their background values; channel 2 does not.
    Graduation(Find("Grad1"), 1, true);
    Graduation(Find("Grad2"), 2, false);
    Graduation(Find("Grad3"), 3, true);
    Marks();
    TimedTable(Find("Etalons"), "Измеренные эталоны", "   Время измерения : Эталон");
    TimedTable(Find("Proc"), "Погрешность измерения", "   Время измерения : Погрешность");
    ChannelData(rc1, 1);
    ChannelData(Find("RC2"), 2);
    ChannelData(Find("RC3"), 3);
    // lines_ is moved out; BuildProtocol creates a fresh writer for each call.
    return std::move(lines_);
  }

 private:
  const TKVR* Find(const char* name) const { return list_.FindByName(name); }
  void Empty() { lines_.emplace_back(); }

  // caption + the attribute's value as text, when the attribute exists.
  void AttrLine(const TKVR* kvr, const char* attr, const std::string& caption,
                const std::string& suffix = {}) {
    // A missing attribute adds no line at all, not an empty one, and the suffix only follows a
    // value that was found.
    if (const TKVRAttr* a = FindAttr(kvr, attr)) lines_.push_back(caption + ValueText(*a) + suffix);
  }

  void Header(const TKVR* rc1) {
    // Each row gives the attribute name and then its caption, and the rows are written in this
    // order.
    static const char* const kRows[][2] = {
        {"Каротаж", "Каротаж: "},
        {"Дата", "Начало записи каротажа: "},
        {"Дата завершения", "Окончание каротажа: "},
        {"Фамилия", "Оператор: "},
        {"Скважина", "Скважина: "},
        {"Скважинный прибор", "Скважинный прибор: "},
        {"Каротажная станция", "Каротажная станция: "},
        {"PK", "Пересчетный коэфициент: "},
        {"Ведомство", "Ведомство: "},
        {"Диаметр", "Диаметр скважины: "},
        {"Диаметр СП", "Диаметр СП: "},
        {"UGI", "УГИ: "},
    };
    for (const auto& row : kRows) AttrLine(rc1, row[0], row[1]);
  }

  void Supply() {
    // The average is taken of absolute values, so points of opposite sign do not cancel: speeds 2
    // and -4 give "3.00". The count check keeps the division away from zero.
    if (const TKVR* speed = Find("SPEED"); speed && speed->Count() > 0) {
      double sum = 0;
      for (int32_t i = 0; i < speed->Count(); ++i) sum += std::fabs(speed->Point(i).y);
      lines_.push_back("Средняя скорость каротажа: " + Number("%.2f", sum / speed->Count()));
    }
    const TKVR* nbp1 = Find("NBP1");
    // Only the first point's y is written as the set current.
    if (nbp1 && nbp1->Count() > 0)
      lines_.push_back("Заданный ток питания прибора : " + Number("%.1f", nbp1->Point(0).y) + " мА.");
    AttrLine(nbp1, "currentIsVariable", "Режим питания прибора : ");
    if (const TKVR* nbp2 = Find("NBP2"); nbp2 && nbp2->Count() > 0)
      lines_.push_back("Заданное напряжение питания прибора : " + Number("%.1f", nbp2->Point(0).y) +
                       " В.");
    AttrLine(Find("Fy1"), "Fy", "Порог измерения сигнала : Канал 1 = ", " В.");
    AttrLine(Find("Fy2"), "Fy", "Порог измерения сигнала : Канал 2 = ", " В.");
    AttrLine(Find("Fy3"), "Fy", "Порог измерения сигнала : Канал 3 = ", " В.");
    AttrLine(nbp1, "KSZond", "Коэффициент зонда КС : ");
    AttrLine(nbp1, "karCH6", "Канал 1 : ");
    AttrLine(nbp1, "karCH7", "Канал 2 : ");
    AttrLine(nbp1, "karCH8", "Канал 3 : ");
  }

  void DepthOffsets(const TKVR* rc1) {
    AttrLine(rc1, "TOM", "TOM = ", " м.");
    AttrLine(rc1, "CPM", "ЦПМ станции = ", " м.");
    AttrLine(rc1, "CPMChannel", "ЦПМ канала 1 = ", " м.");
    AttrLine(Find("RC2"), "CPMChannel", "ЦПМ канала 2 = ", " м.");
    AttrLine(Find("RC3"), "CPMChannel", "ЦПМ канала 3 = ", " м.");
  }

  // A background value, followed by the date-time its comment holds when the comment
  // reads as a number.
  void BackgroundLine(const TKVR* grad, const char* attr, const std::string& caption) {
    const TKVRAttr* a = FindAttr(grad, attr);
    if (a == nullptr) return;
    double when;
    std::string line = caption + ValueText(*a);
    // when is used only after a successful parse. A comment that is not a number leaves out the
    // parentheses, while a number outside the calendar gives " ()".
    if (TryStrToFloat(a->Comment, when)) line += " (" + DateTimeField(when) + ")";
    lines_.push_back(std::move(line));
  }

  void Graduation(const TKVR* grad, int channel, bool withBackground) {
    // The checks run in this order so that Point(0) is read only on a non-empty KVR.
    if (grad == nullptr || grad->Count() == 0 || grad->Point(0).x == kEmptyGraduation) return;
    Empty();
    lines_.push_back("Градуировка канала " + std::to_string(channel));
    // The graduation date is taken from the attribute's comment, not from its value.
    if (const TKVRAttr* a = FindAttr(grad, "DateGrad")) lines_.push_back("Дата градуировки: " + a->Comment);
    AttrLine(grad, "РК", "Пересчетный коэфф: ");
    AttrLine(grad, "Etalon", "Контрольный эталон: ");
    AttrLine(grad, "Нижняя граница", "Нижняя граница градуировки по частоте: ");
    AttrLine(grad, "Верхняя граница", "Верхняя граница градуировки по частоте: ");
    AttrLine(grad, "Средний коэфициент", "Средний коэфициент пересчета частоты в интенсивность излучения: ");
    if (withBackground) {
      AttrLine(grad, "GradFon", "Измеренный фон при градуировке: ");
      BackgroundLine(grad, "PolFon1", "Измеренный фон перед каротажем: ");
      BackgroundLine(grad, "PolFon2", "Измеренный фон после каротажа: ");
    }
    lines_.push_back("Измеренное : Физическое");
    for (int32_t i = 0; i < grad->Count(); ++i)
      lines_.push_back(Number("%10.2f", grad->Point(i).x) + " : " + Number("%-10.2f", grad->Point(i).y));
  }

  // Numbers "%7.2f " in lines of twelve.
  void NumberList(const char* caption, const std::vector<double>& values) {
    Empty();
    lines_.push_back(caption);
    std::string line;
    // A line is flushed after every twelfth value and after the last one: 13 values give lines of
    // 12 and 1. No values give just the caption.
    for (size_t k = 0; k < values.size(); ++k) {
      line += Number("%7.2f", values[k]) + " ";
      if ((k + 1) % kMarksPerLine == 0 || k + 1 == values.size()) {
        lines_.push_back(line);
        line.clear();
      }
    }
  }

  void Marks() {
    TKVRValues marks;
    try {
      // Any std::exception from the mark computation becomes a reason line, so the rest of the
      // protocol is still written.
      marks = CollectDepthMarks(list_).marks;
    } catch (const std::exception& e) {
      Empty();
      lines_.push_back(std::string("Метки не вычислены: ") + e.what());
      return;
    }
    Empty();
    lines_.push_back("Количество отбитых меток: " + std::to_string(marks.size()));
    if (marks.empty()) return;
    std::vector<double> recorded, distances, corrected;
    for (size_t k = 0; k < marks.size(); ++k) {
      recorded.push_back(marks[k].x);
      corrected.push_back(marks[k].y);
      // n marks give n-1 distances, so a single mark leaves the distance list with only its
      // caption. For example, recorded marks 10.0 and 12.5 give 2.50.
      if (k > 0) distances.push_back(std::fabs(marks[k - 1].x - marks[k].x));
    }
    NumberList("\"Отбитые\" метки:", recorded);
    NumberList("Расстояние между метками:", distances);
    NumberList("Откорректированные метки:", corrected);
  }

  void TimedTable(const TKVR* kvr, const char* title, const char* heading) {
    if (kvr == nullptr || kvr->Count() == 0) return;
    Empty();
    lines_.push_back(title);
    lines_.push_back(heading);
    for (int32_t i = 0; i < kvr->Count(); ++i)
      lines_.push_back(PadText(DateTimeField(kvr->Point(i).x), 18) + " : " + Number("%-10.2f", kvr->Point(i).y));
  }

  void ChannelData(const TKVR* kvr, int channel) {
    if (kvr == nullptr || kvr->Count() == 0) return;
    Empty();
    lines_.push_back("Данные канала " + std::to_string(channel));
    lines_.push_back("Глубина : Значение");
    for (int32_t i = 0; i < kvr->Count(); ++i)
      lines_.push_back(Number("%7.2f", kvr->Point(i).x) + " : " + Number("%-10.4f", kvr->Point(i).y));
  }

  TKVRList& list_;
  std::vector<std::string> lines_;
};

std::string LogsFolder(const TKVRList& list) { return AppFolder(list) + "logs/"; }

}  // namespace

std::vector<std::string> BuildProtocol(TKVRList& list) { return ProtocolWriter(list).Build(); }

std::string ProtocolPath(const TKVRList& list) {
  const TKVRAttr* date = FindAttr(list.FindByName("RC1"), "Дата");
  // When there is no "Дата" attribute, or SafeFileName leaves nothing of it, the current time is
  // used instead.
  std::string name = date ? SafeFileName(ValueText(*date)) : std::string();
  if (name.empty()) name = FormatDateTime("dd_mm_yy_hh_nn_ss", Now());
  // The time fallback already uses underscores, so this mainly changes the date text: every blank,
  // dot and colon becomes "_".
  for (char& c : name)
    if (c == ' ' || c == '.' || c == ':') c = '_';
  return LogsFolder(list) + name + ".txt";
}

int32_t SaveProtokol(TKVRList& list) {
  // The lines are built outside the try, so only folder and file failures become the message and
  // the result 1; an exception while building reaches the caller.
  const std::vector<std::string> lines = BuildProtocol(list);
  try {
    // Only the last folder level is created.
    CreateFolder(LogsFolder(list));
    WriteLines(ProtocolPath(list), lines);
  } catch (const std::exception& e) {
    Host(list).ShowMessage(std::string("Протокол каротажа не сохранён: ") + e.what(), {},
                           IHostServices::Icon::Error);
    return 1;
  }
  return 0;
}

}  // namespace tarvo::exmod
