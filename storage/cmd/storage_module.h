#pragma once

#include <memory>

#include "engine/storage_link.h"
#include "storage/cmd/visual_kvr_storage.h"
#include "storage/kvr_storage.h"
#include "storage/cmd/kvrstoragecmd_global.h"

namespace tarvo {

class TEngine;

// The storage layer of a running program: the one TKVRStorage, bound to the engine's
// working list, the engine's link to it (Connect at start-up, Close at shutdown) and
// the six storage commands, which the constructor binds into the engine's command
// table. Attach it with engine.AttachStorage(&module) before Startup; it must outlive
// the engine's use of it.
class KVRSTORAGECMD_EXPORT TStorageModule : public IStorageLink {
 public:
  explicit TStorageModule(TEngine& engine);
  ~TStorageModule() override;

  bool Connect(const TStorageSettings& settings) override;
  void Close() override;

  // The storage, bound to the engine's working list.
  TKVRStorage& Storage();
  // A binding of a storage browser's list view to this storage; its commands run
  // through the engine's dispatcher.
  std::unique_ptr<TVisualKVRStorage> MakeView(IStorageListView& view);

 private:
  void BindCommands();

  TEngine& engine_;
  TKVRStorage storage_;
};

// The name of the group ISaveSTKVRToDir creates for the date-time dt (days since
// 30.12.1899): "dd.mm.yyyy h:nn:ss".
KVRSTORAGECMD_EXPORT std::string StorageStampName(double dt);

}  // namespace tarvo
