/*
 * Implements the chart module link with Qt windows. InitGX remembers the host and reads the window
 * size and last template from the settings file. RunGX builds a sheet plan from a template or the
 * list and opens a window over it. DoneGX saves the size and template and closes every window.
 * Windows are tracked through QPointer, so a window the user closed turns null instead of
 * dangling.
 */
#include "gx/gx_module.h"

#include <exception>
#include <filesystem>

#include "core/host_services.h"
#include "core/ini_file.h"
#include "core/kvr_list.h"
#include "gx/sheet_template.h"
#include "gx/sheet_window.h"

namespace tarvo {

namespace {

constexpr const char* kSection = "GX";

}  // namespace

TQtGXLink::~TQtGXLink() {
  // Deleting the data of a null QPointer does nothing, so windows already closed are skipped.
  for (const QPointer<TSheetWindow>& sheet : sheets_) delete sheet.data();
}

std::string TQtGXLink::AppFolder() const {
  return host_ == nullptr ? std::string() : std::filesystem::path(host_->ProgramPath()).parent_path().string();
}

std::string TQtGXLink::SettingsFile() const { return AppFolder() + "/TarvoKVR.ini"; }

void TQtGXLink::InitGX(IHostServices& host) {
  host_ = &host;
  try {
    const TIniFile ini(SettingsFile());
    size_ = QSize(ini.ReadInteger(kSection, "Width", 1000), ini.ReadInteger(kSection, "Height", 700));
    lastTemplate_ = ini.ReadString(kSection, "LastTemplate", "");
  } catch (const std::exception&) {
  }
}

void TQtGXLink::DoneGX() {
  for (const QPointer<TSheetWindow>& sheet : sheets_)
    if (sheet) size_ = sheet->size();
  try {
    // Without a host there is no program path to locate the file, so nothing is written.
    if (host_ != nullptr) {
      TIniFile ini(SettingsFile());
      ini.WriteInteger(kSection, "Width", size_.width());
      ini.WriteInteger(kSection, "Height", size_.height());
      ini.WriteString(kSection, "LastTemplate", lastTemplate_);
      ini.UpdateFile();
    }
  } catch (const std::exception&) {
  }
  for (const QPointer<TSheetWindow>& sheet : sheets_) delete sheet.data();
  sheets_.clear();
}

void TQtGXLink::RunGX(TKVRList& list) {
  try {
    Run(list);
  } catch (const std::exception& e) {
    if (host_ != nullptr) host_->ShowMessage(e.what(), "Планшет", IHostServices::Icon::Error);
  } catch (...) {
  }
}

void TQtGXLink::Run(TKVRList& list) {
  TSheetPlan plan;
  if (list.Count() > 0 && list.Get(0).Name == kAutoCanvaCreate) {
    const std::string name = list.Get(0).Comment;
    plan = PlanFromTemplate(ReadSheetTemplate(AppFolder() + "/Templates/" + name), list);
    lastTemplate_ = name;
  } else {
    plan = PlanFromList(list);
  }
  auto* sheet = new TSheetWindow(plan, host_);
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  sheet->resize(size_);
  sheets_.append(sheet);
  sheet->show();
  sheet->raise();
}

QList<TSheetWindow*> TQtGXLink::Sheets() const {
  QList<TSheetWindow*> open;
  for (const QPointer<TSheetWindow>& sheet : sheets_)
    if (sheet) open.append(sheet.data());
  return open;
}

}  // namespace tarvo
