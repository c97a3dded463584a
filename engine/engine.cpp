/*
 * Builds one engine: the constructor trims the application folder, creates the module host, an
 * empty working list, the project lock and a do-nothing chart link, then points the list at the
 * project folder and the host and binds the command groups. Attached front-end objects are only
 * stored as pointers the engine does not own. GX() falls back to the do-nothing link while none is
 * attached. The settings, project and debug-log paths all derive from the trimmed folder.
 */
#include "engine/engine.h"

#include "core/errors.h"
#include "core/kvr_list.h"
#include "engine/builtin_commands.h"
#include "engine/gx_link.h"
#include "engine/message_table.h"
#include "engine/project_lock.h"
#include "modhost/module_host.h"

namespace tarvo {

namespace {
// Drops every trailing '/' but keeps a lone "/", so a root folder never becomes empty; e.g.
// "/opt/app//" becomes "/opt/app", and the path helpers below then add exactly one separator.
std::string WithoutTrailingSeparator(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}
}  // namespace

// modules_ reads appFolder_, which is declared earlier and so already holds the trimmed folder
// when modules_ is built.
TEngine::TEngine(std::string appFolder, IHostServices& host)
    : appFolder_(WithoutTrailingSeparator(std::move(appFolder))),
      host_(host),
      excludedNames_{".svn"},
      modules_(std::make_unique<TModuleHost>(appFolder_)),
      list_(std::make_unique<TKVRList>("")),
      projectLock_(std::make_unique<TProjectLock>()),
      noGX_(std::make_unique<TNoGXLink>()) {
  // The folder is prepared (created, stale files removed) by the project load, once
  // Startup holds its lock, so a second program on the same folder changes nothing.
  list_->ProjectFolder = ProjectFolder();
  list_->Application = &host_;
  detail::RegisterCommandTable(commands_);
  detail::BindListCommands(*this);
  detail::BindMacroCommands(*this);
  detail::BindValueCommands(*this);
  detail::BindOtherCommands(*this);
  detail::BindEditorCommands(*this);
  detail::BindDynamicMacroCommands(*this);
}

TEngine::~TEngine() = default;

const std::string& TEngine::AppFolder() const { return appFolder_; }
IHostServices& TEngine::Host() { return host_; }
TMDFunctionList& TEngine::Commands() { return commands_; }
TKVRList& TEngine::List() { return *list_; }
TModuleHost& TEngine::Modules() { return *modules_; }

void TEngine::AttachStorage(IStorageLink* storage) { storage_ = storage; }
void TEngine::AttachGX(IGXLink* gx) { gx_ = gx; }
void TEngine::AttachEditors(IEditorHost* editors) { editors_ = editors; }
void TEngine::AttachValueDialogs(IValueDialogs* dialogs) { valueDialogs_ = dialogs; }
void TEngine::AttachDynamicTimer(IDynamicTimer* timer) { dynamicTimer_ = timer; }
IGXLink& TEngine::GX() { return gx_ ? *gx_ : *noGX_; }
IEditorHost* TEngine::Editors() { return editors_; }

TEngineState& TEngine::State() { return state_; }
TValueState& TEngine::Values() { return values_; }
TSettings& TEngine::Settings() { return settings_; }

std::string_view TEngine::Message(int index) const {
  // Any index outside the table raises ListIndexError; e.g. a table of 10 entries accepts 0 to 9.
  if (index < 0 || index >= static_cast<int>(kMessageTable.size())) throw ListIndexError(index);
  return kMessageTable[static_cast<size_t>(index)];
}

const std::vector<std::string>& TEngine::ExcludedNames() const { return excludedNames_; }

std::string TEngine::SettingsFile() const { return appFolder_ + "/TarvoKVR.ini"; }
std::string TEngine::ProjectFolder() const { return appFolder_ + "/Projects/"; }
std::string TEngine::DebugLogFile() const { return appFolder_ + "/DebugInfo.txt"; }

}  // namespace tarvo
