/*
 * Binds the storage to the engine. The constructor registers the storage commands in the engine's
 * command table, and every route to the storage goes through Storage(), which points it at the
 * engine's working list before handing it out. MakeView builds a browser binding whose commands go
 * back through the engine's RunCommand, so they use the same dispatcher as the registered
 * commands. Each registered command takes exactly one argument, a path, and calls its table action
 * with the storage and that path.
 */
#include "storage/cmd/storage_module.h"

#include "core/date_time.h"
#include "engine/engine.h"

namespace tarvo {

// The date text and the time text are joined with one space.
std::string StorageStampName(double dt) { return DateToStr(dt) + " " + TimeToStr(dt); }

TStorageModule::TStorageModule(TEngine& engine) : engine_(engine) { BindCommands(); }

TStorageModule::~TStorageModule() = default;

bool TStorageModule::Connect(const TStorageSettings& s) {
  // Called only to bind the working list, so the storage has it before the first connection.
  Storage();
  return storage_.Connect(s.Host, s.Login, s.Password, s.Name, s.Port);
}

void TStorageModule::Close() { storage_.Disconnect(); }

TKVRStorage& TStorageModule::Storage() {
  storage_.SetKVRList(&engine_.List());
  return storage_;
}

std::unique_ptr<TVisualKVRStorage> TStorageModule::MakeView(IStorageListView& view) {
  return std::make_unique<TVisualKVRStorage>(
      Storage(), view, engine_.Host(),
      [this](const std::string& name, const std::vector<std::string>& args) {
        // Captures this, so a view made here must not be used after the module is gone.
        return engine_.RunCommand(name, args);
      });
}

void TStorageModule::BindCommands() {
  using Action = int32_t (*)(TKVRStorage&, const std::string&);
  struct Entry {
    const char* name;
    const char* argName;
    Action action;
  };
  // The lambdas capture nothing, so they convert to the plain function pointer Action and the
  // table can be static constexpr. Each action returns 0, except ILoadSTKVR, which returns -1 when
  // LoadKVR gives kStorageNotFound.
  static constexpr Entry entries[] = {
      {"IDeleteSTKVR", "KVR path in the storage", [](TKVRStorage& s, const std::string& p) { s.DeleteKVR(p); return 0; }},
      {"IDeleteSTGroup", "group path", [](TKVRStorage& s, const std::string& p) { s.DeleteGroup(p); return 0; }},
      {"ILoadSTKVR", "KVR path in the storage",
       [](TKVRStorage& s, const std::string& p) { return s.LoadKVR(p) == kStorageNotFound ? -1 : 0; }},
      {"ISaveSTKVR", "group path", [](TKVRStorage& s, const std::string& p) { s.SaveMarked(p); return 0; }},
      {"ISaveSTKVRToDir", "parent group path",
       [](TKVRStorage& s, const std::string& p) {
         // Saves into a new subgroup named for the current time: the parent "\A\" gives "\A\" +
         // stamp name + "\".
         s.SaveMarked(p + StorageStampName(Now()) + "\\");
         return 0;
       }},
      {"IMakeSTGroup", "group path", [](TKVRStorage& s, const std::string& p) { s.MakeGroup(p); return 0; }},
  };
  for (const Entry& e : entries) {
    // e is captured by value, so each registration keeps its own action. Calling Storage() on each
    // run rebinds the working list.
    engine_.Commands().Register({e.name, 1, {e.argName}, [this, e](const TCommandArgs& args) -> int32_t {
                                   return e.action(Storage(), args[0]);
                                 }});
  }
}

}  // namespace tarvo
