/*
 * Builds and runs the modal macro list dialog. The constructor lays out a tree, a description
 * edit, a code edit, a hidden translation pane and one shared vertical scroll bar, then mirrors
 * the main window's macro run menu into the tree. Changing the current tree node goes through
 * SelectNode, which offers to save pending edits, records the node's path and file, and loads a
 * macro's text with LoadFile. UpdateActions derives the enabled actions from the current node's
 * index and image roles. The handlers save, delete, hide or run the selected macro and set the
 * engine's MacrosChanged flag, which ShowMacroList returns to its caller.
 */
#include "ui/macro_list_window.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <filesystem>

#include "core/app_paths.h"
#include "core/text_codec.h"
#include "engine/engine.h"
#include "engine/macro_file.h"
#include "engine/macro_translation.h"
#include "engine/macro_tree.h"
#include "ui/engine_view.h"
#include "ui/later_windows.h"
#include "ui/main_window.h"
#include "ui/memo_lines.h"
#include "ui/qt_host.h"

namespace tarvo::ui {

namespace {

// Minimum width and height, in pixels, given to every pane of both splitters, so no pane can be
// dragged down to nothing.
constexpr int kMinimumPaneSize = 50;
constexpr const char* kCaption = "Список Макросов";
// Title prefix used once a macro node is selected; the macro's path and captionSuffix_ follow it.
constexpr const char* kMacroCaption = "Список макросов - ";
// Filter string handed to the host's save dialog in SaveAsExecute.
constexpr const char* kSaveFilter = "Макросы (*.mrs)|*.mrs";

// Makes an unwrapped plain-text edit with an always-on horizontal bar; horizontalOnly switches its
// own vertical bar off, which the code and translation edits need because their vertical position
// is driven by the shared scrollBar_.
QPlainTextEdit* MakeEdit(const char* name, bool horizontalOnly) {
  auto* edit = new QPlainTextEdit;
  edit->setObjectName(name);
  edit->setLineWrapMode(QPlainTextEdit::NoWrap);
  edit->setTabChangesFocus(false);
  edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  edit->setVerticalScrollBarPolicy(horizontalOnly ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
  return edit;
}

// Wraps content in a captioned group box with 2-pixel margins; the layout makes the box content's
// parent.
QGroupBox* Group(const char* caption, QWidget* content) {
  auto* group = new QGroupBox(caption);
  auto* layout = new QVBoxLayout(group);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(content);
  return group;
}

// The same picture greyed: hidden entries.
QIcon Greyed(const QIcon& icon) {
  // Only the Disabled-mode renderings at 16, 22 and 32 pixels are copied into the new icon; QIcon
  // scales from these for other sizes.
  QIcon grey;
  for (int size : {16, 22, 32}) grey.addPixmap(icon.pixmap(size, QIcon::Disabled));
  return grey;
}

}  // namespace

// MacrosChanged is cleared first so that the flag ShowMacroList returns reflects only the saves
// and deletes made in this dialog.
TFormListMacro::TFormListMacro(TMainForm& window, const QString& captionSuffix)
    : QDialog(&window), window_(window), captionSuffix_(captionSuffix) {
  setObjectName("FormListMacro");
  setWindowTitle(kCaption + captionSuffix_);
  setToolTip("Список всех макросов");
  MacrosChanged(window_.Engine()) = false;

  // The three theme icons and their greyed copies are made once and cached in icons_ under their
  // Image value, so SetImage only has to look them up.
  const QIcon folder = QIcon::fromTheme("folder");
  const QIcon open = QIcon::fromTheme("folder-open");
  const QIcon macro = QIcon::fromTheme("text-x-script");
  icons_ = {{FolderCollapsed, folder},        {FolderExpanded, open},
            {MacroImage, macro},              {HiddenMacro, Greyed(macro)},
            {HiddenFolderExpanded, Greyed(open)}, {HiddenFolderCollapsed, Greyed(folder)}};

  // Items can't be renamed in place; the context menu lists the widget's own actions, which the
  // loop further down adds.
  tree_ = new QTreeWidget;
  tree_->setObjectName("TreeViewListMacro");
  tree_->setHeaderHidden(true);
  tree_->setToolTip("Дерево макросов");
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree_->setContextMenuPolicy(Qt::ActionsContextMenu);

  // The description edit keeps its own vertical bar, while the code and translation edits rely on
  // scrollBar_.
  head_ = MakeEdit("MemoHeadMacro", false);
  code_ = MakeEdit("MemoDataMacro", true);
  code_->setToolTip("Отладчик: \";\" - комментарий (строка не выполняется); \"Exit\" - выход из макроса");
  translation_ = MakeEdit("MemoDataMacroN", true);
  translation_->setReadOnly(true);
  scrollBar_ = new QScrollBar(Qt::Vertical);
  scrollBar_->setObjectName("ScrollBar");
  // The shared bar starts at range 0..0 until code_ reports its own range through rangeChanged.
  scrollBar_->setRange(0, 0);

  // Code and translation sit side by side in one splitter; the translation pane starts hidden and
  // only TranslateExecute shows it.
  codeSplitter_ = new QSplitter(Qt::Horizontal);
  codeSplitter_->addWidget(code_);
  codeSplitter_->addWidget(translation_);
  translation_->hide();
  auto* codeArea = new QWidget;
  // No margins or spacing, so the shared scroll bar sits flush against the edits it moves.
  auto* codeLayout = new QHBoxLayout(codeArea);
  codeLayout->setContentsMargins(0, 0, 0, 0);
  codeLayout->setSpacing(0);
  codeLayout->addWidget(codeSplitter_, 1);
  codeLayout->addWidget(scrollBar_);

  auto* right = new QSplitter(Qt::Vertical);
  right->addWidget(Group("Описание макроса", head_));
  right->addWidget(Group("Код макроса", codeArea));
  // Extra height goes to the code group three times as fast as to the description.
  right->setStretchFactor(1, 3);
  auto* main = new QSplitter(Qt::Horizontal);
  main->addWidget(Group("Список макросов", tree_));
  main->addWidget(right);
  main->setStretchFactor(1, 1);
  // The tree starts at 220 pixels and the right side at 560; only the right side grows when the
  // dialog is resized.
  main->setSizes({220, 560});
  // Neither splitter may collapse a pane, and every pane keeps at least kMinimumPaneSize in both
  // directions.
  for (QSplitter* s : {main, right}) {
    s->setChildrenCollapsible(false);
    for (int i = 0; i < s->count(); ++i) s->widget(i)->setMinimumSize(kMinimumPaneSize, kMinimumPaneSize);
  }

  auto* toolBar = new QToolBar;
  toolBar->setObjectName("ToolBar");
  statusBar_ = new QStatusBar;
  statusBar_->setObjectName("StatusBar");
  statusBar_->setSizeGripEnabled(false);
  statusLabel_ = new QLabel;
  statusBar_->addWidget(statusLabel_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(toolBar);
  layout->addWidget(main, 1);
  layout->addWidget(statusBar_);

  // Each action is registered by object name in actions_, which Action(name) uses from here on.
  AddAction("SaveAction", "Сохранить", "Сохранить изменения в макросе", "document-save",
            QKeySequence("Ctrl+S"), &TFormListMacro::SaveExecute);
  AddAction("SaveAsAction", "Сохранить как...", "Сохранить макрос с новым именем", "document-save-as",
            QKeySequence(), &TFormListMacro::SaveAsExecute);
  AddAction("RunAction", "Выполнить", "Выполнить макрос", "media-playback-start",
            QKeySequence("Ctrl+R"), &TFormListMacro::RunExecute);
  AddAction("DeleteAction", "Удалить", "Удалить макрос", "edit-delete", QKeySequence("Ctrl+Del"),
            &TFormListMacro::DeleteExecute);
  AddAction("HideAction", "Скрыть", "Скрыть макрос или группу", "view-hidden", QKeySequence("Ctrl+H"),
            &TFormListMacro::HideExecute);
  AddAction("ShowAction", "Показать", "Показать макрос или группу", "view-visible",
            QKeySequence("Ctrl+O"), &TFormListMacro::ShowExecute);
  QAction* translate = AddAction("TranslateAction", "Перевод макроса", "Перевод макроса",
                                 "tools-check-spelling", QKeySequence(), &TFormListMacro::TranslateExecute);
  // The six macro actions go on both the toolbar and the tree's context menu; the translation
  // toggle goes only on the toolbar.
  for (const char* name : {"SaveAction", "SaveAsAction", "RunAction", "DeleteAction", "HideAction", "ShowAction"}) {
    toolBar->addAction(Action(name));
    tree_->addAction(Action(name));
  }
  // Checkable so the button shows whether the translation pane is open; HideTranslation and
  // TranslateExecute keep the check in step.
  translate->setCheckable(true);
  toolBar->addSeparator();
  toolBar->addAction(translate);

  // One scroll bar moves the code and its translation together.
  QScrollBar* own = code_->verticalScrollBar();
  // code_'s own maximum becomes the shared bar's maximum; code_ scrolling by itself (for example,
  // when its cursor moves) pushes its value into the shared bar, and the shared bar then sets both
  // edits. The loop ends because a slider emits valueChanged only when its value actually changes.
  connect(own, &QScrollBar::rangeChanged, scrollBar_, [this](int, int max) { scrollBar_->setRange(0, max); });
  connect(own, &QScrollBar::valueChanged, scrollBar_, &QScrollBar::setValue);
  connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int line) {
    code_->verticalScrollBar()->setValue(line);
    translation_->verticalScrollBar()->setValue(line);
  });
  // Any change in either edit's modified flag re-evaluates the Save action.
  for (QPlainTextEdit* edit : {head_, code_})
    connect(edit->document(), &QTextDocument::modificationChanged, this, [this] { UpdateActions(); });
  // Loading is driven by the current item alone; the previous item that the signal also carries is
  // ignored.
  connect(tree_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current) { SelectNode(current); });
  // Expanding or collapsing a node recomputes its picture. A folder counts as hidden only if its
  // stored image is already a hidden-folder one, so a hidden folder stays greyed while it opens
  // and closes.
  auto reimage = [this](QTreeWidgetItem* item) {
    const int image = item->data(0, ImageRole).toInt();
    const bool hidden = image == HiddenFolderExpanded || image == HiddenFolderCollapsed;
    SetImage(item, ImageOf(item, hidden));
  };
  connect(tree_, &QTreeWidget::itemExpanded, this, reimage);
  connect(tree_, &QTreeWidget::itemCollapsed, this, reimage);

