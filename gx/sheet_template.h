#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tarvo {

class TKVR;
class TKVRList;

// A chart sheet ("планшет") template: a small ini file in Templates/.
//
//   [Sheet]
//   Title=Пример планшета        ; window title (default: the file name)
//   From=0                       ; depth range shown at first (default: all data)
//   To=1000
//   [Track1]                     ; tracks left to right, in file order of the
//   Title=ГК                     ; sections whose name starts with "Track"
//   Scale=log                    ; "linear" (default) or "log"
//   Min=1                        ; value range (default: the curves' range)
//   Max=1000
//   Curve1=GK                    ; KVR names, Curve1, Curve2, ... in order
//   Color1=#0000FF               ; colour of Curve1 (default: a palette colour)
struct TCurveTemplate {
  std::string KVRName;
  std::string Color;  // "#RRGGBB" or a colour name; empty for the default
};

struct TTrackTemplate {
  std::string Title;
  bool Logarithmic = false;
  std::optional<double> Min, Max;
  std::vector<TCurveTemplate> Curves;
};

struct TSheetTemplate {
  std::string Title;
  std::optional<double> From, To;
  std::vector<TTrackTemplate> Tracks;
};

// Reads a template file. Throws TarvoError naming the file, section and key when the
// file is missing, holds no track, or a number or scale cannot be read.
TSheetTemplate ReadSheetTemplate(const std::string& path);

// What a sheet shows: tracks of KVRs of the list.
struct TSheetTrack {
  std::string Title;
  bool Logarithmic = false;
  std::optional<double> Min, Max;
  std::vector<const TKVR*> Curves;
  std::vector<std::string> Colors;  // one per curve, empty for the default
};

struct TSheetPlan {
  std::string Title;
  std::optional<double> From, To;
  std::vector<TSheetTrack> Tracks;
  std::vector<std::string> Missing;  // template curves with no KVR of that name
};

// The KVR name that asks for a template at start-up; its comment names the template.
inline constexpr const char* kAutoCanvaCreate = "AutoCanvaCreate";

// One track per KVR: the marked KVRs in list order, all when none is marked, leaving
// out "AutoCanvaCreate" KVRs.
TSheetPlan PlanFromList(const TKVRList& list);
// The template's tracks with the KVRs found by exact name (the first match).
TSheetPlan PlanFromTemplate(const TSheetTemplate& sheet, const TKVRList& list);

}  // namespace tarvo
