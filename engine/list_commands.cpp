#include <array>
#include <utility>

#include "core/app_paths.h"
#include "core/host_services.h"
#include "core/kvr_list.h"
#include "engine/builtin_commands.h"
#include "engine/editor_host.h"
#include "engine/engine.h"

namespace tarvo::detail {

namespace {

using Handler = int32_t (*)(TEngine&, const TCommandArgs&);

int32_t CreateKVR(TEngine& e, const TCommandArgs& a) {
  e.List().AddNew(Arg(a, 0, "ICreateKVR"), Arg(a, 1, "ICreateKVR"));
  return 0;
}

int32_t DeleteKVR(TEngine& e, const TCommandArgs&) {
  TKVRList& list = e.List();
  while (TKVR* marked = list.GetMarked(0)) list.Remove(marked);
  return 0;  // the dispatcher closes the editors of the removed KVRs
}

int32_t SelectKVR(TEngine& e, const TCommandArgs& a) {
  e.List().SetMarked(IndexArg(a, 0, "ISelectKVR"), true);
  return 0;
}

int32_t DeselectKVR(TEngine& e, const TCommandArgs& a) {
  e.List().SetMarked(IndexArg(a, 0, "IDeselectKVR"), false);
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
  const TKVR& kvr = e.List().Get(IndexArg(a, 0, "ISaveToFile"));
  kvr.SaveToFile(NativePath(Arg(a, 1, "ISaveToFile")));
  return 0;
}

int32_t LoadFromFile(TEngine& e, const TCommandArgs& a) {
  const std::string& path = Arg(a, 0, "ILoadFromFile");
  TKVRList& list = e.List();
  list.AddNew("", "");
  // A file that cannot be read raises here and leaves the empty KVR at the top.
  const int result = list.Get(0).LoadFromFile(NativePath(path));
  if (result != 0) {
    e.Host().ShowMessage("Файл " + path + " содержит не корректные данные! Файл не загружен!");
    list.Delete(0);
  }
  return 0;
}

int32_t MoveToFirst(TEngine& e, const TCommandArgs& a) {
  e.List().Move(IndexArg(a, 0, "IMoveToFirst"), 0);
  return 0;
}

int32_t MoveToLast(TEngine& e, const TCommandArgs& a) {
  TKVRList& list = e.List();
  list.Move(IndexArg(a, 0, "IMoveToLast"), list.Count() - 1);
  return 0;
}

int32_t Move(TEngine& e, const TCommandArgs& a) {
  e.List().Move(IndexArg(a, 0, "IMove"), IndexArg(a, 1, "IMove"));
  return 0;
}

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
  const int marked = list.MarkedCount;
  for (int i = 0; i < marked; ++i) {
    const TKVR* source = list.GetMarked(i);
    list.AddNew(source->Name, source->Comment);
    CopyKVR(*source, list.Get(0));
  }
  return 0;
}

int32_t DeleteCurrentKVR(TEngine& e, const TCommandArgs& a) {
  TKVRList& list = e.List();
  const int index = IndexArg(a, 0, "IDeleteCurrentKVR");
  if (IEditorHost* editors = e.Editors()) editors->CloseFirstEditorOf(list.Get(index));
  list.Delete(index);
  return 0;
}

// The commands that set one header text of the KVR at an index.
struct HeaderCommand {
  const char* name;
  std::string TKVR::*field;
};
constexpr std::array<HeaderCommand, 8> kHeaderCommands = {{
    {"INameKVR", &TKVR::Name},
    {"ICommentKVR", &TKVR::Comment},
    {"INameXKVR", &TKVR::XName},
    {"IDimXKVR", &TKVR::XDim},
    {"ICommentXKVR", &TKVR::XComment},
    {"INameYKVR", &TKVR::YName},
    {"IDimYKVR", &TKVR::YDim},
    {"ICommentYKVR", &TKVR::YComment},
}};

constexpr std::array<std::pair<const char*, Handler>, 14> kListCommands = {{
    {"ICreateKVR", CreateKVR},
    {"IDeleteKVR", DeleteKVR},
    {"ISelectKVR", SelectKVR},
    {"IDeselectKVR", DeselectKVR},
    {"ISelectAllKVR", SelectAll},
    {"IDeselectAllKVR", DeselectAll},
    {"IInvertSelection", InvertSelection},
    {"ISaveToFile", SaveToFile},
    {"ILoadFromFile", LoadFromFile},
    {"IMoveToFirst", MoveToFirst},
    {"IMoveToLast", MoveToLast},
    {"IMove", Move},
    {"IClone", Clone},
    {"IDeleteCurrentKVR", DeleteCurrentKVR},
}};

}  // namespace

void BindListCommands(TEngine& engine) {
  TMDFunctionList& table = engine.Commands();
  for (const auto& [name, handler] : kListCommands)
    table.Bind(name, [&engine, handler](const TCommandArgs& a) { return handler(engine, a); });
  for (const HeaderCommand& cmd : kHeaderCommands)
    table.Bind(cmd.name, [&engine, cmd](const TCommandArgs& a) {
      const int index = IndexArg(a, 0, cmd.name);
      const std::string& text = Arg(a, 1, cmd.name);
      engine.List().Get(index).*cmd.field = text;
      return 0;
    });
}

}  // namespace tarvo::detail
