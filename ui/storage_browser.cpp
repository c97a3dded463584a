/*
 * Runs the storage browser dialog over a TVisualKVRStorage binding. The constructor builds the
 * actions, then the two item views that share one model and one selection, then the preview panel
 * and the layout. It then creates the binding with this form as its IStorageListView and opens the
 * root group. The binding fills the model through the private overrides. Action handlers call into
 * the binding inside Guarded, which turns a std::exception into the damaged-storage message, and
 * UpdateActions recomputes the enabled states after each one. While the form lives, the host's
 * progress goes to this form's status bar.
 */
#include "ui/storage_browser.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <qcustomplot.h>

#include "core/host_services.h"
#include "engine/engine.h"
#include "gx/kvr_curve.h"
#include "storage/cmd/storage_module.h"
#include "storage/cmd/visual_kvr_storage.h"
#include "storage/kvr_storage.h"
#include "ui/later_windows.h"
#include "ui/main_window.h"
#include "ui/qt_host.h"
#include "ui/storage_items_model.h"

namespace tarvo::ui {

namespace {

// Guarded shows this for any std::exception thrown by storage work; the exception's own text is
// not shown.
constexpr const char* kDamagedStorage =
    "Структура хранилища повреждена !\n\rПопробуйте восстановить хранилище из резервной копии.";
// The preview panel title while nothing can be shown: before the first preview, for a group row,
// or for a KVR that could not be read.
constexpr const char* kNoPreview = "Просмотр невозможен";

}  // namespace

// The order of calls matters here. The context menu and toolbar look up actions, so they need them
// already created. The layout puts previewPanel_ and views_ into the splitter, and SetStyle
// switches views_.
TStorageForm::TStorageForm(TStorageModule& storage, TQtHost& host, Mode mode, QWidget* parent)
    : QDialog(parent), host_(host) {
  setObjectName("StorageForm");
  setWindowTitle("Хранилище");
  setMinimumSize(540, 180);
  resize(618, 449);
  model_ = new TStorageItemsModel(this);
  CreateActions();
  CreateViews();
  CreatePreview();
  CreateLayout();
  SetStyle(ViewStyle::Report);
  if (mode == Mode::Save) Action("LoadSelectedKVRAction")->setEnabled(false);
  Action("SaveMarkedKVRAction")->setEnabled(mode == Mode::Save);
  if (QScreen* screen = QApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());

  // The sink is installed before the binding exists, so progress from its first work already
  // reaches this window's bar. The sink it replaces is kept so the destructor can restore it.
  previousProgress_ = host_.SetProgressSink(
      [this](const std::string& text, int percent) { ShowProgress(text, percent); });
  // The binding gets this form as its list view and fills the model through AddItem and the other
  // private overrides.
  visual_ = storage.MakeView(*this);
  // Opening "\\" through the same path as the group field shows the root group. A storage error
  // there is reported by Guarded.
  groupEdit_->setText("\\");
  ChangeGroupExecute();
  UpdateActions();
  CurrentView()->setFocus();
}

TStorageForm::~TStorageForm() {
  // The previous sink is restored first, so host progress never calls back into a form being
  // destroyed.
  host_.SetProgressSink(std::move(previousProgress_));
  // The binding empties the view on destruction: the model must still be there.
  visual_.reset();
}

// ---- actions -------------------------------------------------------------------

QAction* TStorageForm::AddAction(const char* name, const char* caption, const char* hint,
                                 const char* icon, std::function<void()> handler) {
  // Actions are keyed by name in actions_; inserting an existing name would replace the earlier
  // entry there.
  auto* action = new QAction(QIcon::fromTheme(icon), caption, this);
  action->setObjectName(name);
  action->setToolTip(hint);
  action->setStatusTip(hint);
  actions_.insert(name, action);
  addAction(action);  // shortcuts work anywhere in the window
  // The handler runs only while the action is enabled, and the enabled states are recomputed after
  // it, since the handler may change the selection or the group.
  connect(action, &QAction::triggered, this, [this, action, handler = std::move(handler)] {
    if (!action->isEnabled()) return;
    handler();
    UpdateActions();
  });
  return action;
}

// Unknown names give nullptr. Callers in this file dereference the result at once, so names must
// match those given in CreateActions.
QAction* TStorageForm::Action(const QString& name) const { return actions_.value(name, nullptr); }

void TStorageForm::CreateActions() {
  // By the time triggered is handled, a checkable action has already toggled, so isChecked gives
  // the new state.
  QAction* preview = AddAction("PreviewAction", "Предосмотр", "Предосмотр текущего KVR", "view-preview",
                               [this] { PreviewExecute(Action("PreviewAction")->isChecked()); });
  preview->setCheckable(true);
  preview->setShortcut(QKeySequence("Ctrl+P"));
  AddAction("UpGroupAction", "Вверх", "Перейти в родительскую группу", "go-up", [this] { UpGroupExecute(); })
      ->setShortcut(QKeySequence("Ctrl+U"));
  AddAction("ViewIconsAction", "Крупные значки", "Крупные значки", "view-list-icons",
            [this] { SetStyle(ViewStyle::Icons); });
  AddAction("ViewSmallIconsAction", "Мелкие значки", "Мелкие значки", "view-grid",
            [this] { SetStyle(ViewStyle::SmallIcons); });
  AddAction("ViewListAction", "Список", "Список", "view-list-text", [this] { SetStyle(ViewStyle::List); });
  AddAction("ViewReportAction", "Таблица", "Таблица", "view-list-details",
            [this] { SetStyle(ViewStyle::Report); });
  // It has no caption and is shown as the tool button beside the group field. It does the same as
  // pressing Enter there.
  AddAction("ChangeGroupAction", "", "Сменить группу", "go-jump-locationbar", [this] { GroupEditEntered(); });
  AddAction("MakeGroupAction", "Создать группу", "Создать в текущей группе новую группу", "folder-new",
            [this] { MakeGroupExecute(); })
      ->setShortcut(QKeySequence("Ctrl+N"));
  AddAction("DeleteGroupAction", "Удалить элементы", "Удалить выделенные элементы", "edit-delete",
            [this] { DeleteExecute(); })
      ->setShortcut(QKeySequence::Delete);
  AddAction("LoadSelectedKVRAction", "Загрузить KVR", "Загрузить выделенные KVR в ООД", "document-import",
            [this] { LoadSelectedExecute(); });
  AddAction("SaveMarkedKVRAction", "Сохранить KVR", "Сохранить маркированные KVR в хранилище",
            "document-export", [this] { SaveMarkedExecute(); });
  AddAction("SelectAllAction", "Выделить все", "Выделить все элементы текущей группы", "edit-select-all",
            [this] { CurrentView()->selectAll(); })
      ->setShortcut(QKeySequence("Ctrl+A"));
  // Backup and restore appear only on the toolbar, not in the context menu.
  AddAction("BackupAction", "Резервное копирование", "Создать резервную копию", "backup",
            [this] { Guarded([this] { visual_->BackupExecute(); }); });
  AddAction("RestoreAction", "Восстановление резервной копии", "Восстановление резервной копии хранилища",
            "document-revert", [this] { Guarded([this] { visual_->RestoreExecute(); }); });

  // A QActionGroup is exclusive by default, so checking one style action unchecks the others.
  auto* styles = new QActionGroup(this);
  for (const char* name : {"ViewIconsAction", "ViewSmallIconsAction", "ViewListAction", "ViewReportAction"}) {
    Action(name)->setCheckable(true);
    styles->addAction(Action(name));
  }
}

void TStorageForm::CreateViews() {
  listView_ = new QListView;
  listView_->setObjectName("StorageListView");
  reportView_ = new QTreeView;
  reportView_->setObjectName("StorageReportView");
  reportView_->setRootIsDecorated(false);
  reportView_->setUniformRowHeights(true);
  reportView_->setAllColumnsShowFocus(true);
  listView_->setUniformItemSizes(true);
  listView_->setResizeMode(QListView::Adjust);
  listView_->setWrapping(true);
  // Icon layout of many items is done in steps between paints.
  listView_->setLayoutMode(QListView::Batched);
  // With 500 items laid out per step, a large group starts painting before its layout is complete.
  listView_->setBatchSize(500);
  listView_->setModel(model_);
  reportView_->setModel(model_);
  // One selection for both views, so switching the style keeps it.
  QItemSelectionModel* own = reportView_->selectionModel();
  reportView_->setSelectionModel(listView_->selectionModel());
  delete own;
  for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(listView_),
                                  static_cast<QAbstractItemView*>(reportView_)}) {
    view->setToolTip("");
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The double-clicked index is not used; OpenFirstSelectedGroup looks at the lowest selected
    // row.
    connect(view, &QAbstractItemView::doubleClicked, this, [this] { OpenFirstSelectedGroup(); });
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint& pos) { contextMenu_->popup(view->viewport()->mapToGlobal(pos)); });
  }
  reportView_->header()->setStretchLastSection(true);
  reportView_->setColumnWidth(TStorageItemsModel::NameColumn, 180);
  reportView_->setColumnWidth(TStorageItemsModel::CommentColumn, 160);
  reportView_->setColumnWidth(TStorageItemsModel::XNameColumn, 90);
  // A selection change updates both the preview and the actions. A change of the current row alone
  // only updates the preview.
  connect(Selection(), &QItemSelectionModel::selectionChanged, this, [this] {
    ShowFocusedPreview();
    UpdateActions();
  });
  connect(Selection(), &QItemSelectionModel::currentChanged, this, [this] { ShowFocusedPreview(); });

  views_ = new QStackedWidget;
  views_->addWidget(listView_);
  views_->addWidget(reportView_);

  contextMenu_ = new QMenu(this);
  contextMenu_->setObjectName("StoragePopupMenu");
  // Each "-" becomes a separator; every other entry must name an action made in CreateActions.
  for (const char* name :
       {"PreviewAction", "-", "UpGroupAction", "-", "MakeGroupAction", "-", "DeleteGroupAction", "-",
        "LoadSelectedKVRAction", "SaveMarkedKVRAction", "-", "ViewIconsAction", "ViewSmallIconsAction",
        "ViewListAction", "ViewReportAction", "-", "SelectAllAction"}) {
    if (*name == '-') contextMenu_->addSeparator();
    else contextMenu_->addAction(Action(name));
  }
}

