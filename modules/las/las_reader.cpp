/*
 * Parses a LAS file's bytes into a TLASFile in one pass. DecodeBytes turns UTF-16 into UTF-8, then
 * TReader::Read walks the text line by line. A "~" line goes through StartSection and Classify to
 * pick the section, and header lines become items by ParseItem that land in the version settings,
 * well, curve or parameter lists. Lines of the data section are cut into values by NextToken and
 * gathered by DataLine into records that EmitRow spreads over the curves. Version items and curve
 * definitions must precede the data, since StartData fixes the columns, text curves and NULL from
 * what was read so far.
 */
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/text_codec.h"
#include "modules/las/las_file.h"
#include "modules/las/las_text.h"

namespace tarvo::las {

// The line number is put in front of the message only when it is above 0; Text keeps the message
// without it.
TLASError::TLASError(int64_t line, const std::string& text)
    : FormatError(line > 0 ? "строка " + std::to_string(line) + ": " + text : text), line_(line), text_(text) {}

namespace {

// NaN marks a cell that holds the file's NULL or belongs to a column that is not read, and EmitRow
// places no point for it.
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// Skipped is a section of another 3.0 data set, whose lines are read over; Other is a section with
// an unknown letter, read over as well.
enum class Section { None, Version, Well, Curve, Parameter, Other, Data, Skipped };

// The kind of the section a "~..." line opens. 3.0 names ("Log_Definition",
// "Core_Data[1] | Core_Definition") are told apart from the one-letter forms of 1.2/2.0.
Section Classify(std::string_view name) {
  // The index in brackets is cut off, so "~Core_Data[1]" is judged as "core_data". The suffix
  // tests come before the first letter, else "~Core_Definition" and "~Core_Data" would both count
  // as curve sections.
  const std::string lower = ToLowerText(name.substr(0, name.find('[')));
  const auto endsWith = [&](std::string_view tail) {
    return lower.size() >= tail.size() && lower.compare(lower.size() - tail.size(), tail.size(), tail) == 0;
  };
  if (endsWith("_definition")) return lower == "log_definition" ? Section::Curve : Section::Skipped;
  if (endsWith("_data")) return lower == "log_data" ? Section::Data : Section::Skipped;
  if (endsWith("_parameter")) return lower == "log_parameter" ? Section::Parameter : Section::Skipped;
  switch (lower.empty() ? '\0' : lower[0]) {
    case 'v': return Section::Version;
    case 'w': return Section::Well;
    case 'c': return Section::Curve;
    case 'p': return Section::Parameter;
    case 'a': return Section::Data;
    default: return Section::Other;
  }
}

// The 3.0 value format of a curve ("{F}", "{S}", "{AF;0ms}", "{DD/MM/YYYY}") tells a
// text curve, which a KVR cannot hold, from a numeric one.
bool IsTextCurve(std::string_view description) {
  // Only the part before "|" counts, and the last "{" in it; a missing "}" takes the rest. The
  // first letter of the format, made upper case by clearing bit 0x20, decides: "{F}" and
  // "{AF;0ms}" are numeric, "{S}" and "{DD/MM/YYYY}" are text; no braces or empty braces count as
  // numeric.
  description = description.substr(0, description.find('|'));
  const size_t open = description.rfind('{');
  if (open == std::string_view::npos) return false;
  const std::string_view format = Trim(description.substr(open + 1, description.find('}', open) - open - 1));
  if (format.empty()) return false;
  const char c = static_cast<char>(format[0] & ~0x20);
  return c != 'F' && c != 'E' && c != 'I' && c != 'A';
}

// UTF-16 with a byte-order mark becomes UTF-8; other bytes are taken as they are
// (without a UTF-8 byte-order mark).
std::string_view DecodeBytes(std::string_view bytes, std::string& storage) {
  // FF FE is little-endian, FE FF big-endian; an odd trailing byte is dropped. The converted text
  // lives in storage, so the returned view stays valid only while the caller's storage lives.
  if (bytes.size() >= 2 && (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF")) {
    const bool little = bytes[0] == '\xFF';
    std::u16string units((bytes.size() - 2) / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i) {
      const auto lo = static_cast<unsigned char>(bytes[2 + 2 * i + (little ? 0 : 1)]);
      const auto hi = static_cast<unsigned char>(bytes[2 + 2 * i + (little ? 1 : 0)]);
      units[i] = static_cast<char16_t>(lo | (hi << 8));
    }
    storage = Utf16ToUtf8(units);
    return storage;
  }
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  return bytes;
}

class TReader {
 public:
  TLASFile Read(std::string_view text);

 private:
  void Header(std::string_view line);
  void StartSection(std::string_view title, size_t remainingBytes);
  void StartData(size_t remainingBytes);
  void VersionItem(const TLASItem& item);
  void DataLine(std::string_view line);
  void EndData();
  void EmitRow();
  bool NextToken(const char*& p, const char* end, std::string_view& token) const;
  bool IsNull(bool number, double v, std::string_view token) const;
  void ConvertHeaderTexts();
  TLASItem ParseItem(std::string_view line) const;

  TLASFile file_;
  int64_t line_ = 0;
  Section section_ = Section::None;
  // Stays true while every line outside the data section is valid UTF-8.
  bool headerUtf8_ = true;
  bool curvesSeen_ = false;
  bool dataSeen_ = false;
  int64_t dataLine_ = 0;
  char delimiter_ = ' ';  // ' ' blanks, '\t' tabs, ',' commas
  // Set at the start of the data from the well NULL item: a number is compared as a number, any
  // other text by its text.
  bool hasNumericNull_ = false;
  double nullValue_ = 0;
  std::string nullText_;
  std::vector<TLASItem> curveItems_;  // index first, as defined
  std::vector<int> curveOfColumn_;    // -1 for the index and for text curves
  std::vector<double> row_;           // kNoValue marks a NULL
  // Values of the current record read so far; a wrapped record gathers them over several lines.
  size_t filled_ = 0;
  // Line where the record being filled began, named when it stays unfinished.
  int64_t recordLine_ = 0;
};

TLASFile TReader::Read(std::string_view text) {
  bool started = false;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++line_;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view body = TrimLeft(line);
    // Data lines are not checked for UTF-8, and blank lines there fall through to the skip below;
    // a "~" line ends the data.
    if (section_ == Section::Data && !body.empty() && body[0] != '~' && body[0] != '#') {
      DataLine(body);
      continue;
    }
    if (section_ != Section::Data) headerUtf8_ = headerUtf8_ && IsValidUtf8(line);
    if (body.empty() || body[0] == '#') continue;
    if (!started && body[0] != '~')
      throw TLASError(line_, "это не файл LAS: файл должен начинаться с раздела «~Version»");
    started = true;
    // remainingBytes is what follows this line; after the last line pos is one past the text,
    // hence the min.
    if (body[0] == '~')
      StartSection(body.substr(1), text.size() - std::min(pos, text.size()));
    else
      Header(body);
  }
  // At the end of the text a wrapped record left unfinished is still an error.
  if (section_ == Section::Data) EndData();
  if (!started) throw TLASError(0, "файл пуст: это не файл LAS");
  if (!dataSeen_) throw TLASError(0, "нет раздела данных (~A или ~Log_Data)");
  // rows counts complete records, including those with a NULL index, so this is raised only when
  // no record was completed.
  if (file_.rows == 0) throw TLASError(dataLine_, "раздел данных пуст");
  // One invalid header line makes every header text be read as Windows-1251, not only that line.
  if (!headerUtf8_) ConvertHeaderTexts();
  return std::move(file_);
}

void TReader::StartSection(std::string_view title, size_t remainingBytes) {
  // Closing the data section first catches a wrapped record left unfinished before the next "~"
  // line.
  if (section_ == Section::Data) EndData();
  const std::string_view name = Trim(title.substr(0, title.find('|')));
  section_ = Classify(name);
  if (section_ == Section::Skipped && ToLowerText(name.substr(0, name.find('['))).ends_with("_data"))
    file_.leftOut.push_back("~" + std::string(name));
  if (section_ == Section::Curve) {
    // A one-letter "~C" and a 3.0 "~Log_Definition" both count, so a file with both is refused
    // too.
    if (curvesSeen_)
      throw TLASError(line_, "в файле больше одного набора данных каротажа; читается файл с одним набором");
    curvesSeen_ = true;
  }
  if (section_ == Section::Data) StartData(remainingBytes);
}

void TReader::StartData(size_t remainingBytes) {
  if (dataSeen_)
    throw TLASError(line_, "в файле больше одного раздела данных; читается файл с одним набором данных");
  // Curve definitions must be read before the data, as the columns are fixed here.
  if (curveItems_.empty()) throw TLASError(line_, "раздел данных без описания кривых (~Curve или ~Log_Definition)");
  dataSeen_ = true;
  dataLine_ = line_;
  // Value formats in braces are a 3.0 notion; older files may hold braces in free text.
  const bool typed = file_.version == "3.0";
  if (typed && IsTextCurve(curveItems_[0].description))
    throw TLASError(line_, "индекс " + curveItems_[0].mnemonic + " не числовой");

  file_.index = curveItems_[0];
  curveOfColumn_.assign(curveItems_.size(), -1);
  // Each value takes at least two bytes (a digit and a delimiter): the rows the rest of
  // the file can hold bound what is reserved, never STRT/STOP/STEP.
  const size_t rowsPossible = remainingBytes / (2 * curveItems_.size()) + 1;
  // With 1,000,000 bytes left and 5 columns, 100,001 points are reserved per curve, or
  // kMaxKVRPoints when that is fewer.
  const size_t reserve = std::min<size_t>(rowsPossible, static_cast<size_t>(kMaxKVRPoints));
  for (size_t c = 1; c < curveItems_.size(); ++c) {
    const TLASItem& item = curveItems_[c];
    // Text curves of a 3.0 file keep the -1 of their column, so DataLine neither parses nor stores
    // them, and they are named in leftOut.
    if (typed && IsTextCurve(item.description)) {
      file_.leftOut.push_back(item.mnemonic);
      continue;
    }
    curveOfColumn_[c] = static_cast<int>(file_.curves.size());
    TLASCurve& curve = file_.curves.emplace_back();
    curve.mnemonic = item.mnemonic;
    curve.unit = item.unit;
    curve.description = item.description;
    curve.points.reserve(reserve);
  }
  row_.assign(curveItems_.size(), kNoValue);
  filled_ = 0;

  // Each non-empty NULL item overwrites the one before, so the last one wins; well items after the
  // data title are not seen.
  for (const TLASItem& item : file_.well) {
    if (!SameText(item.mnemonic, "NULL") || item.value.empty()) continue;
    hasNumericNull_ = ParseNumber(item.value, nullValue_);
    nullText_ = item.value;
  }
}

TLASItem TReader::ParseItem(std::string_view line) const {
  TLASItem item;
  if (!SplitHeaderLine(line, item.mnemonic, item.unit, item.value, item.description))
    throw TLASError(line_, "строка заголовка не в виде «МНЕМОНИКА.ЕДИНИЦА ЗНАЧЕНИЕ : ОПИСАНИЕ»");
  return item;
}

void TReader::Header(std::string_view line) {
  switch (section_) {
    case Section::Version:
      VersionItem(ParseItem(line));
      break;
    case Section::Well: {
      // LAS 1.2 writes the value of a well item after the colon, except for the four
      // index and NULL items.
      TLASItem item = ParseItem(line);
      // The swap puts the text after the colon into value and the text before it into description.
      const bool swapped = file_.version == "1.2" && !SameText(item.mnemonic, "STRT") &&
                           !SameText(item.mnemonic, "STOP") && !SameText(item.mnemonic, "STEP") &&
                           !SameText(item.mnemonic, "NULL");
      if (swapped) std::swap(item.value, item.description);
      file_.well.push_back(std::move(item));
      break;
    }
    case Section::Curve:
      curveItems_.push_back(ParseItem(line));
      break;
    case Section::Parameter:
      file_.parameters.push_back(ParseItem(line));
      break;
    // Lines of unknown and skipped sections are not parsed, so their form is not checked.
    case Section::None:
    case Section::Other:
    case Section::Skipped:
    case Section::Data:
      break;
  }
}

void TReader::VersionItem(const TLASItem& item) {
  if (SameText(item.mnemonic, "VERS")) {
    double v = 0;
    // 1.2 is compared with a tolerance since it has no exact binary value; 2.0 and 3.0 are exact,
    // so "2.00" becomes "2.0".
    if (!ParseNumber(item.value, v) || (std::fabs(v - 1.2) > 1e-9 && v != 2.0 && v != 3.0))
      throw TLASError(line_, "версия LAS «" + item.value + "» не поддерживается (читаются 1.2, 2.0 и 3.0)");
    file_.version = v == 2.0 ? "2.0" : v == 3.0 ? "3.0" : "1.2";
  } else if (SameText(item.mnemonic, "WRAP")) {
    if (SameText(item.value, "YES"))
      file_.wrapped = true;
    else if (SameText(item.value, "NO"))
      file_.wrapped = false;
    else
      throw TLASError(line_, "WRAP должен быть YES или NO, а не «" + item.value + "»");
  } else if (SameText(item.mnemonic, "DLM")) {
    if (SameText(item.value, "SPACE"))
      delimiter_ = ' ';
    else if (SameText(item.value, "TAB"))
      delimiter_ = '\t';
    else if (SameText(item.value, "COMMA"))
      delimiter_ = ',';
    else
      throw TLASError(line_, "разделитель DLM «" + item.value + "» не поддерживается (SPACE, TAB, COMMA)");
  }
}

// Cuts the next value off the front of [p, end): blanks around it are skipped, a value
// in double quotes may hold the delimiter. False when the line holds no more values.
bool TReader::NextToken(const char*& p, const char* end, std::string_view& token) const {
  while (p < end && (*p == ' ' || *p == '\t')) ++p;
  if (p == end) return false;
  const char* start = p;
  // A quoted value runs to the next quote, quotes kept, or to the end of the line when none closes
  // it.
  if (*p == '"') {
    const char* close = static_cast<const char*>(std::memchr(p + 1, '"', static_cast<size_t>(end - p - 1)));
    p = close ? close + 1 : end;
  } else if (delimiter_ == ' ') {
    while (p < end && *p != ' ' && *p != '\t') ++p;
  } else {
    while (p < end && *p != delimiter_) ++p;
  }
  const char* stop = p;
  while (stop > start && (stop[-1] == ' ' || stop[-1] == '\t')) --stop;
  token = std::string_view(start, static_cast<size_t>(stop - start));
  // With a comma or tab delimiter the blanks and one delimiter after the value are passed: "1,,2"
  // gives "1", "" and "2", and a trailing comma adds no value.
  if (delimiter_ != ' ') {
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    if (p < end && *p == delimiter_) ++p;
  }
  return true;
}

// A number is NULL when it equals a numeric NULL; a text (also "nan", "inf") only when
// the file's NULL is that text.
bool TReader::IsNull(bool number, double v, std::string_view token) const {
  // With NULL -999.25 the token "-999.250" is NULL, since both are compared as numbers.
  if (number) return hasNumericNull_ && v == nullValue_;
  return !hasNumericNull_ && !nullText_.empty() && SameText(token, nullText_);
}

void TReader::DataLine(std::string_view line) {
  const char* p = line.data();
  const char* end = p + line.size();
  const size_t columns = row_.size();
  if (filled_ == 0) recordLine_ = line_;
  std::string_view token;
  while (NextToken(p, end, token)) {
    if (filled_ == columns) {
      throw TLASError(line_, file_.wrapped
                                 ? "значения за концом записи: в записи " + std::to_string(columns) + " значений"
                                 : "в строке больше значений, чем кривых (" + std::to_string(columns) + ")");
    }
    double v = kNoValue;
    // The index column is always parsed; a text curve's column takes any text and stays NaN.
    if (curveOfColumn_[filled_] >= 0 || filled_ == 0) {
      const bool number = ParseNumber(token, v);
      if (IsNull(number, v, token)) {
        v = kNoValue;
      } else if (!number) {
        throw TLASError(line_, "«" + std::string(token.substr(0, 40)) + "» в столбце " +
                                   std::to_string(filled_ + 1) + " (" + curveItems_[filled_].mnemonic +
                                   ") не число");
      }
    }
    row_[filled_++] = v;
  }
  // An unwrapped line must hold a whole record; a wrapped record ends only when the values reach
  // the column count, e.g. 2 values then 1 for 3 columns.
  if (filled_ == columns) {
    EmitRow();
    filled_ = 0;
  } else if (!file_.wrapped && filled_ > 0) {
    throw TLASError(line_, "в строке " + std::to_string(filled_) + " значений, а кривых " + std::to_string(columns));
  }
}

void TReader::EmitRow() {
  // Rows are counted before the cap, so rows past kMaxKVRPoints are still parsed and checked but
  // only counted as dropped.
  if (++file_.rows > kMaxKVRPoints) {
    ++file_.droppedRows;
    return;
  }
  const double x = row_[0];
  if (std::isnan(x)) return;  // a NULL index places no point
  for (size_t c = 1; c < row_.size(); ++c) {
    const int k = curveOfColumn_[c];
    // A NULL value leaves out only that curve's point, so curves can end with different point
    // counts.
    if (k >= 0 && !std::isnan(row_[c])) file_.curves[static_cast<size_t>(k)].points.push_back({x, row_[c]});
  }
}

void TReader::EndData() {
  if (filled_ != 0)
    throw TLASError(recordLine_, "запись не закончена: " + std::to_string(filled_) + " значений из " +
                                     std::to_string(row_.size()));
  section_ = Section::None;
}

void TReader::ConvertHeaderTexts() {
  // Data values are numbers, so only the header texts are converted, including the index and the
  // left-out names.
  const auto convert = [](TLASItem& item) {
    for (std::string* s : {&item.mnemonic, &item.unit, &item.value, &item.description}) *s = Cp1251ToUtf8(*s);
  };
  for (TLASItem& item : file_.well) convert(item);
  for (TLASItem& item : file_.parameters) convert(item);
  convert(file_.index);
  for (TLASCurve& curve : file_.curves)
    for (std::string* s : {&curve.mnemonic, &curve.unit, &curve.description}) *s = Cp1251ToUtf8(*s);
  for (std::string& s : file_.leftOut) s = Cp1251ToUtf8(s);
}

}  // namespace

TLASFile ReadLAS(std::string_view bytes) {
  // storage is declared here so the decoded text outlives Read.
  std::string storage;
  return TReader().Read(DecodeBytes(bytes, storage));
}

}  // namespace tarvo::las
