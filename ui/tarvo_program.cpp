/*
 * Builds and runs the GUI program. The constructor wires an engine to a GX link and a storage
 * module, and Start adds the main window and value dialogs; Window() needs Start to have run
 * first.
 */
#include "ui/tarvo_program.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

#include "engine/message_table.h"
#include "gx/gx_module.h"
#include "storage/cmd/storage_module.h"
#include "ui/dynamic_macro_timer.h"
#include "ui/main_window.h"
#include "ui/engine_view.h"
#include "ui/qt_host.h"
#include "ui/value_dialogs.h"

namespace tarvo::ui {

void SetUpApplication(QApplication& app) {
  app.setApplicationName(Q(kApplicationTitle));
  // The translator is parented to the application, which deletes it; if the Qt translation file is
  // missing it is not installed.
  auto* translator = new QTranslator(&app);
  if (translator->load("qtbase_ru", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(translator);
  // Replaces an unset or bare hicolor theme so that names such as folder resolve; Adwaita supplies
  // icons the chosen theme lacks.
  if (QIcon::themeName().isEmpty() || QIcon::themeName() == "hicolor") QIcon::setThemeName("breeze");
  QIcon::setFallbackThemeName("Adwaita");
}

TTarvoProgram::TTarvoProgram(std::string appFolder, const TStartupOptions& options, TQtHost& host)
    : options_(options), host_(host), gx_(std::make_unique<TQtGXLink>()),
      engine_(std::make_unique<TEngine>(std::move(appFolder), host)) {
  RestrictedMode(*engine_) = !options.Developer;
  engine_->AttachGX(gx_.get());
  // The storage module takes the engine by reference, so it is built after the engine and then
  // attached back to it.
  storage_ = std::make_unique<TStorageModule>(*engine_);
  engine_->AttachStorage(storage_.get());
}

TTarvoProgram::~TTarvoProgram() {
  try {
    engine_->Shutdown();
  } catch (const std::exception&) {
    // Reported by the window when it closed; nothing more can be done here.
  }
  // Dropping the window after Shutdown happens before any member is destroyed; the value dialogs
  // and engine, declared earlier, outlive it.
  window_.reset();
}

bool TTarvoProgram::Start() {
  window_ = std::make_unique<TMainForm>(*engine_, host_);
  new TDynamicMacroTimer(*window_);  // owned by the window
  valueDialogs_ = std::make_unique<TQtValueDialogs>(engine_->Values(), window_.get());
  // The dialogs are created only once the window exists, since it is their parent.
  engine_->AttachValueDialogs(valueDialogs_.get());
  // On failure the caption, startup options and grid fill are all skipped.
  if (!window_->Startup()) return false;
  window_->setWindowTitle(Q(kMainWindowCaption));
  engine_->RunStartupOptions(options_);
  window_->RefreshGrid();
  return true;
}

}  // namespace tarvo::ui
