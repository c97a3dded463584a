/*
 * Brings the engine up and down around a project folder. Startup locks the folder, reads settings,
 * connects storage, loads the project and initialises the chart module, and on any failure it
 * undoes the lock and storage. Shutdown runs its steps in a fixed order, keeps going past failures
 * and rethrows the first one. started_ guards both methods, so each runs once per cycle.
 * Command-line options can name a macro or a template to run after start-up.
 */
#include <exception>
#include <filesystem>

#include "core/app_paths.h"
#include "core/errors.h"
#include "core/host_services.h"
#include "core/kvr_list.h"
#include "core/text_codec.h"
#include "engine/engine.h"
#include "engine/gx_link.h"
#include "engine/project_lock.h"
#include "engine/text_utils.h"
#include "modhost/module_host.h"

namespace tarvo {

namespace {

constexpr const char* kDebugStart = "---------------------START Debug";
constexpr const char* kDebugEnd = "---------------------END Debug";

TSettings ReadSettingsOrDefaults(const std::string& file) {
  try {
    return TSettings::Read(file);
  } catch (const std::exception&) {
    return TSettings{};  // an unreadable file gives the defaults
  }
}

}  // namespace

void TEngine::Startup() {
  if (started_) return;
  // The lock is taken first and outside the try, so a folder held elsewhere leaves nothing to
  // undo.
  projectLock_->Acquire(ProjectFolder());
  try {
    tempFolder_ = SystemTempFolder();
    settings_ = ReadSettingsOrDefaults(SettingsFile());
    state_.Debug.On = settings_.DebugLog;

    // A failed connection only shows a message; start-up goes on without storage.
    if (storage_ != nullptr) ConnectStorage(settings_.Storage);

    if (state_.Debug.On) {
      state_.Debug.Lines.Clear();
      state_.Debug.Lines.Add(kDebugStart);
    }

    list_->ProjectName = "Default";
    try {
      list_->LoadProject();
    } catch (const std::exception& e) {
      throw TarvoError("Не удалось загрузить проект из папки " + ProjectFolder() + ": " + e.what());
    }
    GX().InitGX(host_);
    host_.RefreshList();
  } catch (...) {
    // Rollback clears the list and drops the lock, so a later Startup can take the folder again;
    // started_ stays false.
    ReleaseProject();
    if (storage_ != nullptr) storage_->Close();
    storageConnected_ = false;
    throw;
  }
  started_ = true;
}

bool TEngine::ConnectStorage(const TStorageSettings& settings) {
  if (storage_ == nullptr) return false;
  try {
    storageConnected_ = storage_->Connect(settings);
  } catch (const std::exception&) {
    storageConnected_ = false;
  }
  if (!storageConnected_)
    host_.ShowMessage(
        "Невозможно подключиться к БД хранилища ! Функции работы с хранилищем недоступны !",
        "Ошибка !", IHostServices::Icon::Error);
  return storageConnected_;
}

TStartupOptions ParseStartupOptions(const std::vector<std::string>& args) {
  TStartupOptions options;
  options.Developer = !args.empty() && args[0] == "-d";
  auto valueOf = [&args](std::string_view option) -> std::string {
    // Each option is looked for only at indexes 0 and 1. For example, {"-d","-m","x"} gives Macro
    // "x", but {"-d","x","-m","y"} gives none, because "-m" sits at index 2.
    for (size_t pos = 0; pos < 2; ++pos)
      if (pos + 1 < args.size() && args[pos] == option) return args[pos + 1];
    return {};
  };
  options.Macro = valueOf("-m");
  options.Template = valueOf("-t");
  return options;
}

void TEngine::RunStartupOptions(const TStartupOptions& options) {
  std::error_code ec;
  if (!options.Macro.empty() && std::filesystem::is_regular_file(MacroFile(options.Macro), ec))
    RunCommand("IRunMacro", {options.Macro});
  if (!options.Template.empty() &&
      std::filesystem::is_regular_file(AppPath(appFolder_, "\\Templates\\" + options.Template), ec)) {
    list_->AddNew("AutoCanvaCreate", options.Template);
    RunCommand("IRunGX", {});
  }
}

void TEngine::ReleaseProject() {
  list_->Clear();
  projectLock_->Release();
}

void TEngine::Shutdown(bool saveProject) {
  if (!started_) return;
  // Cleared first, so a Shutdown that rethrows is not run a second time.
  started_ = false;
  std::exception_ptr firstFailure;
  auto step = [&firstFailure](auto&& action) {
    try {
      action();
    } catch (...) {
      if (!firstFailure) firstFailure = std::current_exception();
    }
  };

  step([&] { settings_.WriteBack(SettingsFile()); });
  step([&] {
    if (storage_ != nullptr) storage_->Close();
    storageConnected_ = false;
  });
  step([&] { GX().DoneGX(); });
  step([&] {
    if (saveProject) list_->SaveProject();
  });
  // Called directly, after the save has been tried whether or not it threw.
  ReleaseProject();
  // KVRs made by a module may depend on its code: unload only after they are gone.
  step([&] { modules_->UnloadAll(); });
  step([&] {
    if (!state_.Debug.On) return;
    state_.Debug.Lines.Add(kDebugEnd);
    WriteTextLines(DebugLogFile(), state_.Debug.Lines.Lines());
  });
  if (firstFailure) std::rethrow_exception(firstFailure);
}

}  // namespace tarvo
