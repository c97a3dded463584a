/*
 * Drives the storage browser. OpenGroup resolves a path, fills the list view with that group's
 * items and only then records the path in currentPath_. Every other action builds its paths from
 * currentPath_ by appending a row's caption, plus a backslash for a group. Edits go through run_
 * to the engine's commands and are followed by Refresh, which climbs the path to the nearest group
 * that still exists. Preview reads and the overwrite check ask the storage directly. Backup and
 * restore run inside WithProgress, so the status line and the host's progress are reset even when
 * the work throws.
 */
#include "storage/cmd/visual_kvr_storage.h"

#include <algorithm>

#include "core/host_services.h"
#include "core/kvr_list.h"
#include "core/name_order.h"
#include "core/text_codec.h"
#include "storage/kvr_storage.h"

namespace tarvo {

namespace {

// These ImageIndex values are how DeleteSelected and LoadSelected tell group rows from KVR rows.
constexpr int kGroupImage = 1;
constexpr int kKVRImage = 0;
// Names listed in the overwrite question before "...".
constexpr size_t kListedNames = 10;

// The group path of the group containing the group of path (\A\B\ gives \A\); the
// root for the root.
std::string ParentPath(std::string path) {
  // The root "\" is returned as it is. Otherwise the path is cut after its last backslash once the
  // trailing one is dropped: "\A\B\" becomes "\A\B" and then "\A\", and "\A\" becomes "\".
  if (path.size() > 1) {
    path.pop_back();  // the trailing backslash
    path.erase(path.rfind('\\') + 1);
  }
  return path;
}

}  // namespace

TVisualKVRStorage::TVisualKVRStorage(TKVRStorage& storage, IStorageListView& view,
                                     IHostServices& host, TStorageCommandRunner run)
    : storage_(storage), view_(view), host_(host), run_(std::move(run)) {}

// Leaves the view with no rows once the binding is gone.
TVisualKVRStorage::~TVisualKVRStorage() { ClearItems(); }

bool TVisualKVRStorage::OpenGroup(const std::string& path) {
  int32_t id = storage_.ResolvePath(path);
  if (id == kStorageNotFound) return false;
  // Taken before FillView and stored only after it returns. A throwing FillView therefore leaves
  // currentPath_ unchanged and sends no GroupOpened.
  std::string opened = storage_.PathText();
  FillView(id);
  currentPath_ = std::move(opened);
  view_.GroupOpened(currentPath_);
  return true;
}

void TVisualKVRStorage::Refresh() {
  // The root always resolves, so the walk ends there at the latest.
  for (std::string path = currentPath_; !OpenGroup(path);) path = ParentPath(path);
}

// At the root, ParentPath returns "\", so the root is simply shown again.
void TVisualKVRStorage::GoUp() { OpenGroup(ParentPath(currentPath_)); }

void TVisualKVRStorage::FillView(int32_t groupId) {
  // Read first: a failed read leaves the view as it was.
  std::vector<TStorageItem> items = storage_.ListGroup(groupId);
  // The guard calls EndUpdate on every way out of FillView, including an exception from ClearItems
  // or AddItem.
  struct UpdateScope {
    IStorageListView& v;
    ~UpdateScope() { v.EndUpdate(); }
  } scope{view_};
  view_.BeginUpdate();
  ClearItems();
  for (TStorageItem& item : items) {
    // The sub-items go in the order comment, xname, yname. The fields are moved because items is
    // dropped afterwards.
    view_.AddItem({std::move(item.Name), item.IsGroup ? kGroupImage : kKVRImage,
                   {std::move(item.Comment), std::move(item.XName), std::move(item.YName)}});
  }
}

void TVisualKVRStorage::ClearItems() { view_.ClearItems(); }

void TVisualKVRStorage::MakeGroupHere(const std::string& name) {
  // A group path ends with a backslash: the current "\A\" and name "B" give "\A\B\".
  run_("IMakeSTGroup", {currentPath_ + name + "\\"});
  Refresh();
}

void TVisualKVRStorage::DeleteSelected() {
  // The selection is read in full before any command runs, and the view is refreshed only once all
  // of them have run.
  std::vector<std::pair<std::string, std::string>> commands;
  for (int i = 0; i < view_.ItemCount(); ++i) {
    if (!view_.Selected(i)) continue;
    const TStorageViewItem& item = view_.Item(i);
    if (item.ImageIndex == kGroupImage)
      commands.emplace_back("IDeleteSTGroup", currentPath_ + item.Caption + "\\");
    else
      commands.emplace_back("IDeleteSTKVR", currentPath_ + item.Caption);
  }
  for (const auto& [name, path] : commands) run_(name, {path});
  Refresh();
}

void TVisualKVRStorage::LoadSelected() {
  std::vector<std::string> paths;
  for (int i = 0; i < view_.ItemCount(); ++i)
    if (view_.Selected(i) && view_.Item(i).ImageIndex == kKVRImage)
      paths.push_back(currentPath_ + view_.Item(i).Caption);
  // NameLess gives the case-insensitive order, so the KVRs load in the same order whatever order
  // the rows were selected in.
  std::sort(paths.begin(), paths.end(), NameLess);
  for (const std::string& path : paths) run_("ILoadSTKVR", {path});
}

void TVisualKVRStorage::SaveMarkedHere() {
  // Holds at most kListedNames names that already exist in the group, followed by "..." when that
  // limit is reached. The question therefore lists up to 11 lines.
  std::vector<std::string> existing;
  int32_t group = storage_.ResolvePath(currentPath_);
  TKVRList* list = storage_.KVRList();
  // When the current group does not resolve or no list is bound, no question is asked and the save
  // runs directly.
  if (group != kStorageNotFound && list) {
    for (int32_t i = 0; i < list->MarkedCount(); ++i) {
      const TKVR* kvr = list->GetMarked(i);
      // Null marked entries and names not stored in the group are skipped.
      if (!kvr || storage_.FindItem(group, kvr->Name) == kStorageNotFound) continue;
      existing.push_back(kvr->Name);
      if (existing.size() == kListedNames) {
        existing.push_back("...");
        break;
      }
    }
  }
  if (!existing.empty()) {
    std::string text = "Перезаписать существующие KVR ?\n\n";
    for (const std::string& name : existing) text += name + "\n";
    // No is the default answer. Any answer other than Yes cancels the save.
    auto answer = host_.Ask(text, "Сохранение маркированных KVR", IHostServices::Icon::Question,
                            IHostServices::Buttons::YesNo, IHostServices::Answer::No);
    if (answer != IHostServices::Answer::Yes) return;
  }
  run_("ISaveSTKVR", {currentPath_});
}

// ResolvePath must run first, because LastName reports the last name of the path it resolved.
// FindItem then looks that name up in the resolved group.
int32_t TVisualKVRStorage::FindByPath(const std::string& path) {
  int32_t group = storage_.ResolvePath(path);
  return storage_.FindItem(group, storage_.LastName());
}

int32_t TVisualKVRStorage::ReadAttributes(const std::string& path, TKVRAttrList& attrs) {
  int32_t id = FindByPath(path);
  if (id != kStorageNotFound) storage_.LoadAttributes(id, attrs);
  return id;
}

int32_t TVisualKVRStorage::ReadPoints(const std::string& path, TKVRValues& points) {
  int32_t id = FindByPath(path);
  if (id != kStorageNotFound) storage_.LoadPoints(id, points);
  return id;
}

void TVisualKVRStorage::WithProgress(const std::string& text,
                                     const std::function<void(const TStorageProgress&)>& work) {
  struct Clear {
    TVisualKVRStorage& self;
    ~Clear() {
      self.host_.ShowProgress("", -1);
      self.view_.SetStatusText("");
    }
  } clear{*this};
  view_.SetStatusText(text);
  host_.ShowProgress(text, 0);
  // Reports a percentage, and a total of 0 counts as finished. For example, 3 done of 8 gives 300
  // / 8 = 37.
  work([this, &text](size_t done, size_t total) {
    host_.ShowProgress(text, total == 0 ? 100 : static_cast<int>(done * 100 / total));
  });
}

void TVisualKVRStorage::BackupExecute() {
  host_.ShowMessage("Укажите директорию (кроме корневой), куда будут скопированы файлы БД",
                    "Резервное копирование");
  std::string dir;
  for (;;) {
    if (!host_.ChooseFolder("Директория для резервного копирования", dir)) return;
    // Counts characters, not bytes, so a three-character root such as "C:\" is refused and the
    // folder dialog opens again.
    if (Utf8Length(dir) >= 4) break;  // not a file-system root
    host_.ShowMessage("Недопустимая директория !", "Копирование");
  }
  // result stays kBackupDone unless Backup returns something else.
  int result = kBackupDone;
  try {
    WithProgress("Резервное копирование хранилища...",
                 [&](const TStorageProgress& progress) { result = storage_.Backup(dir, progress); });
  } catch (const std::exception& e) {
    host_.ShowMessage(e.what(), "Копирование", IHostServices::Icon::Error);
    return;
  }
  // Only kBackupFolderError gets its own message. Every other result is reported as a finished
  // copy.
  if (result == kBackupFolderError)
    host_.ShowMessage("Невозможно создать директорию " + dir + " !", "Копирование",
                      IHostServices::Icon::Error);
  else
    host_.ShowMessage("Копирование завершено !", "Копирование");
}

void TVisualKVRStorage::RestoreExecute() {
  std::string dir;
  if (!host_.ChooseFolder("Директория резервной копии", dir)) return;
  auto answer = host_.Ask(
      "Внимание ! Текущее хранилище будет уничтожено ! Восстановить из резервной копии ?",
      "Восстановление хранилища из резервной копии", IHostServices::Icon::Warning,
      IHostServices::Buttons::YesNo, IHostServices::Answer::No);
  if (answer != IHostServices::Answer::Yes) return;
  int result = kBackupDone;
  // Unlike the backup, an exception here is not caught; WithProgress still clears the status line
  // and progress before it passes on.
  WithProgress("Восстановление резервной копии хранилища...",
               [&](const TStorageProgress& progress) { result = storage_.Restore(dir, progress); });
  host_.ShowMessage(RestoreResultText(result), "Восстановление",
                    result == kRestoreFailed ? IHostServices::Icon::Error : IHostServices::Icon::None);
  // The root is shown because the group shown before the restore may no longer exist.
  OpenGroup("\\");
}

}  // namespace tarvo
