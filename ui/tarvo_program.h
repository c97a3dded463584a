#pragma once

#include <memory>
#include <string>

#include "engine/engine.h"

class QApplication;

namespace tarvo {
class TQtGXLink;
class TStorageModule;
}

namespace tarvo::ui {

class TMainForm;
class TQtHost;
class TQtValueDialogs;

// Application-wide set-up of the GUI program: Qt's Russian translation (standard
// buttons read "Да", "Нет", "Отмена"), the icon theme, the application title.
void SetUpApplication(QApplication& app);

// One running GUI program over an application folder: the engine with its storage and
// value dialogs, and the main window. Start-up and shutdown run in the program's order;
// the engine is the only place that knows about the project, the settings and the
// storage connection.
class TTarvoProgram {
 public:
  // The engine is created and the options' restricted mode applied; nothing is read yet.
  TTarvoProgram(std::string appFolder, const TStartupOptions& options, TQtHost& host);
  // Shuts the engine down (saving the project) when the window did not.
  ~TTarvoProgram();

  // Creates the main window (menus), starts the engine (settings, storage, project),
  // fills the grid and sets the caption; then runs the -m macro and the -t template.
  // Returns false after the reason was shown when the program cannot start.
  bool Start();

  TEngine& Engine() { return *engine_; }
  TQtGXLink& GX() { return *gx_; }
  TMainForm& Window() { return *window_; }
  // The storage layer (the storage browser binds its views to it).
  TStorageModule& StorageModule() { return *storage_; }

 private:
  TStartupOptions options_;
  TQtHost& host_;
  std::unique_ptr<TQtGXLink> gx_;  // outlives the engine that calls it
  std::unique_ptr<TEngine> engine_;
  std::unique_ptr<TStorageModule> storage_;
  std::unique_ptr<TQtValueDialogs> valueDialogs_;
  std::unique_ptr<TMainForm> window_;
};

}  // namespace tarvo::ui