  // With no current item yet, UpdateActions leaves every action disabled: nothing is modified, no
  // macro is selected, and Hide needs an item.
  BuildTree();
  UpdateActions();
  resize(800, 560);
}

TFormListMacro::~TFormListMacro() = default;

// WindowShortcut makes the keys work only while this dialog is the active window. Adding the
// action to the dialog itself keeps its shortcut live even when no visible widget shows it.
QAction* TFormListMacro::AddAction(const char* name, const char* caption, const char* hint, const char* icon,
                                   const QKeySequence& shortcut, void (TFormListMacro::*handler)()) {
  auto* action = new QAction(QIcon::fromTheme(icon), caption, this);
  action->setObjectName(name);
  action->setToolTip(hint);
  action->setStatusTip(hint);
  action->setShortcut(shortcut);
  action->setShortcutContext(Qt::WindowShortcut);
  addAction(action);
  actions_.insert(name, action);
  // A shortcut reaches the handler only while its action is enabled.
  connect(action, &QAction::triggered, this, [this, action, handler] {
    // The handler is called through the member pointer given to AddAction.
    if (action->isEnabled()) (this->*handler)();
  });
  return action;
}

QString TFormListMacro::StatusText() const { return statusLabel_->text(); }

// ---- tree -----------------------------------------------------------------------

