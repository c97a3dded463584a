/*
 * Builds the LAS 2.0 text for a nonempty list of KVRs, whose first element supplies every header
 * attribute. WriteLAS first rejects non-finite points, then picks a NULL value that no point
 * holds. It renders the data rows next, feeding every index value to TIndexStats. Only then are
 * the header sections assembled, with STRT, STOP, STEP and NULL taken from those computed values.
 * The header lines are converted from UTF-8 to Windows-1251, while the data rows are appended
 * without conversion.
 */
#include "modules/las/las_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/errors.h"
#include "core/number_text.h"
#include "core/text_codec.h"
#include "modules/las/las_text.h"

namespace tarvo::las {
namespace {

constexpr size_t kFieldWidth = 12;  // data columns, right-aligned, at least one blank apart

// ~Well mnemonics of LAS 2.0 and 3.0.
bool IsWellMnemonic(std::string_view name) {
  static const char* const kNames[] = {"STRT", "STOP", "STEP", "NULL", "COMP", "WELL", "FLD",
                                       "LOC",  "PROV", "CNTY", "STAT", "CTRY", "SRVC", "DATE",
                                       "UWI",  "API",  "LIC",  "LATI", "LONG", "GDAT"};
  for (const char* n : kNames)
    if (SameText(name, n)) return true;
  return false;
}

std::string Replaced(std::string_view text, std::string_view bad, char by) {
  std::string out(text);
  for (char& c : out)
    if (bad.find(c) != std::string_view::npos) c = by;
  return out;
}

std::string Mnemonic(std::string_view text) {
  // '.' and ':' would end the mnemonic or start the description when the line is read back, so
  // "GR.API" becomes "GR_API".
  std::string m = Replaced(text, " \t\r\n.:,", '_');
  // A leading '~' would be read as a section and a leading '#' as a comment line, so they get a
  // '_' prefix, as does an empty mnemonic.
  if (m.empty() || m[0] == '~' || m[0] == '#') m.insert(m.begin(), '_');
  return m;
}

// A unit ends at its first blank, so blanks and ':' are replaced, but '.' may stay.
std::string Unit(std::string_view text) { return Replaced(text, " \t\r\n:", '_'); }
std::string OneLine(std::string_view text) { return Replaced(text, "\r\n", ' '); }

void PadTo(std::string& line, size_t width) {
  const size_t chars = Utf8Length(line);
  if (chars < width) line.append(width - chars, ' ');
}

// " MNEM.UNIT   VALUE : DESCRIPTION", aligned in columns.
std::string HeaderLine(const std::string& mnemonic, const std::string& unit, const std::string& value,
                       const std::string& description) {
  // The mnemonic and unit are padded to column 17 and the value to column 43. A longer part is not
  // cut; it only pushes the next column right.
  std::string line = " " + Mnemonic(mnemonic) + "." + Unit(unit);
  PadTo(line, 17);
  line += ' ';
  line += OneLine(value);
  PadTo(line, 43);
  line += " : ";
  line += OneLine(description);
  return line;
}

std::string AttrValueText(const TKVRAttr& attr) {
  if (attr.Value.Kind() == VariantKind::Double) return FloatToStrExact(attr.Value.DoubleValue());
  return attr.Value.ToText();
}

std::string AttrLine(const TKVRAttr& attr) {
  std::string description, unit;
  SplitComment(attr.Comment, description, unit);
  return HeaderLine(attr.Name, unit, AttrValueText(attr), description);
}

// This runs before any text is produced, so a bad point yields no partial output. The point number
// in the message is 1-based.
void CheckFinite(const std::vector<const TKVR*>& kvrs) {
  for (const TKVR* kvr : kvrs)
    for (int32_t i = 0; i < kvr->Count(); ++i)
      if (!std::isfinite(kvr->Point(i).x) || !std::isfinite(kvr->Point(i).y))
        throw TarvoError("KVR \"" + kvr->Name + "\": точка " + std::to_string(i + 1) +
                         " не конечное число, в LAS ее не записать");
}

// The result is true only when no KVR ever rises and at least one step somewhere falls. KVRs of
// single points or equal X values alone stay ascending.
bool RunsDownwards(const std::vector<const TKVR*>& kvrs) {
  bool down = false;
  for (const TKVR* kvr : kvrs)
    for (int32_t i = 1; i < kvr->Count(); ++i) {
      if (kvr->Point(i).x > kvr->Point(i - 1).x) return false;
      down = down || kvr->Point(i).x < kvr->Point(i - 1).x;
    }
  return down;
}

// The first KVR's NULL attribute when it is a number, else -999.25; when a point holds
// that value, the first of -9999.25, -99999.25, ... that none holds.
double ChooseNull(const std::vector<const TKVR*>& kvrs) {
  const auto held = [&](double v) {
    for (const TKVR* kvr : kvrs)
      for (int32_t i = 0; i < kvr->Count(); ++i)
        if (kvr->Point(i).x == v || kvr->Point(i).y == v) return true;
    return false;
  };
  const TKVRAttr* attr = kvrs.front()->Attrs.Find("NULL");
  // The stored NULL is used only when it is a finite double that no X or Y equals.
  if (attr != nullptr && attr->Value.Kind() == VariantKind::Double && std::isfinite(attr->Value.DoubleValue()) &&
      !held(attr->Value.DoubleValue()))
    return attr->Value.DoubleValue();
  double power = 1000;
  while (held(0.75 - power)) power *= 10;
  return 0.75 - power;
}

// Writes v right-aligned in a field of kFieldWidth (wider when it needs, always after a
// blank) at p; returns the end. [p, p + kFieldWidth + 32) must be writable.
char* WriteField(char* p, double v) {
  char buf[32];
  const size_t n = static_cast<size_t>(FloatToCharsExact(buf, v) - buf);
  // A value is always preceded by at least one blank. An 8-character number gets 4 blanks, making
  // 12; a 14-character one gets 1, making 15.
  const size_t pad = n < kFieldWidth ? kFieldWidth - n : 1;
  std::memset(p, ' ', pad);
  std::memcpy(p + pad, buf, n);
  return p + pad + n;
}

// First, last and the common step of the index rows; step 0 when they are not evenly
// spaced (a step of up to 12 significant digits within a relative 1e-9).
class TIndexStats {
 public:
  void Add(double x) {
    if (count_ == 0) first_ = x;
    if (count_ == 1) {
      // The first difference is rounded to 12 significant digits, so 1500.1 - 1500 gives the step
      // 0.1 rather than 0.0999999999999091.
      step_ = StrToFloat(FloatToStrG(x - first_, 12));
      // A repeated first X gives step 0, which is irregular from the start.
      regular_ = step_ != 0;
    }
    if (count_ >= 2 && regular_) {
      const double expected = first_ + static_cast<double>(count_) * step_;
      // Each later X is checked against first + count * step, not against the previous X, so
      // errors cannot accumulate. Once irregular, the series stays irregular.
      regular_ = std::fabs(x - expected) <= 1e-9 * std::max({std::fabs(x), std::fabs(expected), std::fabs(step_)});
    }
    last_ = x;
    ++count_;
  }
  double First() const { return first_; }
  double Last() const { return last_; }
  double Step() const { return regular_ ? step_ : 0; }