void TStorageForm::CreatePreview() {
  chart_ = new QCustomPlot;
  chart_->setObjectName("PreviewChart");
  chart_->setToolTip("График текущего KVR");
  chart_->setMinimumSize(160, 120);
  // The single graph made here is graph(0), which ClearPreview and PreviewKVR draw into.
  chart_->addGraph();
  chart_->legend->setVisible(false);
  chart_->setInteractions(QCP::Interactions());
  chart_->setNoAntialiasingOnDrag(true);
  attrList_ = new QTreeWidget;
  attrList_->setObjectName("PreviewListView");
  attrList_->setToolTip("Атрибуты текущего KVR");
  attrList_->setHeaderLabels({"Наименование", "Значение"});
  attrList_->setRootIsDecorated(false);
  attrList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  previewPanel_ = new QGroupBox(kNoPreview);
  previewPanel_->setObjectName("PreviewPanel");
  auto* layout = new QVBoxLayout(previewPanel_);
  layout->setContentsMargins(2, 2, 2, 2);
  auto* inner = new QSplitter(Qt::Vertical);
  inner->addWidget(chart_);
  inner->addWidget(attrList_);
  inner->setStretchFactor(0, 3);
  inner->setStretchFactor(1, 2);
  layout->addWidget(inner);
  // The panel stays hidden until the preview action is checked.
  previewPanel_->hide();
}