void TFormListMacro::BuildTree() {
  // A single THiddenEntries is shared by the whole recursion, so every node is checked against the
  // same hidden list.
  THiddenEntries hidden;
  // Repaints are held off while items are added, so the tree is drawn once when building is done.
  tree_->setUpdatesEnabled(false);
  // Without a macro run menu the tree stays empty. Paths start at "\\Macro" and each level adds a
  // backslash and the caption; for example, folder "A" holding "B" gives "\\Macro\\A\\B".
  if (const QMenu* menu = window_.MacroRunMenu()) AddMenuNodes(nullptr, menu, "\\Macro", hidden);
  tree_->setUpdatesEnabled(true);
}

void TFormListMacro::AddMenuNodes(QTreeWidgetItem* parent, const QMenu* menu, const std::string& folderPath,
                                  THiddenEntries& hidden) {
  const std::vector<std::string>& paths = window_.MacroPaths();
  for (const QAction* entry : menu->actions()) {
    // Separators and invisible menu entries get no node.
    if (entry->isSeparator() || !entry->isVisible()) continue;
    const QString caption = entry->text();
    std::string path = folderPath + "\\" + S(caption);
    // Nodes without a parent go straight to the tree as top-level items.
    auto* item = parent != nullptr ? new QTreeWidgetItem(parent, {caption}) : new QTreeWidgetItem(tree_, {caption});
    // An index of -1 marks a folder or an entry without data; IsMacroNode tells the two kinds of
    // node apart by this value.
    int index = -1;
    if (entry->menu() != nullptr) {
      // A submenu becomes a folder node; its children are added before this node's own image is
      // chosen.
      AddMenuNodes(item, entry->menu(), path, hidden);
    } else if (entry->data().isValid()) {
      index = entry->data().toInt();
      // A valid index replaces the menu-derived path with the macro's stored path. An index
      // outside the list keeps the menu-derived path but is still stored, so the node still counts
      // as a macro.
      if (index >= 0 && index < static_cast<int>(paths.size())) path = paths[static_cast<size_t>(index)];
    }
    item->setData(0, MacroIndexRole, index);
    item->setData(0, PathRole, Q(path));
    // The image is chosen only after the children were added, because ImageOf looks at childCount.
    SetImage(item, ImageOf(item, hidden.IsHidden(window_.Engine().MacroFile(path))));
  }
}

