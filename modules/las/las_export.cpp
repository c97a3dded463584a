/*
 * Exports the marked KVRs into one LAS file. After checking that some KVR is marked and holds
 * points, it asks the host for a path named after the first one, builds the whole text with
 * WriteLAS and writes it with WriteFileAtomic.
 */
#include "modules/las/las_export.h"

#include "core/app_paths.h"
#include "core/file_io.h"
#include "core/host_services.h"
#include "modules/las/las_module.h"
#include "modules/las/las_writer.h"

namespace tarvo::las {

int32_t ExportLAS(TKVRList& list) {
  if (list.MarkedCount() == 0) return 2;
  std::vector<const TKVR*> kvrs;
  bool anyPoints = false;
  for (int32_t n = 0; n < list.MarkedCount(); ++n) {
    kvrs.push_back(list.GetMarked(n));
    anyPoints = anyPoints || kvrs.back()->Count() > 0;
  }
  if (!anyPoints) return 3;

  IHostServices& host = Host(list);
  IHostServices::FileDialog dialog;
  dialog.caption = "Экспорт LAS";
  dialog.filter = "Файлы LAS (*.las)|*.las|Все файлы (*.*)|*.*";
  dialog.defaultExt = "las";
  dialog.fileName = SafeFileName(kvrs.front()->Name) + ".las";
  std::string path;
  if (!host.ChooseSaveFile(dialog, path)) return 0;
  // WriteLAS sits inside the try too, so a TarvoError from building the text is reported like a
  // file error and also gives 1.
  try {
    WriteFileAtomic(path, WriteLAS(kvrs), TReplaceMode::KeepReplaced);
  } catch (const TarvoError& e) {
    host.ShowMessage("Файл LAS \"" + path + "\" не записан: " + e.what() + ".", {}, IHostServices::Icon::Error);
    return 1;
  }
  return 0;
}

}  // namespace tarvo::las