void TStorageForm::CreateLayout() {
  toolBar_ = new QToolBar;
  toolBar_->setObjectName("StorageToolBar");
  toolBar_->setIconSize(QSize(22, 22));
  for (const char* name : {"PreviewAction", "-", "UpGroupAction", "-", "ViewIconsAction",
                           "ViewSmallIconsAction", "ViewListAction", "ViewReportAction", "-",
                           "MakeGroupAction", "DeleteGroupAction", "-", "LoadSelectedKVRAction",
                           "SaveMarkedKVRAction", "-", "BackupAction", "RestoreAction"}) {
    if (*name == '-') toolBar_->addSeparator();
    else toolBar_->addAction(Action(name));
  }

  groupEdit_ = new QLineEdit;
  groupEdit_->setObjectName("CurrGroupEdit");
  groupEdit_->setToolTip("Полное наименование текущей группы");
  // Enter both opens the typed group and recomputes the actions, as a triggered action would.
  connect(groupEdit_, &QLineEdit::returnPressed, this, [this] {
    GroupEditEntered();
    UpdateActions();
  });
  auto* change = new QToolButton;
  change->setDefaultAction(Action("ChangeGroupAction"));
  auto* groupPanel = new QHBoxLayout;
  groupPanel->addWidget(new QLabel("Группа: "));
  groupPanel->addWidget(groupEdit_, 1);
  groupPanel->addWidget(change);

  splitter_ = new QSplitter(Qt::Horizontal);
  splitter_->addWidget(views_);
  splitter_->addWidget(previewPanel_);
  splitter_->setStretchFactor(0, 3);
  splitter_->setStretchFactor(1, 2);

  statusBar_ = new QStatusBar;
  statusBar_->setObjectName("StorageStatusBar");
  statusBar_->setSizeGripEnabled(true);
  statusLabel_ = new QLabel;
  progressBar_ = new QProgressBar;
  progressBar_->setObjectName("StorageProgressBar");
  progressBar_->setRange(0, 100);
  progressBar_->setMaximumWidth(160);
  progressBar_->hide();
  statusBar_->addWidget(statusLabel_, 1);
  statusBar_->addPermanentWidget(progressBar_);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(toolBar_);
  auto* groupMargins = new QWidget;
  groupMargins->setLayout(groupPanel);
  groupPanel->setContentsMargins(4, 0, 4, 0);
  layout->addWidget(groupMargins);
  layout->addWidget(splitter_, 1);
  layout->addWidget(statusBar_);
}