// A macro node is either hidden or plain. A folder without children is always FolderCollapsed,
// whatever hidden says. Other folders follow their expansion; for example, a hidden expanded
// folder with children gives HiddenFolderExpanded.
int TFormListMacro::ImageOf(const QTreeWidgetItem* item, bool hidden) const {
  if (IsMacroNode(item)) return hidden ? HiddenMacro : MacroImage;
  if (item->childCount() == 0) return FolderCollapsed;
  if (hidden) return item->isExpanded() ? HiddenFolderExpanded : HiddenFolderCollapsed;
  return item->isExpanded() ? FolderExpanded : FolderCollapsed;
}

void TFormListMacro::SetImage(QTreeWidgetItem* item, int image) {
  // The Image value is stored next to the icon because UpdateActions and the expand/collapse
  // handler read the hidden state back from ImageRole.
  item->setData(0, ImageRole, image);
  item->setIcon(0, icons_.value(image));
}

bool TFormListMacro::IsMacroNode(const QTreeWidgetItem* item) const {
  // A null item yields false, and folders carry -1.
  return item != nullptr && item->data(0, MacroIndexRole).toInt() >= 0;
}

// ---- selection and files ----------------------------------------------------------

bool TFormListMacro::Modified() const {
  // The dialog counts as modified when either edit's document is.
  return head_->document()->isModified() || code_->document()->isModified();
}

void TFormListMacro::AskToKeepEdits() {
  // The question comes only when there are unsaved edits, and Yes is the default answer. The edits
  // are written to currentFile_, which still names the file they were loaded from; answering No
  // leaves them pending until the next LoadFile replaces them.
  if (!Modified()) return;
  if (window_.Host().Ask("Применить изменения в текущем макросе ?", "", IHostServices::Icon::Question,
                         IHostServices::Buttons::YesNo, IHostServices::Answer::Yes) == IHostServices::Answer::Yes)
    MacroFileSave(currentFile_);
}

void TFormListMacro::SelectNode(QTreeWidgetItem* item) {
  // A null current item (for example, while items are being deleted) is ignored.
  if (item == nullptr) return;
  // Must run before currentFile_ changes, so pending edits are written to the file they came from.
  AskToKeepEdits();
  const bool macro = IsMacroNode(item);
  const std::string path = S(item->data(0, PathRole).toString());
  head_->setEnabled(macro);
  code_->setEnabled(macro);
  // Only macro nodes change the title; a folder keeps the title of the previous selection.
  if (macro) setWindowTitle(kMacroCaption + Q(path) + captionSuffix_);
  // The file and path are updated for folders too, so Hide and Show act on the selected folder.
  currentFile_ = window_.Engine().MacroFile(path);
  selectedMacro_ = path;
  UpdateActions();
  // Folders keep showing the macro before them; only macros are read.
  if (item->childCount() > 0 || !macro) return;
  // The Save As starting point is set only by macros that were actually loaded.
  saveAsFile_ = currentFile_;
  statusLabel_->setText("..." + Q(path));
  LoadFile(currentFile_);
  // Any translation on show belonged to the previous code, so it is dropped.
  HideTranslation();
}

