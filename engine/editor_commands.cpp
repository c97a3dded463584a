#include "core/kvr_list.h"
#include "engine/builtin_commands.h"
#include "engine/editor_host.h"
#include "engine/engine.h"

namespace tarvo::detail {

namespace {

// IRefreshKVRForm for one index text: -1, with nothing shown, when the text is not a
// number or, while an editor is open, the index is outside the list.
int32_t RefreshKVRForm(TEngine& engine, const std::string& indexText) {
  int32_t index;
  if (!TryStrToInt(indexText, index)) return -1;
  IEditorHost* editors = engine.Editors();
  if (editors == nullptr || editors->EditorCount() == 0) return 0;
  const TKVRList& list = engine.List();
  if (index < 0 || index >= list.Count()) return -1;
  editors->RefreshEditorsOf(list.Get(index));
  return 0;
}

int32_t RefreshOneForm(TEngine& engine, const TCommandArgs& a) {
  return RefreshKVRForm(engine, a[0]);
}

int32_t RefreshAllForms(TEngine& engine, const TCommandArgs&) {
  for (int i = 0; i < engine.List().Count(); ++i)
    if (RefreshKVRForm(engine, std::to_string(i)) != 0) return -1;
  return 0;
}

// Modal: a macro line waits until the editor is closed. Without editor windows
// (headless front ends) the index is still checked and nothing opens.
int32_t EditKVR(TEngine& engine, const TCommandArgs& a) {
  TKVR& kvr = engine.List().Get(IndexArg(a, 0));
  if (IEditorHost* editors = engine.Editors()) editors->EditModal(kvr);
  return 0;
}

constexpr TEngineCommand kEditorCommands[] = {
    {"IRefreshKVRForm", 1, "index", RefreshOneForm},
    {"IRefreshAllKVRForm", 0, "", RefreshAllForms},
    {"IEditKVR", 1, "index", EditKVR},
};

}  // namespace

void BindEditorCommands(TEngine& engine) { RegisterEngineCommands(engine, kEditorCommands); }

}  // namespace tarvo::detail
