/*
 * Binds the working-list commands, each of which reads its arguments (IndexArg for indices) and
 * changes the list. Every handler returns 0, so a failure can only leave one as an exception.
 * Header texts are set through one template over a TKVR member pointer.
 */
#include "core/app_paths.h"
#include "core/host_services.h"
#include "core/kvr_list.h"
#include "engine/builtin_commands.h"
#include "engine/editor_host.h"
#include "engine/engine.h"

namespace tarvo::detail {

namespace {

int32_t CreateKVR(TEngine& e, const TCommandArgs& a) {
  e.List().AddNew(a[0], a[1]);
  return 0;
}

int32_t DeleteKVR(TEngine& e, const TCommandArgs&) {
  TKVRList& list = e.List();
  while (TKVR* marked = list.GetMarked(0)) list.Remove(marked);
  return 0;  // the dispatcher closes the editors of the removed KVRs
}

int32_t SelectKVR(TEngine& e, const TCommandArgs& a) {
  e.List().SetMarked(IndexArg(a, 0), true);
  return 0;
}

int32_t DeselectKVR(TEngine& e, const TCommandArgs& a) {
  e.List().SetMarked(IndexArg(a, 0), false);
  return 0;
}

template <typename MarkOf>
void MarkAll(TKVRList& list, MarkOf markOf) {
  for (int i = 0; i < list.Count(); ++i) list.SetMarked(i, markOf(list.IsMarked(i)));
}

int32_t SelectAll(TEngine& e, const TCommandArgs&) {
  MarkAll(e.List(), [](bool) { return true; });
  return 0;
}

int32_t DeselectAll(TEngine& e, const TCommandArgs&) {
  MarkAll(e.List(), [](bool) { return false; });
  return 0;
}

int32_t InvertSelection(TEngine& e, const TCommandArgs&) {
  MarkAll(e.List(), [](bool marked) { return !marked; });
  return 0;
}

int32_t SaveToFile(TEngine& e, const TCommandArgs& a) {
  const TKVR& kvr = e.List().Get(IndexArg(a, 0));
  kvr.SaveToFile(NativePath(a[1]));
  return 0;
}

int32_t LoadFromFile(TEngine& e, const TCommandArgs& a) {
  const std::string& path = a[0];
  TKVRList& list = e.List();
  // The code then reads and deletes index 0, where the added KVR is expected.
  list.AddNew("", "");
  // A file that cannot be read raises here and leaves the empty KVR at the top.
  const int result = list.Get(0).LoadFromFile(NativePath(path));
  // Nonzero removes the half-filled KVR after the message; the command still returns 0.
  if (result != 0) {
    e.Host().ShowMessage("Файл " + path + " содержит не корректные данные! Файл не загружен!");
    list.Delete(0);
  }
  return 0;
}

int32_t MoveToFirst(TEngine& e, const TCommandArgs& a) {
  e.List().Move(IndexArg(a, 0), 0);
  return 0;
}

int32_t MoveToLast(TEngine& e, const TCommandArgs& a) {
  TKVRList& list = e.List();
  // Count() - 1 is the last index; e.g. with 5 KVRs, index 2 moves to 4.
  list.Move(IndexArg(a, 0), list.Count() - 1);
  return 0;
}

int32_t Move(TEngine& e, const TCommandArgs& a) {
  e.List().Move(IndexArg(a, 0), IndexArg(a, 1));
  return 0;
}

// Name and comment are left to AddNew.
void CopyKVR(const TKVR& source, TKVR& clone) {
  clone.CopyAxisTexts(source);
  clone.RelType = source.RelType;
  clone.CopyAttributes(source);
  clone.SetValues(source.Points(), static_cast<size_t>(source.Count()));
}

// Clones every marked KVR to the top, unmarked; the clone of the last marked KVR
// ends at index 0.
int32_t Clone(TEngine& e, const TCommandArgs&) {
  TKVRList& list = e.List();
  const int marked = list.MarkedCount();
  // marked is read once; the clones are unmarked, so GetMarked(i) still finds the i-th source.
  // With A then B marked, A's clone goes to the top, then B's above it.
  for (int i = 0; i < marked; ++i) {
    const TKVR* source = list.GetMarked(i);
    list.AddNew(source->Name, source->Comment);
    CopyKVR(*source, list.Get(0));
  }
  return 0;
}

int32_t DeleteCurrentKVR(TEngine& e, const TCommandArgs& a) {
  TKVRList& list = e.List();
  const int index = IndexArg(a, 0);
  // The editor is closed while its KVR is still in the list, before Delete removes it.
  if (IEditorHost* editors = e.Editors()) editors->CloseFirstEditorOf(list.Get(index));
  list.Delete(index);
  return 0;
}

// Sets one header text of the KVR at an index.
template <std::string TKVR::*Field>
int32_t SetHeaderText(TEngine& e, const TCommandArgs& a) {
  e.List().Get(IndexArg(a, 0)).*Field = a[1];
  return 0;
}

constexpr TEngineCommand kListCommands[] = {
    {"ICreateKVR", 2, "name,comment", CreateKVR},
    {"IDeleteKVR", 0, "", DeleteKVR},
    {"ISelectKVR", 1, "index", SelectKVR},
    {"IDeselectKVR", 1, "index", DeselectKVR},
    {"ISelectAllKVR", 0, "", SelectAll},
    {"IDeselectAllKVR", 0, "", DeselectAll},
    {"IInvertSelection", 0, "", InvertSelection},
    {"ISaveToFile", 2, "index,path", SaveToFile},
    {"ILoadFromFile", 1, "path", LoadFromFile},
    {"IMoveToFirst", 1, "index", MoveToFirst},
    {"IMoveToLast", 1, "index", MoveToLast},
    {"IMove", 2, "from index,to index", Move},
    {"IClone", 0, "", Clone},
    {"INameKVR", 2, "index,text", SetHeaderText<&TKVR::Name>},
    {"ICommentKVR", 2, "index,text", SetHeaderText<&TKVR::Comment>},
    {"IDeleteCurrentKVR", 1, "index", DeleteCurrentKVR},
    {"INameXKVR", 2, "index,text", SetHeaderText<&TKVR::XName>},
    {"IDimXKVR", 2, "index,text", SetHeaderText<&TKVR::XDim>},
    {"ICommentXKVR", 2, "index,text", SetHeaderText<&TKVR::XComment>},
    {"INameYKVR", 2, "index,text", SetHeaderText<&TKVR::YName>},
    {"IDimYKVR", 2, "index,text", SetHeaderText<&TKVR::YDim>},
    {"ICommentYKVR", 2, "index,text", SetHeaderText<&TKVR::YComment>},
};

}  // namespace

void BindListCommands(TEngine& engine) { RegisterEngineCommands(engine, kListCommands); }

}  // namespace tarvo::detail
