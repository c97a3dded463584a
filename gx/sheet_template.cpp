/*
 * Reads chart sheet templates from ini files and turns either a template or the working list into
 * a sheet plan of tracks that point at KVRs of the list. ReadSheetTemplate checks the file as it
 * reads and throws TarvoError naming the file, section and key. PlanFromTemplate looks curves up
 * by name and records the ones it cannot find instead of failing.
 */
#include "gx/sheet_template.h"

#include <filesystem>

#include "core/errors.h"
#include "core/ini_file.h"
#include "core/kvr_list.h"
#include "core/number_text.h"

namespace tarvo {

namespace {

std::optional<double> Number(const TIniFile& ini, const std::string& section, const std::string& key) {
  if (!ini.ValueExists(section, key)) return std::nullopt;
  const std::string text = ini.ReadString(section, key, "");
  // A key that is present but empty counts as absent, like a missing key.
  if (text.empty()) return std::nullopt;
  double v;
  if (!TryStrToFloat(text, v))
    throw TarvoError(ini.FileName() + ": [" + section + "] " + key + "=" + text + " не является числом");
  return v;
}

bool StartsWithTrack(const std::string& section) {
  // The name must be longer than "Track", so a section called just "Track" is skipped; only the
  // casings "Track" and "track" match.
  return section.size() > 5 && (section.compare(0, 5, "Track") == 0 || section.compare(0, 5, "track") == 0);
}

}  // namespace

TSheetTemplate ReadSheetTemplate(const std::string& path) {
  if (!std::filesystem::is_regular_file(path)) throw TarvoError("Шаблон планшета не найден: " + path);
  TIniFile ini(path);
  TSheetTemplate sheet;
  sheet.Title = ini.ReadString("Sheet", "Title", std::filesystem::path(path).filename().string());
  sheet.From = Number(ini, "Sheet", "From");
  sheet.To = Number(ini, "Sheet", "To");
  for (const std::string& section : ini.ReadSections()) {
    if (!StartsWithTrack(section)) continue;
    TTrackTemplate track;
    track.Title = ini.ReadString(section, "Title", "");
    const std::string scale = ini.ReadString(section, "Scale", "linear");
    if (scale != "linear" && scale != "log")
      throw TarvoError(path + ": [" + section + "] Scale=" + scale + ": ожидается linear или log");
    track.Logarithmic = scale == "log";
    track.Min = Number(ini, section, "Min");
    track.Max = Number(ini, section, "Max");
    // Curves are read from Curve1 upward and stop at the first missing number; for example, Curve1
    // and Curve3 give only Curve1.
    for (int i = 1; ini.ValueExists(section, "Curve" + std::to_string(i)); ++i) {
      const std::string n = std::to_string(i);
      track.Curves.push_back({ini.ReadString(section, "Curve" + n, ""), ini.ReadString(section, "Color" + n, "")});
    }
    sheet.Tracks.push_back(std::move(track));
  }
  if (sheet.Tracks.empty()) throw TarvoError(path + ": в шаблоне нет ни одного трека ([Track1], ...)");
  return sheet;
}

TSheetPlan PlanFromList(const TKVRList& list) {
  TSheetPlan plan;
  plan.Title = "Планшет";
  const bool marked = list.MarkedCount() > 0;
  for (int i = 0; i < list.Count(); ++i) {
    const TKVR& kvr = list.Get(i);
    // The template marker KVR is never drawn, even when marked.
    if ((marked && !list.IsMarked(i)) || kvr.Name == kAutoCanvaCreate) continue;
    TSheetTrack track;
    track.Title = kvr.Name;
    track.Curves.push_back(&kvr);
    // An empty colour for each curve keeps Colors the same length as Curves.
    track.Colors.emplace_back();
    plan.Tracks.push_back(std::move(track));
  }
  return plan;
}

TSheetPlan PlanFromTemplate(const TSheetTemplate& sheet, const TKVRList& list) {
  TSheetPlan plan;
  plan.Title = sheet.Title;
  plan.From = sheet.From;
  plan.To = sheet.To;
  for (const TTrackTemplate& t : sheet.Tracks) {
    TSheetTrack track;
    track.Title = t.Title;
    track.Logarithmic = t.Logarithmic;
    track.Min = t.Min;
    track.Max = t.Max;
    for (const TCurveTemplate& c : t.Curves) {
      const TKVR* kvr = list.FindByName(c.KVRName);
      if (kvr == nullptr) {
        // A missing KVR still leaves its track in the plan, which may then have no curves.
        plan.Missing.push_back(c.KVRName);
        continue;
      }
      track.Curves.push_back(kvr);
      track.Colors.push_back(c.Color);
    }
    plan.Tracks.push_back(std::move(track));
  }
  return plan;
}

}  // namespace tarvo