void TStorageForm::SetStyle(ViewStyle style) {
  style_ = style;
  // Report needs no list view settings, so the default name stays "ViewReportAction". The list
  // view keeps its earlier mode, hidden behind the report view.
  const char* action = "ViewReportAction";
  switch (style) {
    case ViewStyle::Icons:
      listView_->setViewMode(QListView::IconMode);
      listView_->setIconSize(QSize(32, 32));
      listView_->setGridSize(QSize(96, 64));
      listView_->setMovement(QListView::Static);
      action = "ViewIconsAction";
      break;
    case ViewStyle::SmallIcons:
      listView_->setViewMode(QListView::ListMode);
      listView_->setFlow(QListView::LeftToRight);
      listView_->setIconSize(QSize(16, 16));
      listView_->setGridSize(QSize(160, 20));
      action = "ViewSmallIconsAction";
      break;
    case ViewStyle::List:
      listView_->setViewMode(QListView::ListMode);
      listView_->setFlow(QListView::TopToBottom);
      listView_->setIconSize(QSize(16, 16));
      listView_->setGridSize(QSize(180, 20));
      action = "ViewListAction";
      break;
    case ViewStyle::Report:
      break;
  }
  if (style != ViewStyle::Report) listView_->setWrapping(true);
  // The report view and the list view share one selection, so switching pages keeps what was
  // selected.
  views_->setCurrentWidget(style == ViewStyle::Report ? static_cast<QWidget*>(reportView_) : listView_);
  // Checking this action also unchecks the other style actions through their exclusive group.
  Action(action)->setChecked(true);
}