void TFormListMacro::LoadFile(const std::string& file) {
  std::vector<std::string> lines;
  // When the read fails, a message is shown and both edits keep their previous text.
  try {
    lines = ReadTextLines(file);
  } catch (const std::exception&) {
    window_.Host().ShowMessage("Ошибка чтения !", "", IHostServices::Icon::Error);
    return;
  }
  const TMacroText text = SplitMacroText(lines);
  // A read-only file makes both the description and the code read-only.
  const bool readOnly = IsReadOnlyFile(file);
  for (auto [edit, content] : {std::pair{head_, &text.Description}, std::pair{code_, &text.Code}}) {
    edit->setPlainText(MemoText(*content));
    edit->moveCursor(QTextCursor::Start);
    // The flag is cleared after the text is set, so freshly loaded text counts as unmodified and
    // Save stays off.
    edit->document()->setModified(false);
    edit->setReadOnly(readOnly);
  }
  UpdateActions();
}

bool TFormListMacro::MacroFileSave(const std::string& file) {
  try {
    // The file's whole content is replaced by bytes built from both edits' lines. The modified
    // flags are cleared only after this succeeds, so a failed save leaves the edits pending.
    ReplaceFileContents(file, MacroFileBytes(MemoLines(head_->toPlainText()), MemoLines(code_->toPlainText())));
  } catch (const std::exception&) {
    window_.Host().ShowMessage("Ошибка записи !", "", IHostServices::Icon::Error);
    return false;
  }
  head_->document()->setModified(false);
  code_->document()->setModified(false);
  return true;
}

void TFormListMacro::UpdateActions() {
  const QTreeWidgetItem* item = tree_->currentItem();
  const bool macro = IsMacroNode(item);
  // With no item the image is -1, which counts as not hidden.
  const int image = item != nullptr ? item->data(0, ImageRole).toInt() : -1;
  const bool hidden = image == HiddenMacro || image == HiddenFolderExpanded || image == HiddenFolderCollapsed;
  // Save depends only on pending edits, whatever is selected.
  Action("SaveAction")->setEnabled(Modified());
  for (const char* name : {"SaveAsAction", "RunAction", "DeleteAction"}) Action(name)->setEnabled(macro);
  Action("ShowAction")->setEnabled(hidden);
  // Hide is offered for any item that isn't shown as hidden, folders included; Show is offered
  // only for a hidden one.
  Action("HideAction")->setEnabled(item != nullptr && !hidden);
}

// ---- actions ------------------------------------------------------------------------

void TFormListMacro::SaveExecute() {
  // A name containing ".mrs" anywhere is saved in place. Otherwise, for example when no macro was
  // loaded and saveAsFile_ is empty, Save falls back to Save As.
  if (saveAsFile_.find(".mrs") != std::string::npos) MacroFileSave(saveAsFile_);
  else SaveAsExecute();
}

void TFormListMacro::SaveAsExecute() {
  IHostServices::FileDialog dialog;
  dialog.caption = "Сохранить макрос как";
  dialog.filter = kSaveFilter;
  dialog.defaultExt = "mrs";
  // With nothing loaded, the dialog starts from AppFolder + "/Macro/": the parent path is the
  // Macro folder and the file name is empty.
  const std::filesystem::path initial(saveAsFile_.empty() ? window_.Engine().AppFolder() + "/Macro/" : saveAsFile_);
  dialog.initialDir = initial.parent_path().string();
  dialog.fileName = initial.filename().string();
  std::string file;
  // Cancelling the dialog changes nothing.
  if (!window_.Host().ChooseSaveFile(dialog, file)) return;
  // The chosen name goes through WithMacroExtension before writing. MacrosChanged is set only when
  // the write succeeded, so the main window rebuilds its menu only then.
  if (MacroFileSave(WithMacroExtension(file))) MacrosChanged(window_.Engine()) = true;
}

void TFormListMacro::RunExecute() {
  TEngine& engine = window_.Engine();
  // MenuBusy blocks a second run while one is under way, and only macro nodes can be run.
  if (MenuBusy(engine) || !IsMacroNode(tree_->currentItem())) return;
  MenuBusy(engine) = true;
  AskToKeepEdits();
  // In dynamic pick mode the selection starts the dynamic macro; otherwise it is run once.
  const char* command = DynamicPick(engine) ? "IStartDinamikMacros" : "IRunMacro";
  window_.RunCommand(command, {selectedMacro_});
  QDialog::accept();  // the edits were settled before the run
  // The dialog closes only after the command has returned, and the busy flag is cleared last.
  MenuBusy(engine) = false;
}

