#include "modules/exmod/csv_exchange.h"

#include <algorithm>
#include <filesystem>

#include "core/number_text.h"
#include "core/text_codec.h"
#include "modules/exmod/app_files.h"
#include "modules/exmod/attributes.h"
#include "modules/exmod/line_reader.h"
#include "modules/exmod/numbers_dates.h"
#include "modules/exmod/text_files.h"

namespace tarvo::exmod {

namespace {

constexpr int kTxtImportPairsPerLine = 6;
constexpr int kTxtExportPointsPerLine = 10;

IHostServices::FileDialog Dialog(const std::string& defaultExt, const std::string& fileName = {}) {
  IHostServices::FileDialog d;
  d.defaultExt = defaultExt;
  d.fileName = fileName;
  return d;
}

// Tells which line of which file could not be read, so a file with a header line
// or a stray text is easy to mend. The line is shown in UTF-8, cut to 60 characters.
void ReportBadLine(IHostServices& host, const std::string& path, size_t number, std::string_view line) {
  std::string text = IsValidUtf8(line) ? std::string(line) : Cp1251ToUtf8(line);
  text.resize(Utf8Offset(text, 60));
  host.ShowMessage("Файл " + path + ", строка " + std::to_string(number) +
                       ": ожидается точка X;Y (два числа через \";\"), прочитано: \"" + text + "\"",
                   "Импорт CSV", IHostServices::Icon::Error);
}

// "X;Y" with exactly one ';' and two numbers.
bool ParseCsvLine(std::string_view line, TKVRPoint& p) {
  size_t sep = line.find(';');
  if (sep == std::string_view::npos) return false;
  std::string_view y = line.substr(sep + 1);
  if (y.find(';') != std::string_view::npos) return false;
  return TryStrToFloat(line.substr(0, sep), p.x) && TryStrToFloat(y, p.y);
}

// Takes the number before the first ';' off the front of rest; leaves rest as it was
// when there is no ';' or the text is no number.
bool TakeNumber(std::string_view& rest, double& v) {
  size_t sep = rest.find(';');
  if (sep == std::string_view::npos || !TryStrToFloat(rest.substr(0, sep), v)) return false;
  rest.remove_prefix(sep + 1);
  return true;
}

// Up to six "X;Y;" pairs of one text-file point line. A failed X ends nothing but its
// own attempt (the next attempt meets the same text); a failed Y leaves its X consumed.
void ParseTxtPointLine(std::string_view rest, TKVRValues& points) {
  for (int attempt = 0; attempt < kTxtImportPairsPerLine && !rest.empty(); ++attempt) {
    TKVRPoint p;
    if (!TakeNumber(rest, p.x) || !TakeNumber(rest, p.y)) continue;
    points.push_back(p);
  }
}

// The text of a header line: everything before its first ';', empty without one.
std::string BeforeSemicolon(std::string_view line) {
  size_t sep = line.find(';');
  return sep == std::string_view::npos ? std::string() : std::string(line.substr(0, sep));
}

std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    size_t sep = line.find(';');
    fields.push_back(line.substr(0, sep));
    if (sep == std::string_view::npos) break;
    line.remove_prefix(sep + 1);
  }
  return fields;
}

uint8_t AttrTypeCode(std::string_view text, uint8_t previous) {
  for (uint8_t code = 0; code <= 3; ++code)
    if (text == AttrTypeText(code)) return code;
  return previous;
}

void WriteCsv(const std::string& path, const TKVR& kvr) {
  std::vector<std::string> lines;
  lines.reserve(static_cast<size_t>(kvr.Count()));
  for (int32_t i = 0; i < kvr.Count(); ++i)
    lines.push_back(FloatToStr(kvr.Point(i).x) + ";" + FloatToStr(kvr.Point(i).y));
  WriteLines(path, lines);
}

}  // namespace

const char* AttrTypeText(uint8_t code) {
  static const char* const kTexts[] = {"string_t", "integer_t", "double_t", "date_t"};
  return code < 4 ? kTexts[code] : nullptr;
}

int32_t ImportCSV(TKVRList& list) {
  std::string path;
  if (!Host(list).ChooseOpenFile(Dialog("csv"), path)) return 0;

  // The whole file must convert before anything is pushed; points past the capacity
  // are checked but not kept.
  TKVRValues points;
  LineReader reader(path);
  std::string_view line;
  while (reader.Next(line)) {
    TKVRPoint p;
    if (!ParseCsvLine(line, p)) {
      ReportBadLine(Host(list), path, reader.LineNumber(), line);
      return 1;
    }
    if (points.size() < static_cast<size_t>(kMaxKVRPoints)) points.push_back(p);
  }
  list.AddNew(std::filesystem::path(path).filename().string(), "Импорт CSV файла");
  list.Get(0).SetValues(points);
  return 0;
}

