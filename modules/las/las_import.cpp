/*
 * Imports LAS files chosen by the operator into the working list. ImportLAS reads each file
 * through ReadLASFile, turns it into KVRs with PushCurves, then uses ReportLeftOut to tell the
 * operator what was read over. The helpers above give each curve a unique name and turn the header
 * items into attributes. Files are handled one by one, so a failed file is reported and the next
 * one is still tried.
 */
#include "modules/las/las_import.h"

#include <filesystem>
#include <map>
#include <set>

#include "core/file_io.h"
#include "core/host_services.h"
#include "core/text_codec.h"
#include "modules/las/las_module.h"
#include "modules/las/las_text.h"

namespace tarvo::las {
namespace {

std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// The first curve with a mnemonic keeps it; later ones get ":n" from a counter per mnemonic that
// starts at 2, so GR, GR, GR become GR, GR:2, GR:3, and a name already taken by another curve is
// passed over.
std::vector<std::string> UniqueNames(const std::vector<TLASCurve>& curves) {
  std::vector<std::string> names;
  std::set<std::string> used;
  std::map<std::string, int> next;
  for (const TLASCurve& curve : curves) {
    std::string name = curve.mnemonic;
    if (used.count(name) != 0) {
      int& n = next.try_emplace(curve.mnemonic, 2).first->second;
      do name = curve.mnemonic + ":" + std::to_string(n++);
      while (used.count(name) != 0);
    }
    used.insert(name);
    names.push_back(std::move(name));
  }
  return names;
}

// An item whose value reads as a number becomes a real attribute, any other value a string
// attribute; the unit goes into the comment.
void AddAttributes(TKVR& kvr, const std::vector<TLASItem>& items) {
  for (const TLASItem& item : items) {
    const std::string comment = CommentWithUnit(item.description, item.unit);
    double v = 0;
    if (IsNumberValue(item.value, v))
      kvr.Attrs.Add(item.mnemonic, atReal, comment, TVariant::Double(v));
    else
      kvr.Attrs.Add(item.mnemonic, atString, comment, TVariant::String(item.value));
  }
}

std::string WellName(const TLASFile& file) {
  for (const TLASItem& item : file.well)
    if (SameText(item.mnemonic, "WELL")) return item.value;
  return {};
}

std::string JoinNames(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

// What the operator should know about a file imported with rows or curves left out.
void ReportLeftOut(IHostServices& host, const std::string& path, const TLASFile& file) {
  const std::string name = FileName(path);
  if (file.droppedRows > 0) {
    host.ShowMessage("Файл LAS \"" + name + "\": строк данных " + std::to_string(file.rows) + ", в KVR вошли первые " +
                         std::to_string(kMaxKVRPoints) + ", отброшено строк: " + std::to_string(file.droppedRows) + ".",
                     {}, IHostServices::Icon::Warning);
  }
  if (!file.leftOut.empty()) {
    host.ShowMessage("Файл LAS \"" + name + "\": не прочитаны (текстовые кривые и другие наборы данных): " +
                         JoinNames(file.leftOut) + ".",
                     {}, IHostServices::Icon::Information);
  }
}

}  // namespace

TLASFile ReadLASFile(const std::string& path) { return ReadLAS(ReadFile(path)); }

void PushCurves(TKVRList& list, const TLASFile& file) {
  const std::vector<std::string> names = UniqueNames(file.curves);
  const std::string wellName = WellName(file);
  int pushed = 0;
  try {
    // Curves are pushed from last to first and each new KVR is taken at index 0, so the file's
    // first curve ends on top.
    for (size_t k = file.curves.size(); k-- > 0;) {
      const TLASCurve& curve = file.curves[k];
      list.AddNew(names[k], wellName);
      // Counted right after AddNew, so a failure while filling the new KVR also removes it.
      ++pushed;
      TKVR& kvr = list.Get(0);
      kvr.XName = file.index.mnemonic;
      kvr.XDim = file.index.unit;
      kvr.XComment = file.index.description;
      kvr.YName = curve.mnemonic;
      kvr.YDim = curve.unit;
      kvr.YComment = curve.description;
      AddAttributes(kvr, file.well);
      AddAttributes(kvr, file.parameters);
      kvr.SetValues(curve.points);
      list.SetMarked(0, true);
    }
  } catch (...) {
    for (; pushed > 0; --pushed) list.Delete(0);
    throw;
  }
}

int32_t ImportLAS(TKVRList& list) {
  IHostServices& host = Host(list);
  IHostServices::FileDialog dialog;
  dialog.caption = "Импорт LAS";
  dialog.filter = "Файлы LAS (*.las)|*.las|Все файлы (*.*)|*.*";
  dialog.defaultExt = "las";
  std::vector<std::string> paths;
  if (!host.ChooseOpenFiles(dialog, paths)) return 0;

  int32_t result = 0;
  for (size_t i = 0; i < paths.size(); ++i) {
    const std::string& path = paths[i];
    // Percent of files started: with four files the progress shows 0, 25, 50 and 75.
    host.ShowProgress("Импорт LAS: " + FileName(path), static_cast<int>(100 * i / paths.size()));
    try {
      const TLASFile file = ReadLASFile(path);
      // A file with only an index column is reported like a read error and pushes nothing.
      if (file.curves.empty()) throw TLASError(0, "в файле нет кривых, кроме индекса " + file.index.mnemonic);
      PushCurves(list, file);
      ReportLeftOut(host, path, file);
    } catch (const TarvoError& e) {
      host.ShowMessage("Файл LAS \"" + path + "\" не импортирован: " + e.what() + ".", {}, IHostServices::Icon::Error);
      result = 1;
    }
  }
  host.ShowProgress({}, -1);
  return result;
}

}  // namespace tarvo::las