QAbstractItemView* TStorageForm::CurrentView() const {
  return style_ == ViewStyle::Report ? static_cast<QAbstractItemView*>(reportView_) : listView_;
}

// This is the list view's selection model, which the report view shares since CreateViews.
QItemSelectionModel* TStorageForm::Selection() const { return listView_->selectionModel(); }

// Rows are matched by caption, so every row with a listed caption is selected across all columns.
// An empty list clears the selection and leaves the current index as it was.
void TStorageForm::SelectCaptions(const QStringList& captions) {
  QItemSelection selection;
  QModelIndex first;
  for (int row = 0; row < model_->Count(); ++row) {
    if (!captions.contains(Q(model_->Item(row).Caption))) continue;
    const QModelIndex index = model_->index(row, 0);
    if (!first.isValid()) first = index;
    selection.select(index, model_->index(row, TStorageItemsModel::ColumnCount - 1));
  }
  Selection()->select(selection, QItemSelectionModel::ClearAndSelect);
  // NoUpdate moves the current index without changing the selection just made.
  if (first.isValid()) Selection()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
}

// Ranges may overlap or repeat rows. For example, ranges over rows 2..3 and 3..5 give 2,3,3,4,5,
// which the sort and unique turn into 2,3,4,5.
std::vector<int> TStorageForm::SelectedRows() const {
  std::vector<int> rows;
  for (const QItemSelectionRange& range : Selection()->selection())
    for (int row = range.top(); row <= range.bottom(); ++row) rows.push_back(row);
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

void TStorageForm::UpdateActions() {
  const std::vector<int> rows = SelectedRows();
  const bool anySelected = !rows.empty();
  const bool kvrSelected = std::any_of(rows.begin(), rows.end(), [this](int row) {
    return !TStorageItemsModel::IsGroup(model_->Item(row));
  });
  // "\\" is the root, which has no parent group.
  Action("UpGroupAction")->setEnabled(CurrentPath() != "\\");
  Action("DeleteGroupAction")->setEnabled(anySelected);
  // Example: a selection of groups only leaves loading disabled, while deleting stays enabled.
  Action("LoadSelectedKVRAction")->setEnabled(kvrSelected);
}

// Before the binding is created in the constructor, the path reads as the root.
std::string TStorageForm::CurrentPath() const { return visual_ ? visual_->CurrentPath() : "\\"; }

QString TStorageForm::StatusText() const { return statusLabel_->text(); }

// Only std::exception is caught; any other thrown type passes on to the caller.
bool TStorageForm::Guarded(const std::function<void()>& work) {
  try {
    work();
    return true;
  } catch (const std::exception&) {
    host_.ShowMessage(kDamagedStorage, "Ошибка хранилища", IHostServices::Icon::Error);
  }
  return false;
}

// ---- group walking -------------------------------------------------------------

void TStorageForm::ChangeGroupExecute() {
  Guarded([this] { visual_->OpenGroup(S(groupEdit_->text())); });
}

void TStorageForm::GroupEditEntered() {
  ChangeGroupExecute();
  // The field is rewritten with the group actually shown, so a group that failed to open is
  // replaced by the current path.
  groupEdit_->setText(Q(CurrentPath()));
}

void TStorageForm::OpenFirstSelectedGroup() {
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return;
  const TStorageViewItem& item = model_->Item(rows.front());
  if (!TStorageItemsModel::IsGroup(item)) return;
  // The path is built from the current group. For example, "\\A\\" and caption "B" give
  // "\\A\\B\\", which ChangeGroupExecute opens.
  groupEdit_->setText(Q(CurrentPath() + item.Caption + "\\"));
  ChangeGroupExecute();
  UpdateActions();
}

void TStorageForm::UpGroupExecute() {
  Guarded([this] { visual_->GoUp(); });
  groupEdit_->setText(Q(CurrentPath()));
}

// ---- changes -------------------------------------------------------------------

void TStorageForm::MakeGroupExecute() {
  std::string name = "Новая группа";
  // A cancelled dialog or an empty name makes no group. The field starts with the default name.
  if (!host_.InputText("Создание группы", "Введите наименование новой группы", name) || name.empty()) return;
  Guarded([&] { visual_->MakeGroupHere(name); });
}

void TStorageForm::DeleteExecute() {
  if (!Selection()->hasSelection()) return;
  // The preselected answer is No, and only an explicit Yes deletes.
  if (host_.Ask("Удалить выделенные элементы ?", "Удаление", IHostServices::Icon::Question,
                IHostServices::Buttons::YesNo, IHostServices::Answer::No) != IHostServices::Answer::Yes)
    return;
  Guarded([this] { visual_->DeleteSelected(); });
}

void TStorageForm::LoadSelectedExecute() {
  if (!Selection()->hasSelection()) return;
  SetStatusText("Загрузка выделенных KVR...");
  // The selection and the status text are cleared whether or not the load succeeded.
  Guarded([this] { visual_->LoadSelected(); });
  Selection()->clearSelection();
  SetStatusText("");
}

void TStorageForm::SaveMarkedExecute() {
  SetStatusText("Сохранение маркированных KVR...");
  Guarded([this] { visual_->SaveMarkedHere(); });
  SetStatusText("");
  // The dialog closes even when Guarded reported a storage error.
  accept();  // also when the replacement question was declined
}

// ---- preview -------------------------------------------------------------------

void TStorageForm::PreviewExecute(bool on) {
  previewOn_ = on;
  // Painting of the view is paused while the panel is shown or hidden and filled, then resumed.
  CurrentView()->setUpdatesEnabled(false);
  if (on) {
    // Clearing the remembered path forces ShowFocusedPreview to read the current row again,
    // instead of skipping it as already shown.
    previewPath_.clear();
    ShowFocusedPreview();
  } else {
    ClearPreview();
    previewPath_.clear();
  }
  previewPanel_->setVisible(on);
  CurrentView()->setUpdatesEnabled(true);
}

void TStorageForm::ClearPreview() {
  previewKVR_.ClearValues();
  previewKVR_.Attrs.Clear();
  chart_->graph(0)->data()->clear();
  chart_->replot();
  attrList_->clear();
}

void TStorageForm::ShowFocusedPreview() {
  const QModelIndex focused = Selection()->currentIndex();
  // The row check guards against a current index that outlives a model cleared by ClearItems.
  if (!previewOn_ || !focused.isValid() || focused.row() >= model_->Count()) return;
  const TStorageViewItem& item = model_->Item(focused.row());
  std::string path = CurrentPath() + item.Caption;
  // The trailing backslash keeps a group and a KVR with the same caption at different paths.
  if (TStorageItemsModel::IsGroup(item)) path += "\\";
  // Selection changes that keep the same current row end here without reading the storage again.
  if (path == previewPath_) return;
  previewPath_ = path;
  if (TStorageItemsModel::IsGroup(item)) {
    ClearPreview();
    chart_->hide();
    attrList_->hide();
    previewPanel_->setTitle(kNoPreview);
    return;
  }
  PreviewKVR(path, item);
}

// Reads the points and attributes of the stored KVR of path into the preview; a KVR
// that is gone or cannot be read leaves the preview empty and says why in the status.
void TStorageForm::PreviewKVR(const std::string& path, const TStorageViewItem& item) {
  ClearPreview();
  TKVRValues points;
  // Attributes are read only when the points were found, so a missing KVR leaves both empty.
  int32_t found = kStorageNotFound;
  try {
    found = visual_->ReadPoints(path, points);
    if (found != kStorageNotFound) visual_->ReadAttributes(path, previewKVR_.Attrs);
  } catch (const std::exception& e) {
    SetStatusText(e.what());
    found = kStorageNotFound;
    // With the path cleared, focusing the row again reads it again.
    previewPath_.clear();  // read again when the row is focused again
  }
  const bool shown = found != kStorageNotFound;
  chart_->setVisible(shown);
  attrList_->setVisible(shown);
  previewPanel_->setTitle(shown ? QString() : QString(kNoPreview));
  if (!shown) return;
  // The status text is cleared only when one is shown, so a successful preview removes an error
  // left by an earlier read.
  if (!statusLabel_->text().isEmpty()) SetStatusText("");  // an earlier read's error
  previewKVR_.SetValues(points);
  QList<QTreeWidgetItem*> rows;
  for (int i = 0; i < previewKVR_.Attrs.Count(); ++i) {
    const TKVRAttr& attr = previewKVR_.Attrs.Get(i);
    rows.append(new QTreeWidgetItem(QStringList{Q(attr.Name), Q(attr.Value.ToText())}));
  }
  attrList_->addTopLevelItems(rows);
  SetCurveData(*chart_->graph(0), previewKVR_);
  // The axes are captioned with the X and Y names the row shows.
  chart_->xAxis->setLabel(item.SubItems.size() > 1 ? Q(item.SubItems[1]) : QString());
  chart_->yAxis->setLabel(item.SubItems.size() > 2 ? Q(item.SubItems[2]) : QString());
  chart_->rescaleAxes();
  chart_->replot();
}

// ---- the list view of the binding -----------------------------------------------

void TStorageForm::BeginUpdate() { model_->BeginUpdate(); }

void TStorageForm::EndUpdate() { model_->EndUpdate(); }

// Clearing the remembered path makes a row listed again at the same path be read anew by the
// preview.
void TStorageForm::ClearItems() {
  model_->Clear();
  previewPath_.clear();
}

void TStorageForm::AddItem(TStorageViewItem item) { model_->Add(std::move(item)); }

int TStorageForm::ItemCount() const { return model_->Count(); }

const TStorageViewItem& TStorageForm::Item(int index) const { return model_->Item(index); }

// Rows are selected across all columns, so testing column 0 tells whether the row is selected.
bool TStorageForm::Selected(int index) const { return Selection()->isSelected(model_->index(index, 0)); }

void TStorageForm::SetStatusText(const std::string& text) {
  statusLabel_->setText(Q(text));
  // The repaint shows the text at once, because storage work runs on this thread and would
  // otherwise delay painting until it ends.
  statusLabel_->repaint();
}

void TStorageForm::GroupOpened(const std::string& path) { groupEdit_->setText(Q(path)); }

void TStorageForm::ShowProgress(const std::string& text, int percent) {
  // A negative percent only hides the bar and leaves the status text. An empty text keeps the text
  // shown before.
  if (percent < 0) {
    progressBar_->hide();
    return;
  }
  if (!text.empty()) statusLabel_->setText(Q(text));
  progressBar_->setValue(percent);
  progressBar_->show();
  // The work runs on this thread: paint now rather than when it has ended.
  statusBar_->repaint();
}

// ---- opening -------------------------------------------------------------------

void OpenStorageBrowser(TMainForm& window, bool saveMode) {
  // When the engine's storage link is not a TStorageModule, no browser opens.
  auto* storage = dynamic_cast<TStorageModule*>(window.Engine().StorageLink());
  if (storage == nullptr) return;
  TStorageForm form(*storage, window.Host(), saveMode ? TStorageForm::Mode::Save : TStorageForm::Mode::Browse,
                    &window);
  // The dialog runs modally; the grid is refreshed after it closes, whether or not anything was
  // saved.
  form.exec();
  window.RefreshGrid();
}

}  // namespace tarvo::ui