void TFormListMacro::DeleteExecute() {
  QTreeWidgetItem* item = tree_->currentItem();
  if (!IsMacroNode(item)) return;
  IHostServices& host = window_.Host();
  // Read-only macros are refused before the user is asked.
  if (IsReadOnlyFile(currentFile_)) {
    host.ShowMessage("Ошибка удаления !", "", IHostServices::Icon::Error);
    return;
  }
  if (host.Ask("Удалить макрос ?\r\n" + currentFile_, S(windowTitle()), IHostServices::Icon::Question,
               IHostServices::Buttons::YesNo, IHostServices::Answer::No) != IHostServices::Answer::Yes)
    return;
  // Deleting the item moves the current item, which calls SelectNode and AskToKeepEdits; clearing
  // the flags first keeps that from writing the deleted file back.
  head_->document()->setModified(false);
  code_->document()->setModified(false);
  std::error_code ec;
  // The error_code overload reports failure through its return value instead of throwing; a
  // missing file also returns false.
  if (!std::filesystem::remove(currentFile_, ec)) {
    host.ShowMessage("Ошибка удаления !", "", IHostServices::Icon::Error);
    return;
  }
  // Removing the node makes another item current, which loads that item through SelectNode.
  delete item;
  MacrosChanged(window_.Engine()) = true;
  UpdateActions();
}

void TFormListMacro::SetHidden(bool hidden) {
  QTreeWidgetItem* item = tree_->currentItem();
  if (item == nullptr) return;
  // Pending edits are settled before the hidden state of the current file changes.
  AskToKeepEdits();
  try {
    // Failures arrive as exceptions, whose text is shown as is.
    SetEntryHidden(currentFile_, hidden);
  } catch (const std::exception& e) {
    window_.Host().ShowMessage(e.what(), "", IHostServices::Icon::Error);
    return;
  }
  // A fresh THiddenEntries reads the state after the change, so the picture shows what was
  // actually stored.
  SetImage(item, ImageOf(item, THiddenEntries().IsHidden(currentFile_)));
  UpdateActions();
}

void TFormListMacro::HideTranslation() {
  translation_->hide();
  // The text is cleared as well, so a later TranslateExecute always translates the current code
  // again.
  translation_->clear();
  Action("TranslateAction")->setChecked(false);
}

void TFormListMacro::TranslateExecute() {
  // The action toggles the pane: a visible translation is closed and nothing is translated.
  if (!translation_->isHidden()) {
    HideTranslation();
    return;
  }
  const std::string modules = AppPath(window_.Engine().AppFolder(), "\\Languages\\Modules.ini");
  // The current code text is translated, unsaved edits included.
  translation_->setPlainText(Q(TranslateMacro(S(code_->toPlainText()), modules)));
  translation_->show();
  // The pane didn't follow the shared bar while it was hidden, so it is first moved to the shared
  // bar's current line.
  translation_->verticalScrollBar()->setValue(scrollBar_->value());
  Action("TranslateAction")->setChecked(true);
}

// ---- showing and closing ---------------------------------------------------------------

void TFormListMacro::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // On first show the first top-level item becomes current, which loads it through SelectNode; a
  // dialog that already has a current item keeps it.
  if (tree_->currentItem() == nullptr && tree_->topLevelItemCount() > 0)
    tree_->setCurrentItem(tree_->topLevelItem(0));
}

void TFormListMacro::reject() {
  // Escape and the close button both offer to save pending edits before the dialog closes.
  AskToKeepEdits();
  QDialog::reject();
}

// ---- the main window's entry ------------------------------------------------------------

bool ShowMacroList(TMainForm& window) {
  TEngine& engine = window.Engine();
  // The dialog opens in pick mode, with the longer caption, while a dynamic pick or a "run if
  // true" choice is pending.
  const bool picking = DynamicPick(engine) || RunIfTruePending(engine);
  TFormListMacro form(window, picking ? kPickCaptionSuffix : "");
  // exec blocks until the dialog closes; the return value is the engine flag, which this dialog's
  // saves and deletes may have set.
  form.exec();
  return MacrosChanged(engine);
}

}  // namespace tarvo::ui
