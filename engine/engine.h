#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/command_table.h"
#include "engine/engine_state.h"
#include "engine/kvrengine_global.h"
#include "engine/settings.h"
#include "engine/storage_link.h"

namespace tarvo {

// The GUI program's command-line options: "-d" first; "-m" macro path and "-t"
// template name, each recognised only when it stands first or second.
struct TStartupOptions {
  bool Developer = false;  // "-d": clears the restricted mode
  std::string Macro;       // "\Macro\x.mrs"
  std::string Template;    // a file name in Templates
};
KVRENGINE_EXPORT TStartupOptions ParseStartupOptions(const std::vector<std::string>& args);

class IDynamicTimer;
class IEditorHost;
class IGXLink;
class IValueDialogs;
class IHostServices;
class TKVRList;
class TModuleHost;
class TProjectLock;

// One running program: settings, message table, engine state, command table,
// working list and module host. No globals: several engines may live in one process,
// each independent of the others.
class KVRENGINE_EXPORT TEngine {
 public:
  // Registers the command table and binds the engine's own commands. host must
  // outlive the engine. Nothing is read or locked before Startup.
  TEngine(std::string appFolder, IHostServices& host);
  ~TEngine();
  TEngine(const TEngine&) = delete;
  TEngine& operator=(const TEngine&) = delete;

  // The application folder, without a trailing separator.
  const std::string& AppFolder() const;
  IHostServices& Host();
  TMDFunctionList& Commands();
  // The working list; the same object for the engine's whole life. It is filled from
  // the project folder by Startup and saved and emptied by Shutdown.
  TKVRList& List();
  TModuleHost& Modules();

  // Front ends attach these before Startup; the engine does not own them and works
  // without any of them (no storage, no chart window, no editor windows).
  void AttachStorage(IStorageLink* storage);
  void AttachGX(IGXLink* gx);
  void AttachEditors(IEditorHost* editors);
  // The value dialogs of IInsertUserConst and of IInsertValue during a macro; without
  // them the engine asks through the host's input box.
  void AttachValueDialogs(IValueDialogs* dialogs);
  IValueDialogs* ValueDialogs() { return valueDialogs_; }
  // The dynamic-macro timer; without one IStartDinamikMacros only records the macro.
  void AttachDynamicTimer(IDynamicTimer* timer);
  IDynamicTimer* DynamicTimer() { return dynamicTimer_; }
  IGXLink& GX();
  IEditorHost* Editors();
  // The attached storage layer, or nullptr.
  IStorageLink* StorageLink() { return storage_; }

  // The command dispatcher: returns the handler's result, or -1 after it has
  // reported a failure itself.
  int32_t RunCommand(const std::string& name, const TCommandArgs& args);

  // The macro runner without the dispatcher (the dynamic-macro timer uses it): 0 when
  // the body ran to its end or to EXIT, -1 when a line failed (after its message box).
  // Throws when the file cannot be read or has no marker line; the engine state is
  // restored in every case.
  int32_t RunMacro(const std::string& macroPath);
  // The file a macro path names: "\Macro\x.mrs" under the application folder (letter
  // case ignored where the exact path does not exist), or an absolute native path.
  std::string MacroFile(const std::string& macroPath) const;

  TEngineState& State();
  TValueState& Values();
  TSettings& Settings();
  std::string_view Message(int index) const;  // the message table
  const std::vector<std::string>& ExcludedNames() const;
  // The system's temporary folder with a trailing separator, read once by Startup.
  const std::string& TempFolder() const { return tempFolder_; }

  std::string SettingsFile() const;   // <app>/TarvoKVR.ini
  std::string ProjectFolder() const;  // <app>/Projects/
  std::string DebugLogFile() const;   // <app>/DebugInfo.txt

  // Start-up without windows: locks and loads the project folder, reads the settings,
  // connects the storage, starts the debug log, initialises the chart module. Throws
  // ProjectLockedError when another program holds the project folder, and TarvoError
  // when the project cannot be loaded; in both cases nothing is left locked, loaded
  // or connected, and nothing was written.
  void Startup();
  // Shutdown: writes the settings back, closes the storage, finalises the chart
  // module, saves (unless saveProject is false) and empties the working list, unlocks
  // the project folder, unloads the module libraries and writes DebugInfo.txt.
  // Every step runs; the first failure is rethrown at the end. Does nothing when
  // Startup did not succeed.
  void Shutdown(bool saveProject = true);
  // After start-up: runs the -m macro, then handles the -t template (a KVR
  // "AutoCanvaCreate" commented with the template name, then IRunGX), each only when
  // its file exists; a missing file is skipped silently.
  void RunStartupOptions(const TStartupOptions& options);
  bool Started() const { return started_; }
  bool StorageConnected() const { return storageConnected_; }
  // Connects the attached storage (again) with settings; on failure shows "Невозможно
  // подключиться к БД хранилища !..." and leaves the storage unconnected. Returns
  // whether it is connected. False without an attached storage.
  bool ConnectStorage(const TStorageSettings& settings);

 private:
  int32_t Dispatch(std::string_view name, const TCommandArgs& args);
  int32_t Failed(const std::string& line, bool debug);
  void CloseDetachedEditors();
  void ReleaseProject();

  std::string appFolder_;
  IHostServices& host_;
  TEngineState state_;
  TValueState values_;
  TSettings settings_;
  std::vector<std::string> excludedNames_;
  std::string tempFolder_;
  TMDFunctionList commands_;
  // Declared before the list so that the list (whose KVRs modules may have made) is
  // destroyed first and the libraries are unloaded after it.
  std::unique_ptr<TModuleHost> modules_;
  std::unique_ptr<TKVRList> list_;
  std::unique_ptr<TProjectLock> projectLock_;
  std::unique_ptr<IGXLink> noGX_;
  IStorageLink* storage_ = nullptr;
  IGXLink* gx_ = nullptr;
  IEditorHost* editors_ = nullptr;
  IValueDialogs* valueDialogs_ = nullptr;
  IDynamicTimer* dynamicTimer_ = nullptr;
  bool started_ = false;
  bool storageConnected_ = false;
};

}  // namespace tarvo