 private:
  double first_ = 0, last_ = 0, step_ = 0;
  int64_t count_ = 0;
  bool regular_ = false;
};

// The data rows: a merge of the KVRs' point sequences that keeps each one's order.
std::string DataRows(const std::vector<const TKVR*>& kvrs, bool descending, double null, TIndexStats& stats) {
  // rowBytes is the worst case one row can take: kFieldWidth + 32 for each of the index and curve
  // fields, plus CR LF. This matches WriteField's writable-range contract.
  const size_t rowBytes = (kvrs.size() + 1) * (kFieldWidth + 32) + 2;
  size_t rowsEstimate = 1;
  for (const TKVR* kvr : kvrs) rowsEstimate = std::max(rowsEstimate, static_cast<size_t>(kvr->Count()));
  // The first allocation is only an estimate at about 13 bytes per field. The check before each
  // row keeps the buffer at least rowBytes ahead.
  std::string data(rowsEstimate * ((kvrs.size() + 1) * (kFieldWidth + 1) + 2), '\0');
  size_t used = 0;
  std::vector<int32_t> next(kvrs.size(), 0);
  for (;;) {
    bool any = false;
    double x = 0;
    for (size_t k = 0; k < kvrs.size(); ++k) {
      if (next[k] >= kvrs[k]->Count()) continue;
      const double xk = kvrs[k]->Point(next[k]).x;
      // The row's index is the smallest pending X, or the largest when descending.
      if (!any || (descending ? xk > x : xk < x)) x = xk;
      any = true;
    }
    if (!any) break;
    if (data.size() - used < rowBytes) data.resize(std::max(data.size() * 2, used + rowBytes));
    char* p = WriteField(data.data() + used, x);
    for (size_t k = 0; k < kvrs.size(); ++k) {
      // Every KVR whose next point has this X gives one value and advances by one. A repeated X
      // within a KVR therefore produces a second row. For A at X 1, 2 and B at X 2, 3, the rows
      // are 1 (A, NULL), 2 (A, B) and 3 (NULL, B).
      const bool has = next[k] < kvrs[k]->Count() && kvrs[k]->Point(next[k]).x == x;
      p = WriteField(p, has ? kvrs[k]->Point(next[k]++).y : null);
    }
    *p++ = '\r';
    *p++ = '\n';
    used = static_cast<size_t>(p - data.data());
    stats.Add(x);
  }
  // The buffer is cut back to the bytes actually written.
  data.resize(used);
  return data;
}

}  // namespace

std::string CurveMnemonic(const TKVR& kvr) {
  const std::string& y = kvr.YName;
  const std::string& name = kvr.Name;
  // For YName "GR", "GR:2" qualifies, while "GR:A" does not and is written as "GR_A".
  bool unique = !y.empty() && name.size() > y.size() + 1 && name.compare(0, y.size(), y) == 0 && name[y.size()] == ':';
  for (size_t i = y.size() + 1; unique && i < name.size(); ++i) unique = name[i] >= '0' && name[i] <= '9';
  return Mnemonic(name == y || unique ? y : name);
}

std::string WriteLAS(const std::vector<const TKVR*>& kvrs) {
  CheckFinite(kvrs);
  const double null = ChooseNull(kvrs);
  TIndexStats stats;
  // The data rows must be rendered before the header, because STRT, STOP and STEP come from stats.
  const std::string data = DataRows(kvrs, RunsDownwards(kvrs), null, stats);

  const TKVR& head = *kvrs.front();
  const int attrCount = head.Attrs.Count();
  int lastWell = -1;
  // Every attribute up to the last well mnemonic goes to ~Well, including unknown names in
  // between; lastWell stays -1 when there is none.
  for (int i = 0; i < attrCount; ++i)
    if (IsWellMnemonic(head.Attrs.Get(i).Name)) lastWell = i;

  struct Computed {
    const char* name;
    std::string value;
    const char* description;
    std::string unit;
  };
  const Computed computed[] = {{"STRT", FloatToStrExact(stats.First()), "START DEPTH", head.XDim},
                               {"STOP", FloatToStrExact(stats.Last()), "STOP DEPTH", head.XDim},
                               {"STEP", FloatToStrExact(stats.Step()), "STEP", head.XDim},
                               {"NULL", FloatToStrExact(null), "NULL VALUE", ""}};
  const auto inWell = [&](std::string_view name) {
    for (int i = 0; i <= lastWell; ++i)
      if (SameText(head.Attrs.Get(i).Name, name)) return true;
    return false;
  };

  std::vector<std::string> lines = {"~Version information",
                                    HeaderLine("VERS", "", "2.0", "CWLS log ASCII Standard - VERSION 2.0"),
                                    HeaderLine("WRAP", "", "NO", "One line per depth step"), "~Well information"};
  // Computed items and WELL that are missing from the ~Well part are written first.
  for (const Computed& c : computed)
    if (!inWell(c.name)) lines.push_back(HeaderLine(c.name, c.unit, c.value, c.description));
  if (!inWell("WELL")) lines.push_back(HeaderLine("WELL", "", head.Comment, "WELL"));
  for (int i = 0; i <= lastWell; ++i) {
    const TKVRAttr& attr = head.Attrs.Get(i);
    const Computed* c = nullptr;
    for (const Computed& candidate : computed)
      if (SameText(attr.Name, candidate.name)) c = &candidate;
    if (c == nullptr) {
      lines.push_back(AttrLine(attr));
      continue;
    }
    std::string description, unit;
    SplitComment(attr.Comment, description, unit);
    // An attribute named like a computed item keeps its own name and description. Its value and
    // unit are replaced by the computed ones, the unit coming from XDim.
    lines.push_back(HeaderLine(attr.Name, c->unit, c->value, description));
  }

  lines.push_back("~Curve information");
  lines.push_back(HeaderLine(head.XName, head.XDim, "", head.XComment));
  for (const TKVR* kvr : kvrs) lines.push_back(HeaderLine(CurveMnemonic(*kvr), kvr->YDim, "", kvr->YComment));
  // The ~Parameter section appears only when attributes remain after the last well mnemonic.
  if (lastWell + 1 < attrCount) {
    lines.push_back("~Parameter information");
    for (int i = lastWell + 1; i < attrCount; ++i) lines.push_back(AttrLine(head.Attrs.Get(i)));
  }
  lines.push_back("~A");

  std::string header;
  for (const std::string& line : lines) header += line + "\r\n";
  return Utf8ToCp1251(header) + data;
}

}  // namespace tarvo::las
