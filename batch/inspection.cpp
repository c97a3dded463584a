/*
 * Gathers and prints what the inspection options show, either as aligned text tables or as one
 * indented JSON document. ModuleListing flattens the module menu into libraries and their
 * functions, and StorageGroupListing resolves a storage group and reads its children. The Print
 * functions then write these listings, the command listing or the working list to the given
 * stream. SummaryJson is shared by the --list and --show JSON output, so both describe a KVR with
 * the same fields. ordered_json keeps keys in insertion order.
 */
#include "batch/inspection.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "batch/text_table.h"
#include "core/kvr_list.h"
#include "core/number_text.h"
#include "modhost/module_menu.h"
#include "storage/kvr_storage.h"

namespace tarvo {

using Json = nlohmann::ordered_json;

namespace {

void Dump(const Json& doc, std::ostream& out) {
  // Names read from old files may hold bytes that are no UTF-8: replaced, never fatal.
  out << doc.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
}

// Any type value outside the four known ones prints as "?" rather than failing.
const char* AttrTypeName(uint8_t type) {
  switch (type) {
    case atString: return "String";
    case atInteger: return "Integer";
    case atReal: return "Real";
    case atDate: return "Date";
  }
  return "?";
}

// "Name [unit]", the unit left out when empty.
std::string AxisText(const std::string& name, const std::string& dim) {
  return dim.empty() ? name : name + " [" + dim + "]";
}

struct XRange {
  double Min = 0, Max = 0;
};

// Compares the x of every point, so the order of the points does not matter: x values 3, 1, 2 give
// 1 .. 3. With no points it returns false and leaves range untouched.
bool RangeOfX(const TKVR& kvr, XRange& range) {
  if (kvr.Count() == 0) return false;
  auto [lo, hi] = std::minmax_element(kvr.Points(), kvr.Points() + kvr.Count(),
                                      [](const TKVRPoint& a, const TKVRPoint& b) { return a.x < b.x; });
  range = {lo->x, hi->x};
  return true;
}

Json AxisJson(const std::string& name, const std::string& dim, const std::string& comment) {
  return Json{{"name", name}, {"unit", dim}, {"comment", comment}};
}

// x_range is a two-number array, or null for a KVR without points.
Json SummaryJson(const TKVRList& list, int index) {
  const TKVR& kvr = list.Get(index);
  XRange range;
  const bool hasPoints = RangeOfX(kvr, range);
  return Json{{"index", index},
              {"marked", kvr.Marked()},
              {"name", kvr.Name},
              {"comment", kvr.Comment},
              {"x", AxisJson(kvr.XName, kvr.XDim, kvr.XComment)},
              {"y", AxisJson(kvr.YName, kvr.YDim, kvr.YComment)},
              {"points", kvr.Count()},
              {"x_range", hasPoints ? Json::array({range.Min, range.Max}) : Json(nullptr)}};
}

// The points of range that exist: [first, end).
std::pair<int, int> ClampRange(TPointRange range, int count) {
  // Caps both ends at count, and the max keeps end no smaller than first. With 10 points, 3:20
  // gives [3,10), 12: gives the empty [10,10), and 5:5 gives [5,6).
  const int first = std::min(range.First, count);
  const int end = range.Last < 0 ? count : std::min(range.Last + 1, count);
  return {first, std::max(first, end)};
}

}  // namespace

std::vector<TModuleListing> ModuleListing(const std::string& appFolder) {
  TModuleMenu menu(appFolder);
  TModuleMenuOptions options;
  options.ReadOnly = true;
  // Module items are treated as leaves: their children are taken as functions and not walked
  // further. The lambda receives itself as self because a lambda cannot name itself. at() throws
  // if a module's Tag is not an index into ModulePaths.
  menu.Build(options);
  std::vector<TModuleListing> modules;
  // Depth first, in menu order: libraries may sit in sub-folders of Modules.
  auto walk = [&](const TModuleMenuItem& item, auto& self) -> void {
    if (item.Kind == TModuleMenuItemKind::Module) {
      TModuleListing module{menu.Table().ModulePaths.at(static_cast<size_t>(item.Tag)), item.Caption,
                            item.Hint, {}};
      for (const TModuleMenuItem& f : item.Items)
        module.Functions.push_back({f.Name, f.Caption, f.Hint, !f.Visible});
      modules.push_back(std::move(module));
      return;
    }
    for (const TModuleMenuItem& child : item.Items) self(child, self);
  };
  walk(menu.Root(), walk);
  return modules;
}

bool StorageGroupListing(TKVRStorage& storage, std::string& path,
                         std::vector<TStorageItemListing>& items) {
  // Normalises the path before resolving it: "Runs" becomes "\Runs\", and "" becomes "\". The
  // insert also keeps back() from being called on an empty string.
  if (path.empty() || path.front() != '\\') path.insert(path.begin(), '\\');
  if (path.back() != '\\') path.push_back('\\');
  const int32_t group = storage.ResolvePath(path);
  if (group == kStorageNotFound) return false;
  // path is overwritten with the storage's own path text, and that is what the caller prints.
  path = storage.PathText();
  // group is an int32 from ResolvePath, so only digits enter the query text.
  const TQueryResult rows = storage.Query("SELECT * FROM kvr WHERE parent_id =" + std::to_string(group));
  std::vector<TStorageItemListing> groups, kvrs;
  for (size_t r = 0; r < rows.RowCount(); ++r) {
    // obj_type 1 marks a group; any other value counts as a KVR.
    TStorageItemListing item{rows.IntValue(r, "obj_type") == 1, rows.Value(r, "kvrname"),
                             rows.Value(r, "kvrcomment"), rows.Value(r, "xname"), rows.Value(r, "yname"), 0};
    if (!item.IsGroup)
      item.Points = std::stoll(storage.SelectValue("SELECT COUNT(*) FROM ots_" + rows.Value(r, "id")));
    (item.IsGroup ? groups : kvrs).push_back(std::move(item));
  }
  // Groups come first, then KVRs, each kind in the row order of the query.
  items = std::move(groups);
  items.insert(items.end(), kvrs.begin(), kvrs.end());
  return true;
}

// Plain output is one macro-style line per command; JSON gives each name with its argument names
// as an array.
void PrintCommands(const std::vector<TCommandListingEntry>& commands, std::ostream& out, bool json) {
  if (!json) {
    for (const TCommandListingEntry& c : commands) out << CommandListingLine(c) << '\n';
    return;
  }
  Json doc = Json::array();
  for (const TCommandListingEntry& c : commands) doc.push_back({{"name", c.Name}, {"args", c.ArgNames}});
  Dump(doc, out);
}

void PrintFunctions(const std::vector<TModuleListing>& modules, std::ostream& out, bool json) {
  if (json) {
    Json doc = Json::array();
    for (const TModuleListing& m : modules) {
      Json functions = Json::array();
      for (const TFunctionListing& f : m.Functions)
        functions.push_back({{"name", f.Name}, {"caption", f.Caption}, {"hint", f.Hint}, {"hidden", f.Hidden}});
      doc.push_back({{"module", m.Path}, {"caption", m.Caption}, {"hint", m.Hint}, {"functions", functions}});
    }
    Dump(doc, out);
    return;
  }
  if (modules.empty()) out << "No module libraries in the Modules folder.\n";
  for (const TModuleListing& m : modules) {
    out << m.Path << "  " << m.Caption;
    // The hint is printed only when it adds something to the caption, with the same rule applied
    // per function below. Hidden functions show a note in place of their caption, while JSON keeps
    // the raw caption plus a hidden flag.
    if (!m.Hint.empty() && m.Hint != m.Caption) out << " — " << m.Hint;
    out << '\n';
    TTextTable table({"Function", "Caption", "Hint"});
    for (const TFunctionListing& f : m.Functions)
      table.AddRow({f.Name, f.Hidden ? "(hidden in the menu)" : f.Caption, f.Hint == f.Caption ? "" : f.Hint});
    // A module whose function table is empty gets a note instead of a bare table heading.
    if (table.Empty()) out << "  (no functions can be listed)\n";
    else table.Print(out, "  ");
    out << '\n';
  }
}

void PrintList(const TKVRList& list, std::ostream& out, bool json) {
  if (json) {
    Json doc = Json::array();
    for (int i = 0; i < list.Count(); ++i) doc.push_back(SummaryJson(list, i));
    Dump(doc, out);
    return;
  }
  if (list.Count() == 0) {
    out << "The working list is empty.\n";
    return;
  }
  // The second list holds one flag per column, set only for the numeric columns # and Points.
  TTextTable table({"#", "Mark", "Name", "Comment", "X", "Y", "Points", "X range"},
                   {true, false, false, false, false, false, true, false});
  for (int i = 0; i < list.Count(); ++i) {
    const TKVR& kvr = list.Get(i);
    XRange range;
    const std::string xRange = RangeOfX(kvr, range) ? FloatToStr(range.Min) + " .. " + FloatToStr(range.Max) : "";
    table.AddRow({std::to_string(i), kvr.Marked() ? "*" : "", kvr.Name, kvr.Comment,
                  AxisText(kvr.XName, kvr.XDim), AxisText(kvr.YName, kvr.YDim), std::to_string(kvr.Count()),
                  xRange});
  }
  table.Print(out);
  // Ends with a count line, for example "3 KVR, 1 marked".
  out << list.Count() << " KVR, " << list.MarkedCount() << " marked\n";
}

void PrintKVR(const TKVRList& list, int index, TPointRange range, std::ostream& out, bool json) {
  const TKVR& kvr = list.Get(index);
  // The requested range is clamped to the points that exist, so an out-of-range --points never
  // indexes past the end.
  const auto [first, end] = ClampRange(range, kvr.Count());
  if (json) {
    Json doc = SummaryJson(list, index);
    Json attrs = Json::array();
    for (int a = 0; a < kvr.Attrs.Count(); ++a) {
      const TKVRAttr& attr = kvr.Attrs.Get(a);
      attrs.push_back({{"name", attr.Name}, {"type", AttrTypeName(attr.AttrType)},
                       {"value", attr.Value.ToText()}, {"comment", attr.Comment}});
    }
    doc["attributes"] = attrs;
    // first_point lets a script map entry i of point_values to point index first_point + i.
    doc["first_point"] = first;
    Json points = Json::array();
    for (int p = first; p < end; ++p) points.push_back({kvr.Point(p).x, kvr.Point(p).y});
    doc["point_values"] = points;
    Dump(doc, out);
    return;
  }
  out << "KVR " << index << " of " << list.Count() << (kvr.Marked() ? ", marked" : "") << '\n';
  TTextTable header({"", "", "", ""});
  header.AddRow({"Name", kvr.Name, "", kvr.Comment});
  header.AddRow({"X", kvr.XName, kvr.XDim, kvr.XComment});
  header.AddRow({"Y", kvr.YName, kvr.YDim, kvr.YComment});
  header.Print(out, "  ", false);
  out << "Attributes: " << kvr.Attrs.Count() << '\n';
  TTextTable attrs({"Name", "Type", "Value", "Comment"});
  for (int a = 0; a < kvr.Attrs.Count(); ++a) {
    const TKVRAttr& attr = kvr.Attrs.Get(a);
    attrs.AddRow({attr.Name, AttrTypeName(attr.AttrType), attr.Value.ToText(), attr.Comment});
  }
  if (!attrs.Empty()) attrs.Print(out, "  ");
  out << "Points: " << kvr.Count();
  // The "shown" part appears only when the range cuts points off: with 10 points, 3:20 prints
  // "shown 3 to 9".
  if (first > 0 || end < kvr.Count()) out << ", shown " << first << " to " << end - 1;
  out << '\n';
  TTextTable points({"#", "X", "Y"}, {true, true, true});
  for (int p = first; p < end; ++p)
    points.AddRow({std::to_string(p), FloatToStr(kvr.Point(p).x), FloatToStr(kvr.Point(p).y)});
  if (!points.Empty()) points.Print(out, "  ");
}

void PrintStorageGroup(const std::string& path, const std::vector<TStorageItemListing>& items,
                       std::ostream& out, bool json) {
  if (json) {
    Json doc = {{"group", path}, {"items", Json::array()}};
    for (const TStorageItemListing& item : items) {
      Json entry = {{"kind", item.IsGroup ? "group" : "kvr"}, {"name", item.Name}, {"comment", item.Comment}};
      // Groups carry only kind, name and comment. The axis names and point count belong to KVRs
      // alone.
      if (!item.IsGroup) {
        entry["x_name"] = item.XName;
        entry["y_name"] = item.YName;
        entry["points"] = item.Points;
      }
      doc["items"].push_back(entry);
    }
    Dump(doc, out);
    return;
  }
  out << "Group " << path << '\n';
  if (items.empty()) {
    out << "  (empty)\n";
    return;
  }
  TTextTable table({"Kind", "Name", "Comment", "X", "Y", "Points"},
                   {false, false, false, false, false, true});
  for (const TStorageItemListing& item : items) {
    // Text rows mark groups with a trailing backslash and leave the KVR-only cells out.
    if (item.IsGroup) table.AddRow({"group", item.Name + "\\", item.Comment});
    else table.AddRow({"KVR", item.Name, item.Comment, item.XName, item.YName, std::to_string(item.Points)});
  }
  table.Print(out, "  ");
}

}  // namespace tarvo
