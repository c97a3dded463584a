#include "modules/exmod/print_printouts.h"

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/number_text.h"
#include "core/text_codec.h"
#include "modules/exmod/attributes.h"

namespace tarvo::exmod {

namespace {

constexpr int kPointsPerDataLine = 10;
constexpr int kNumbersPerRunLine = 12;
constexpr size_t kMaxRuns = 200;
constexpr int64_t kMaxPrintedValue = 32767;

// The whole part of v (cut toward zero), held within 64 bits.
int64_t WholePart(double v) {
  if (std::isnan(v)) throw ConvertError("Invalid floating point operation");
  if (v >= 9.2e18) return INT64_MAX;
  if (v <= -9.2e18) return INT64_MIN;
  return static_cast<int64_t>(std::trunc(v));
}

// The decimal text of n cut to its first width characters, then one blank.
std::string CutNumber(int64_t n, size_t width) { return IntToStr(n).substr(0, width) + " "; }

std::string ThresholdValue(double y) {
  int64_t whole = WholePart(y);
  return whole > kMaxPrintedValue ? std::to_string(kMaxPrintedValue) + " " : CutNumber(whole, 5);
}

// Writes the items as lines of at most perLine items each.
void AppendRows(Printout& out, const std::vector<std::string>& items, size_t perLine) {
  for (size_t i = 0; i < items.size(); i += perLine) {
    std::string line;
    for (size_t j = i; j < items.size() && j < i + perLine; ++j) line += items[j];
    out.Line(std::move(line));
  }
}

void AppendBlockHeader(Printout& out, const TKVR& kvr) {
  out.Oem("KVR: " + kvr.Name + ";");
  out.Oem("Тип данных: " + kvr.YDim + ";");
}

std::string DoubleSize() { return std::string(kEscDoubleWidthOn) + std::string(kEscDoubleHeightOn); }
std::string NormalSize() { return std::string(kEscDoubleWidthOff) + std::string(kEscDoubleHeightOff); }

}  // namespace

void AppendChannelBlock(Printout& out, const TKVR& kvr) {
  AppendBlockHeader(out, kvr);
  for (int32_t first = 0; first < kvr.Count(); first += kPointsPerDataLine) {
    std::string line = DecimalTextIn(kvr.Point(first).x, 7);
    for (int32_t i = first; i < kvr.Count() && i < first + kPointsPerDataLine; ++i)
      line += "; " + DecimalTextIn(kvr.Point(i).y, 7);
    out.Line(line + ";");
  }
}

void AppendThresholdBlock(Printout& out, const TKVR& kvr, double threshold) {
  // Runs of consecutive points at or above the threshold; their points as
  // (depth in tenths of a metre, value).
  std::vector<size_t> runs;
  std::vector<TKVRPoint> runPoints;
  bool inRun = false;
  for (int32_t i = 0; i < kvr.Count(); ++i) {
    const TKVRPoint& p = kvr.Point(i);
    if (p.y >= threshold) {
      if (!inRun) runs.push_back(0);
      ++runs.back();
      runPoints.push_back({static_cast<double>(WholePart(10 * p.x)), p.y});
    }
    inRun = p.y >= threshold;
  }
  // Too many runs: the whole record as one run, depths in metres.
  if (runs.size() > kMaxRuns) {
    runs.assign(1, static_cast<size_t>(kvr.Count()));
    runPoints.assign(kvr.Points(), kvr.Points() + kvr.Count());
  }

  AppendBlockHeader(out, kvr);
  out.Line(CutNumber(static_cast<int64_t>(runs.size()), 3));
  std::vector<std::string> lengths;
  for (size_t length : runs) lengths.push_back(CutNumber(static_cast<int64_t>(length), 5));
  AppendRows(out, lengths, kNumbersPerRunLine);

  size_t next = 0;
  for (size_t length : runs) {
    std::vector<std::string> numbers{CutNumber(WholePart(runPoints[next].x), 5)};
    for (size_t i = 0; i < length; ++i) numbers.push_back(ThresholdValue(runPoints[next + i].y));
    next += length;
    AppendRows(out, numbers, kNumbersPerRunLine);
  }
}

int32_t PrintZaglk(TKVRList& list) {
  Printout out;
  out.Empty(2);
  out.Template(list);
  SendToPrintChannel(list, out);
  return 0;
}

int32_t PrintKVR(TKVRList& list) {
  Printout out;
  out.Line(std::string(kEscCondensed));
  for (const char* name : {"RC1", "RC2"}) {
    const TKVR& kvr = RequireKVR(list, name);
    if (kvr.Count() > 1) AppendChannelBlock(out, kvr);
  }
  const TKVR& rc3 = RequireKVR(list, "RC3");
  if (rc3.Count() > 1) {
    if (rc3.Comment == "PG") {
      const TKVRAttr* porog = FindAttr(list.FindByName("InitKar"), "PGPorog");
      AppendThresholdBlock(out, rc3, porog ? AttrNumber(*porog) : 0.0);
    } else {
      AppendChannelBlock(out, rc3);
    }
  }
  SendToPrintChannel(list, out);
  return 0;
}

int32_t PrintInklData(TKVRList& list) {
  const TKVR& rc1 = RequireKVR(list, "RC1");
  const TKVR& angle = RequireKVR(list, "Угол");
  // Every station has one point in each of these, at the same index as in "Угол".
  // The coordinate names are spelled with Latin X, Y and Z.
  const std::vector<const TKVR*> columns{&angle,
                                         &RequireKVR(list, "Азимут"),
                                         &RequireKVR(list, "Коорд X"),
                                         &RequireKVR(list, "Коорд Y"),
                                         &RequireKVR(list, "Коорд Z"),
                                         &RequireKVR(list, "Уход")};
  for (const TKVR* column : columns)
    if (column->Count() < angle.Count())
      throw TarvoError("KVR \"" + column->Name + "\" has fewer points than \"" + angle.Name + "\"");
  if (angle.Count() == 0) throw TarvoError("KVR \"" + angle.Name + "\" has no points");
  const TKVR& drift = *columns.back();

  Printout out;
  out.Empty(2);
  out.Line(DoubleSize());
  out.Oem("Таблица результатов инклинометрии");
  out.Empty();
  out.Oem("Скважина №:" + AttrText(RequireAttr(rc1, "Скважина")));
  out.Empty();
  out.Oem("Скважинный прибор:" + AttrText(RequireAttr(rc1, "Скважинный прибор")));
  out.Line(NormalSize());
  out.Line(std::string(kEscCondensed));
  // In this heading the X of the first coordinate is the Cyrillic letter \u0425.
  out.Oem("Глубина: Угол   : Азимут : Коорд \u0425: Коорд Y: Коорд Z:   Уход ");
  for (int32_t i = 0; i < angle.Count(); ++i) {
    std::string line = DecimalTextIn(angle.Point(i).x, 7);
    for (const TKVR* column : columns) line += "; " + DecimalTextIn(column->Point(i).y, 7);
    out.Line(std::move(line));
  }
  out.Empty();
  for (int i = 0; i < drift.Attrs.Count(); ++i) {
    const TKVRAttr& attr = drift.Attrs.Get(i);
    out.Line(Utf8ToCp866(attr.Comment + " : ") + Utf8ToCp1251(AttrText(attr)));
  }
  out.Oem("Истинная глубина забоя: " + DecimalText(angle.Point(angle.Count() - 1).x));
  out.Empty(2);
  SendToPrintChannel(list, out);
  return 0;
}

// The reference printout goes out whenever there are reference measurements, with or
// without RC3's Etalon attribute: a run with a known true value gets its "Истинное
// значение ПКО" line, one without it prints the measurements alone.
int32_t PrintEtalon(TKVRList& list) {
  const TKVR& etalons = RequireKVR(list, "Etalons");
  if (etalons.Count() < 1) return 0;
  const TKVR& rc3 = RequireKVR(list, "RC3");
  const TKVR* proc = list.FindByName("Proc");  // without it there are no rows
  const TKVR& init = RequireKVR(list, "Init");

  Printout out;
  out.Empty(2);
  out.Line(DoubleSize());
  out.Oem(AttrText(RequireAttr(init, "KarName")));
  out.Empty();
  if (const TKVR* rc1 = list.FindByName("RC1")) {
    const TKVR& source = FindAttr(rc1, "Скважина") ? *rc1 : RequireKVR(list, "InitKar");
    out.Oem("Скважина №:" + AttrText(RequireAttr(source, "Скважина")));
    out.Empty();
    out.Oem("Скважинный прибор:" + AttrText(RequireAttr(source, "Скважинный прибор")));
  }
  out.Line(NormalSize());
  out.Line(std::string(kEscCondensed));
  if (const TKVRAttr* etalon = FindAttr(&rc3, "Etalon"))
    out.Oem("Истинное значение ПКО: " + AttrText(*etalon));
  out.Oem("Измерения ПКО:");
  out.Oem("ИЗМЕРЕНИЕ : ПОГРЕШНОСТЬ ");
  out.Line(std::string(kEscCondensed));
  if (proc && etalons.Count() == proc->Count())
    for (int32_t i = 0; i < etalons.Count(); ++i)
      out.Line(FixedNumber(etalons.Point(i).y, 9, 2) + " : " + FixedNumber(proc->Point(i).y, 8, 2));
  out.Empty(2);
  SendToPrintChannel(list, out);
  return 0;
}

}  // namespace tarvo::exmod