int32_t ExportCSV(TKVRList& list) {
  if (list.MarkedCount() == 0) return 1;
  IHostServices& host = Host(list);
  for (int32_t n = 0; n < list.MarkedCount(); ++n) {
    const TKVR* kvr = list.GetMarked(n);
    std::string path;
    if (!host.ChooseSaveFile(Dialog("csv", kvr->Name), path)) continue;
    WriteCsv(path, *kvr);
  }
  return 0;
}

int32_t ImportTxt(TKVRList& list) {
  constexpr size_t kHeaderLines = 9;
  std::string path;
  if (!Host(list).ChooseOpenFile(Dialog("txt"), path)) return 0;

  // Header and attribute lines are read raw first: their encoding (UTF-8 or
  // Windows-1251) is decided on all of them together. Point lines are numbers only.
  LineReader reader(path);
  std::vector<std::string> text;
  std::string_view line;
  while (text.size() < kHeaderLines && reader.Next(line)) text.emplace_back(line);
  if (text.empty()) return 1;  // an empty file names no KVR: nothing is pushed

  int32_t attrCount = 0;
  const bool countOk = text.size() == kHeaderLines && TryStrToInt(text[8], attrCount);
  bool complete = countOk;
  for (int32_t k = 0; countOk && k < attrCount; ++k) {
    if (!reader.Next(line)) {
      complete = false;
      break;
    }
    text.emplace_back(line);
  }
  bool utf8 = true;
  for (const std::string& t : text) utf8 = utf8 && IsValidUtf8(t);
  for (std::string& t : text)
    if (!utf8) t = Cp1251ToUtf8(t);

  list.AddNew(BeforeSemicolon(text[0]), text.size() > 1 ? BeforeSemicolon(text[1]) : std::string());
  TKVR& kvr = list.Get(0);
  std::string* fields[] = {&kvr.XName, &kvr.XComment, &kvr.XDim, &kvr.YName, &kvr.YComment, &kvr.YDim};
  for (size_t k = 0; k < 6; ++k) {
    if (k + 2 >= text.size()) return 1;
    *fields[k] = BeforeSemicolon(text[k + 2]);
  }

  // An unknown type text keeps the code of the attribute line before; on the first
  // line it means a text attribute. A file cut short keeps the attributes read so far.
  uint8_t code = atString;
  for (size_t k = kHeaderLines; k < text.size(); ++k) {
    std::vector<std::string_view> f = SplitFields(text[k]);
    f.resize(std::max<size_t>(f.size(), 4));
    code = AttrTypeCode(f[1], code);
    kvr.Attrs.Add(std::string(f[0]), code, std::string(f[3]), TVariant::String(std::string(f[2])));
  }
  if (!complete) return 1;

  TKVRValues points;
  while (points.size() < static_cast<size_t>(kMaxKVRPoints) && reader.Next(line))
    ParseTxtPointLine(line, points);
  kvr.SetValues(points);
  return 0;
}

void AppendTxtBlock(const TKVR& kvr, std::string& lastTypeText, std::vector<std::string>& lines) {
  for (const std::string* s : {&kvr.Name, &kvr.Comment, &kvr.XName, &kvr.XComment, &kvr.XDim,
                               &kvr.YName, &kvr.YComment, &kvr.YDim})
    lines.push_back(*s + ";");
  lines.push_back(IntToStr(kvr.Attrs.Count()));
  for (int k = 0; k < kvr.Attrs.Count(); ++k) {
    const TKVRAttr& a = kvr.Attrs.Get(k);
    if (const char* t = AttrTypeText(a.AttrType)) lastTypeText = t;
    lines.push_back(a.Name + ";" + lastTypeText + ";" + AttrText(a) + ";" + a.Comment + ";");
  }
  const int32_t count = kvr.Count();
  for (int32_t start = 0; start < count; start += kTxtExportPointsPerLine) {
    const int32_t stop = std::min(count, start + kTxtExportPointsPerLine);
    std::string row = Fixed2In8(kvr.Point(start).x);
    for (int32_t i = start; i < stop; ++i) {
      row += " ; ";
      row += Fixed2In8(kvr.Point(i).y);
    }
    row += ';';
    lines.push_back(std::move(row));
  }
}

int32_t ExportTxt(TKVRList& list) {
  if (list.MarkedCount() == 0) return 1;
  std::vector<std::string> lines;
  std::string lastTypeText;
  for (int32_t n = 0; n < list.MarkedCount(); ++n) AppendTxtBlock(*list.GetMarked(n), lastTypeText, lines);
  AppendToReport(ReportPath(list), lines);
  return 0;
}

}  // namespace tarvo::exmod
