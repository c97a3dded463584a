/*
 * Implements the KVR editor window and the main window's functions that open, refresh, count and
 * close editors. A TKVRForm edits a working copy of the KVR's points, shared by the points table
 * and the main chart, and keeps a second copy for the preview; the points reach the KVR only on
 * Apply. Header fields are written through engine commands, and attributes are edited in the KVR
 * directly. Every access to the KVR goes through Target, which checks that the pointer is still in
 * the engine's list and that its serial is unchanged, so an editor whose KVR was deleted or
 * replaced stops writing and can be closed. Editors are either child windows in the main window's
 * MDI area or modal windows that are direct children of the main window.
 */
#include "ui/kvr_editor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "core/kvr_list.h"
#include "engine/engine.h"
#include "engine/kvr_editing.h"
#include "engine/message_table.h"
#include "ui/attributes_model.h"
#include "ui/editor_charts.h"
#include "ui/later_windows.h"
#include "ui/main_window.h"
#include "ui/points_model.h"
#include "ui/qt_host.h"

namespace tarvo::ui {

namespace {

constexpr const char* kEditorProperty = "tarvoKVR";  // read by the main window

// The type cell of the attributes table: a choice of the four type names.
class TTypeDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The combo box order matches the type codes, so the selected index is the code that setData
  // receives.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* box = new QComboBox(parent);
    for (int t = 0; t < 4; ++t) box->addItem(TAttributesModel::TypeName(t));
    return box;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    // Reads the numeric code through the edit role, not the shown name.
    static_cast<QComboBox*>(editor)->setCurrentIndex(index.data(Qt::EditRole).toInt());
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    model->setData(index, static_cast<QComboBox*>(editor)->currentIndex(), Qt::EditRole);
  }
};

QTableView* NewTable(const char* name, QAbstractItemModel* model) {
  auto* table = new QTableView;
  table->setObjectName(name);
  table->setModel(model);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table->setContextMenuPolicy(Qt::ActionsContextMenu);
  table->setWordWrap(false);
  table->verticalHeader()->hide();
  table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Rows are fixed at one text line plus 6 pixels.
  table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
  table->horizontalHeader()->setStretchLastSection(true);
  return table;
}

QGroupBox* Box(const char* caption, QWidget* content, QLabel* footer = nullptr) {
  auto* box = new QGroupBox(caption);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(content);
  if (footer != nullptr) layout->addWidget(footer);
  return box;
}

}  // namespace

// One entry for each header line edit. It gives the engine command that writes the field, the
// member it is read back from, whether empty text may be sent, and what is updated afterwards.
struct TKVRForm::HeaderEdit {
  enum Effect { None, Caption, XCaption, YCaption, Formats };
  const char* name;
  const char* label;
  const char* command;
  std::string TKVR::*field;
  bool sendEmpty;
  Effect effect;
};

namespace {

// Declared here because BuildLayout uses it before the table is defined with the header code
// below.
const TKVRForm::HeaderEdit* HeaderEdits();

}  // namespace

TKVRForm::TKVRForm(TMainForm& window, TKVR& kvr, QWidget* parent)
    : QWidget(parent), window_(window), kvr_(&kvr), serial_(kvr.Serial) {
  // updating_ stays set while the widgets are filled, so their change signals neither write to the
  // KVR nor mark the form as changed.
  updating_ = true;
  setObjectName("KVRForm");
  setMinimumSize(580, 300);
  setProperty(kEditorProperty, QVariant::fromValue(reinterpret_cast<quintptr>(kvr_)));
  // The order matters: CreateActions uses the toolbar and tables that BuildLayout made, and
  // FillHeader and LoadPoints use its models.
  BuildLayout();
  CreateActions();
  FillHeader(kvr);
  attrModel_->SetList(&kvr.Attrs);
  LoadPoints(kvr);
  updating_ = false;
  UpdateFooters();
  UpdateActions();
}

TKVRForm::~TKVRForm() = default;

TKVR* TKVRForm::Target() const {
  if (detached_) return nullptr;
  // The address is compared before the object is read: a freed KVR is never touched.
  if (window_.Engine().List().IndexOf(kvr_) < 0) return nullptr;
  // A freed KVR replaced by another at the same address is still found in the list; the serial
  // mismatch catches that case.
  return kvr_->Serial == serial_ ? kvr_ : nullptr;
}

// The dispatcher asks after every command, so only the two places editors live are
// looked at: the child-window area, then the window's direct children (modal editors).
QList<TKVRForm*> TKVRForm::All(TMainForm& window) {
  QList<TKVRForm*> forms;
  for (QMdiSubWindow* child : window.MdiArea()->subWindowList())
    if (auto* form = qobject_cast<TKVRForm*>(child->widget())) forms.append(form);
  // Modal editors from EditKVRModal are parented to the window itself.
  forms.append(window.findChildren<TKVRForm*>(Qt::FindDirectChildrenOnly));
  return forms;
}

// ---- layout --------------------------------------------------------------------

void TKVRForm::BuildLayout() {
  auto* header = new QWidget;
  header->setObjectName("HeaderPanel");
  auto* grid = new QGridLayout(header);
  grid->setContentsMargins(4, 4, 4, 4);
  // The eight edits follow the order of kHeaderEdits. For example, i = 3 (the X unit) goes to row
  // 1, column 1, with its label in grid column 2 and its edit in grid column 3.
  for (int i = 0; i < 8; ++i) {
    const HeaderEdit& e = HeaderEdits()[i];
    auto* line = new QLineEdit;
    line->setObjectName(e.name);
    // Name and comment on the first row, X texts on the second, Y texts on the third.
    const int row = i < 2 ? 0 : (i < 5 ? 1 : 2);
    const int col = i < 2 ? i : (i < 5 ? i - 2 : i - 5);
    grid->addWidget(new QLabel(e.label), row, col * 2);
    grid->addWidget(line, row, col * 2 + 1);
    // The text is written on editingFinished, not on every keystroke, so one command runs per
    // edit.
    connect(line, &QLineEdit::editingFinished, this, [this, i, line] { HeaderEdited(HeaderEdits()[i], line); });
    headerEdits_.push_back(line);
  }
  // The name edit retitles both charts as the user types, before anything is written to the KVR.
  connect(headerEdits_[0], &QLineEdit::textChanged, this, [this](const QString& text) {
    mainChart_->SetTitle(text);
    secondChart_->SetTitle(text);
    mainChart_->replot(QCustomPlot::rpQueuedReplot);
    secondChart_->replot(QCustomPlot::rpQueuedReplot);
  });

  // The points model works on points_ itself, so table edits change the same working copy the main
  // chart draws.
  pointsModel_ = new TPointsModel(points_, this);
  pointsTable_ = NewTable("KVRTableView", pointsModel_);
  pointsTable_->setColumnWidth(TPointsModel::Number, 60);
  pointsTable_->setColumnWidth(TPointsModel::X, 140);
  pointsTable_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed);
  pointsFooter_ = new QLabel;
  pointsFooter_->setObjectName("KVRTableFooter");
  attrModel_ = new TAttributesModel(this);
  attrTable_ = NewTable("HAttrGridTableView", attrModel_);
  attrTable_->setItemDelegateForColumn(TAttributesModel::Type, new TTypeDelegate(attrTable_));
  attrFooter_ = new QLabel;
  attrFooter_->setObjectName("HAttrGridFooter");
  // Filters on each table and its viewport see Delete, Select-all and Shift+wheel before the views
  // handle them.
  for (QTableView* table : {pointsTable_, attrTable_}) {
    table->installEventFilter(this);
    table->viewport()->installEventFilter(this);
  }

  auto* tables = new QSplitter(Qt::Horizontal);
  tables->addWidget(Box("Данные", pointsTable_, pointsFooter_));
  tables->addWidget(Box("Атрибуты", attrTable_, attrFooter_));
  auto* editPage = new QWidget;
  editPage->setObjectName("EditTabSheet");
  auto* editLayout = new QVBoxLayout(editPage);
  editLayout->addWidget(header);
  editLayout->addWidget(tables, 1);

  mainChart_ = new TMainChart;
  mainChart_->setObjectName("MainChart");
  mainChart_->SetPoints(&points_);
  secondChart_ = new TPreviewChart;
  secondChart_->setObjectName("SecondChart");
  // The preview draws its own copy, which is updated only at set moments (a cell edit, the end of
  // a drag, a load or deletion), so it does not redraw during a drag.
  secondChart_->SetPoints(&previewPoints_);
  auto* charts = new QSplitter(Qt::Vertical);
  charts->addWidget(Box("Панель графического редактирования KVR", mainChart_));
  charts->addWidget(Box("Панель предосмотра", secondChart_));
  charts->setSizes({300, 120});
  auto* chartPage = new QWidget;
  chartPage->setObjectName("VisualEditTabSheet");
  (new QVBoxLayout(chartPage))->addWidget(charts);

  pages_ = new QTabWidget;
  pages_->setObjectName("KVREditPageControl");
  pages_->addTab(editPage, "Заголовочные и табличные данные KVR");
  pages_->addTab(chartPage, "Графическое редактирование KVR");

  auto* status = new QStatusBar;
  status->setObjectName("KVRStatusBar");
  statusX_ = new QLabel("X=");
  statusX_->setMinimumWidth(200);
  statusY_ = new QLabel("Y=");
  statusY_->setMinimumWidth(50);
  status->addWidget(statusX_);
  status->addWidget(statusY_, 1);

  auto* toolBar = new QToolBar;
  toolBar->setObjectName("KVREditToolBar");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(toolBar);
  layout->addWidget(pages_, 1);
  layout->addWidget(status);

  connect(pointsModel_, &TPointsModel::pointEdited, this, &TKVRForm::PointEdited);
  connect(pointsTable_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateActions(); });
  connect(attrTable_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateActions(); });
  connect(pointsTable_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            // The table's current row is shown only on the table page, and in the edit format; the
            // chart cursor uses the display format.
            if (!updating_ && current.isValid() && pages_->currentIndex() == 0)
              ShowPointInStatus(current.row(), true);
          });
  connect(attrModel_, &QAbstractItemModel::rowsInserted, this, [this] { UpdateFooters(); });
  connect(attrModel_, &QAbstractItemModel::modelReset, this, [this] { UpdateFooters(); });
  connect(pointsModel_, &QAbstractItemModel::rowsInserted, this, [this] { UpdateFooters(); });
  connect(pointsModel_, &QAbstractItemModel::modelReset, this, [this] { UpdateFooters(); });
  connect(pages_, &QTabWidget::currentChanged, this, [this] { UpdateActions(); });
  connect(mainChart_, &TMainChart::cursorMoved, this, [this](int index) {
    // During a drag PointDragged writes the status Y itself, so the cursor does not overwrite it.
    if (!updating_ && !points_.empty() && !mainChart_->Dragging()) ShowPointInStatus(index, false);
  });
  connect(mainChart_, &TMainChart::pointDragged, this, &TKVRForm::PointDragged);
  connect(mainChart_, &TMainChart::dragFinished, this, [this] {
    // The preview catches up with the whole working copy once the drag ends.
    previewPoints_ = points_;
    secondChart_->Reload();
    secondChart_->replot(QCustomPlot::rpQueuedReplot);
  });
  connect(mainChart_, &TMainChart::zoomed, this, &TKVRForm::ShowZoom);
  connect(mainChart_, &TMainChart::zoomUndone, this, &TKVRForm::HideZoom);
  connect(mainChart_, &TMainChart::pointDoubleClicked, this, &TKVRForm::SelectRow);
}

QAction* TKVRForm::AddAction(const char* name, const char* caption, const char* hint, const char* icon,
                             const QKeySequence& shortcut, void (TKVRForm::*handler)()) {
  auto* action = new QAction(QIcon::fromTheme(icon), caption, this);
  action->setObjectName(name);
  action->setToolTip(hint);
  action->setStatusTip(hint);
  // With WidgetWithChildrenShortcut a key acts only while focus is inside this editor, so two open
  // editors do not both react to Ctrl+P.
  if (!shortcut.isEmpty()) {
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  }
  connect(action, &QAction::triggered, this, [this, action, handler] {
    // The handler runs only while the action is enabled, whatever emitted triggered.
    if (action->isEnabled()) (this->*handler)();
  });
  addAction(action);
  actions_.insert(name, action);
  return action;
}

void TKVRForm::CreateActions() {
  QAction* add = AddAction("AddPointAction", "Добавить точку", "Добавить точку в конец табличной части",
                           "list-add", QKeySequence("Ctrl+P"), &TKVRForm::AddPoint);
  QAction* del = AddAction("DeletePointsAction", "Удалить точки", "Удалить выделенные точки табличной части KVR",
                           "list-remove", {}, &TKVRForm::DeletePoints);
  QAction* addAttr = AddAction("AddAtributeAction", "Добавить атрибут", "Добавить атрибут в список",
                               "document-new", QKeySequence("Ctrl+T"), &TKVRForm::AddAttribute);
  QAction* delAttr = AddAction("DeleteAttributeAction", "Удалить атрибуты", "Удалить атрибут из списка",
                               "edit-delete", {}, &TKVRForm::DeleteAttributes);
  QAction* refresh = AddAction("RefreshAction", "Обновить KVR", "Обновить данные KVR", "view-refresh",
                               QKeySequence("Ctrl+R"), &TKVRForm::Refresh);
  QAction* apply = AddAction("ApplyAction", "Применить изменения", "Применить изменения табличной части KVR",
                             "dialog-ok-apply", QKeySequence("Ctrl+Alt+A"), &TKVRForm::Apply);
  QAction* edit = AddAction("EditAction", "Редактировать", "Редактировать KVR графически", "edit-select",
                            QKeySequence("Ctrl+E"), &TKVRForm::ToggleEditMode);
  edit->setCheckable(true);
  QAction* copy = AddAction("CopyToClipboardAction", "Копировать в буфер", "Копировать выделенные точки в буфер",
                            "edit-copy", {}, &TKVRForm::CopyToClipboard);
  // Apply starts disabled; SetChanged enables it with the first change to the points that is not
  // yet applied.
  apply->setEnabled(false);

  auto* toolBar = findChild<QToolBar*>("KVREditToolBar");
  toolBar->addActions({add, del});
  toolBar->addSeparator();
  toolBar->addActions({addAttr, delAttr});
  toolBar->addSeparator();
  toolBar->addActions({refresh, apply});  // edit mode has no button: Ctrl+E
  toolBar->addAction(copy);

  // These fill the tables' context menus, which use ActionsContextMenu.
  pointsTable_->addActions({add, del, refresh, apply, copy});
  attrTable_->addActions({addAttr, delAttr, refresh});
}

void TKVRForm::UpdateActions() {
  const bool points = pointsTable_->selectionModel()->hasSelection();
  actions_["DeletePointsAction"]->setEnabled(points);
  actions_["CopyToClipboardAction"]->setEnabled(points);
  actions_["DeleteAttributeAction"]->setEnabled(attrTable_->selectionModel()->hasSelection());
  // Edit mode can be toggled only from the chart page.
  actions_["EditAction"]->setEnabled(pages_->currentIndex() == 1);
}

void TKVRForm::SetChanged(bool changed) { actions_["ApplyAction"]->setEnabled(changed); }

void TKVRForm::UpdateFooters() {
  pointsFooter_->setText(QString::number(pointsModel_->rowCount()));
  attrFooter_->setText(QString::number(attrModel_->rowCount()));
}

QString TKVRForm::StatusX() const { return statusX_->text(); }
QString TKVRForm::StatusY() const { return statusY_->text(); }
QString TKVRForm::PointsFooter() const { return pointsFooter_->text(); }

// ---- header --------------------------------------------------------------------

namespace {

const TKVRForm::HeaderEdit kHeaderEdits[] = {
    {"NameEdit", "Наименование:", "INameKVR", &TKVR::Name, false, TKVRForm::HeaderEdit::Caption},
    {"CommentEdit", "Комментарий:", "ICommentKVR", &TKVR::Comment, false, TKVRForm::HeaderEdit::None},
    {"XNameEdit", "Наименование X:", "INameXKVR", &TKVR::XName, true, TKVRForm::HeaderEdit::XCaption},
    {"XDEdit", "Единица измерения:", "IDimXKVR", &TKVR::XDim, true, TKVRForm::HeaderEdit::Formats},
    {"XCommentEdit", "Комментарий:", "ICommentXKVR", &TKVR::XComment, true, TKVRForm::HeaderEdit::Formats},
    {"YNameEdit", "Наименование Y:", "INameYKVR", &TKVR::YName, true, TKVRForm::HeaderEdit::YCaption},
    {"YDEdit", "Единица измерения:", "IDimYKVR", &TKVR::YDim, true, TKVRForm::HeaderEdit::Formats},
    {"YCommentEdit", "Комментарий:", "ICommentYKVR", &TKVR::YComment, true, TKVRForm::HeaderEdit::Formats},
};

const TKVRForm::HeaderEdit* HeaderEdits() { return kHeaderEdits; }

}  // namespace

void TKVRForm::FillHeader(const TKVR& kvr) {
  // Each member is read through its pointer-to-member, in table order, which matches headerEdits_.
  for (int i = 0; i < 8; ++i) headerEdits_[i]->setText(QString::fromStdString(kvr.*kHeaderEdits[i].field));
  setWindowTitle(QString::fromStdString(kvr.Name));
  pointsModel_->SetCaptions(QString::fromStdString(kvr.XName), QString::fromStdString(kvr.YName));
}

void TKVRForm::HeaderEdited(const HeaderEdit& edit, QLineEdit* line) {
  if (updating_) return;
  TKVR* kvr = Target();
  if (kvr == nullptr) return;
  const std::string text = line->text().toStdString();
  // No command is sent when the text equals the KVR's field, for example after editingFinished
  // without a change.
  if (text == kvr->*edit.field) return;  // nothing changed
  // Name and comment refuse empty text: the KVR's value is put back and no command is run.
  if (text.empty() && !edit.sendEmpty) {
    line->setText(QString::fromStdString(kvr->*edit.field));
    return;
  }
  const int index = window_.Engine().List().IndexOf(kvr);
  // The change runs as an engine command with the KVR's current list index; the field is not
  // written here.
  window_.RunCommand(edit.command, {std::to_string(index), text});
  kvr = Target();  // the command may have failed; the window does not check its result
  if (kvr == nullptr) return;
  switch (edit.effect) {
    case HeaderEdit::Caption: setWindowTitle(QString::fromStdString(kvr->Name)); break;
    case HeaderEdit::XCaption:
    case HeaderEdit::YCaption:
      pointsModel_->SetCaptions(QString::fromStdString(kvr->XName), QString::fromStdString(kvr->YName));
      break;
    // The unit and comment texts feed the axis formats, so the charts and the table are formatted
    // again.
    case HeaderEdit::Formats: ComputeFormats(*kvr); break;
    case HeaderEdit::None: break;
  }
}

// ---- points ----------------------------------------------------------------------

void TKVRForm::ComputeFormats(const TKVR& kvr) {
  const TAxisFormat x = AxisFormatOf(kvr.XDim, kvr.XComment);
  const TAxisFormat y = AxisFormatOf(kvr.YDim, kvr.YComment);
  mainChart_->SetFormats(x, y);
  secondChart_->SetFormats(x, y);
  pointsModel_->SetFormats(x, y);
  mainChart_->replot(QCustomPlot::rpQueuedReplot);
  secondChart_->replot(QCustomPlot::rpQueuedReplot);
}

void TKVRForm::LoadPoints(const TKVR& kvr) {
  // The reset surrounds the filling of points_ because the model views that vector directly.
  pointsModel_->BeginReset();
  kvr.GetValues(points_);
  pointsModel_->EndReset();
  mainChart_->Load();
  // The preview gets its own copy of the points just loaded.
  previewPoints_ = points_;
  secondChart_->Reload();
  ComputeFormats(kvr);
  // After a load the preview always shows the whole curve with no frame.
  secondChart_->FitAll();
  secondChart_->HideFrame();
}

void TKVRForm::ShowPointInStatus(int row, bool editFormat) {
  // Rows outside the working copy are ignored.
  if (row < 0 || row >= static_cast<int>(points_.size())) return;
  const TKVRPoint& p = points_[static_cast<size_t>(row)];
  const TAxisFormat& x = pointsModel_->XFormat();
  const TAxisFormat& y = pointsModel_->YFormat();
  // The same point shows its edit text when chosen in the table and its display text when reached
  // by the chart cursor.
  statusX_->setText("X=" + QString::fromStdString(editFormat ? EditText(x, p.x) : DisplayText(x, p.x)));
  statusY_->setText("Y=" + QString::fromStdString(editFormat ? EditText(y, p.y) : DisplayText(y, p.y)));
}

void TKVRForm::PointEdited(int row) {
  // previewPoints_ has the same length as points_ here, because every path that adds or deletes
  // points changes both.
  previewPoints_[static_cast<size_t>(row)] = points_[static_cast<size_t>(row)];
  mainChart_->Refill();
  secondChart_->Reload();
  secondChart_->replot(QCustomPlot::rpQueuedReplot);
  // No change is marked while updating_ is set.
  if (!updating_) SetChanged(true);
}

void TKVRForm::PointDragged(int index, double y) {
  // The working copy is changed first, and the chart and table then read the new Y from it.
  points_[static_cast<size_t>(index)].y = y;
  mainChart_->PointYChanged(index);
  pointsModel_->PointChanged(index);
  statusY_->setText("Y=" + QString::fromStdString(DisplayText(pointsModel_->YFormat(), y)));
  SetChanged(true);
}

void TKVRForm::AddPoint() {
  if (points_.size() >= static_cast<size_t>(kMaxKVRPoints)) {
    QApplication::beep();  // a KVR holds no more; Apply would drop it
    return;
  }
  // The zoom is undone so the whole curve, including the new point, is in view.
  mainChart_->UndoZoom();
  const TKVRPoint p = NewPoint(points_);
  pointsModel_->AppendPoint(p);
  previewPoints_.push_back(p);
  mainChart_->Refill();
  secondChart_->Reload();
  secondChart_->FitAll();
  secondChart_->replot(QCustomPlot::rpQueuedReplot);
  // Selects and scrolls to the new last row.
  SelectRow(static_cast<int>(points_.size()) - 1);
  SetChanged(true);
}

std::vector<int> TKVRForm::SelectedRows(QTableView* table) const {
  std::vector<int> rows;
  for (const QModelIndex& i : table->selectionModel()->selectedRows()) rows.push_back(i.row());
  // Selection order is not row order; sorting makes copying and deleting go from top to bottom.
  std::sort(rows.begin(), rows.end());
  return rows;
}

bool TKVRForm::Confirm(const char* question) const {
  // No is the default answer.
  return window_.Host().Ask(question, std::string(kMainWindowCaption), IHostServices::Icon::Question,
                            IHostServices::Buttons::YesNo, IHostServices::Answer::No) ==
         IHostServices::Answer::Yes;
}

void TKVRForm::DeletePoints() {
  const std::vector<int> rows = SelectedRows(pointsTable_);
  if (rows.empty() || !Confirm("Удалить выделенные точки ?")) return;
  // updating_ covers the reset and the reselection, so the row change does not update the status
  // bar.
  updating_ = true;
  pointsModel_->BeginReset();
  DeleteIndices(points_, rows);
  pointsModel_->EndReset();
  // Both copies lose the same indices, so they stay aligned.
  DeleteIndices(previewPoints_, rows);
  mainChart_->Refill();
  secondChart_->Reload();
  // Selects the row that took the place of the first deleted row, or the last row when the
  // deletion reached the end. For example, deleting rows 8 and 9 of 10 leaves 8 rows and selects
  // row 7.
  if (!points_.empty()) SelectRow(std::min(rows.front(), static_cast<int>(points_.size()) - 1));
  updating_ = false;
  SetChanged(true);
  secondChart_->FitAll();
  secondChart_->HideFrame();
  UpdateActions();
}

void TKVRForm::SelectRow(int row) {
  // Column X becomes current, and ClearAndSelect with Rows selects the whole row.
  const QModelIndex index = pointsModel_->index(row, TPointsModel::X);
  pointsTable_->selectionModel()->setCurrentIndex(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  pointsTable_->scrollTo(index);
}

void TKVRForm::CopyToClipboard() {
  QString text;
  for (int row : SelectedRows(pointsTable_)) {
    // One tab-separated line per selected row, giving number, X and Y as the table shows them.
    text += pointsModel_->Text(row, TPointsModel::Number) + '\t' + pointsModel_->Text(row, TPointsModel::X) +
            '\t' + pointsModel_->Text(row, TPointsModel::Y) + '\n';
  }
  QApplication::clipboard()->setText(text);
}

// ---- attributes ------------------------------------------------------------------

void TKVRForm::AddAttribute() {
  // Attributes are written to the KVR directly, so nothing is done once it is gone.
  if (Target() == nullptr) return;
  const int row = attrModel_->AddAttribute();
  const QModelIndex index = attrModel_->index(row, TAttributesModel::Name);
  attrTable_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                           QItemSelectionModel::Rows);
}

void TKVRForm::DeleteAttributes() {
  const std::vector<int> rows = SelectedRows(attrTable_);
  if (rows.empty() || Target() == nullptr || !Confirm("Удалить выделенные атрибуты ?")) return;
  // The deletion happens in the KVR at once; Apply does not cover it.
  attrModel_->DeleteRows(rows);
  UpdateActions();
}

// ---- charts ----------------------------------------------------------------------

void TKVRForm::ToggleEditMode() {
  mainChart_->SetEditMode(!mainChart_->EditMode());
  // The check mark follows the chart's mode and not the action's own toggle.
  actions_["EditAction"]->setChecked(mainChart_->EditMode());
}

void TKVRForm::ShowZoom() {
  if (points_.empty()) return;
  const QCPRange x = mainChart_->xAxis->range();
  const QCPRange y = mainChart_->yAxis->range();
  // The preview is fitted to the whole curve before the frame of the zoomed view is drawn.
  secondChart_->FitAll();
  secondChart_->ShowFrame(x, y);
  // The table rows whose X lies in the zoomed range are selected, and the first of them is
  // scrolled to the top.
  const TRowRange rows = ZoomRowRange(points_.data(), static_cast<int>(points_.size()), x.lower, x.upper);
  QItemSelectionModel* selection = pointsTable_->selectionModel();
  selection->clearSelection();
  if (rows.Empty()) return;
  const QItemSelection range(pointsModel_->index(rows.First, 0), pointsModel_->index(rows.Last, 2));
  selection->select(range, QItemSelectionModel::Select);
  const QModelIndex first = pointsModel_->index(rows.First, TPointsModel::X);
  // NoUpdate moves the current index without replacing the range selection.
  selection->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
  pointsTable_->scrollTo(first, QAbstractItemView::PositionAtTop);
}

void TKVRForm::HideZoom() {
  secondChart_->HideFrame();
  pointsTable_->selectionModel()->clearSelection();
}

// ---- Apply, Refresh, closing --------------------------------------------------------

void TKVRForm::Apply() {
  TKVR* kvr = Target();
  if (kvr == nullptr) return;
  // Only the points go through Apply; the header and the attributes are written as they are
  // edited.
  kvr->SetValues(points_);
  SetChanged(false);
}

void TKVRForm::Refresh() {
  TKVR* kvr = Target();
  if (kvr == nullptr) return;
  updating_ = true;
  FillHeader(*kvr);
  LoadPoints(*kvr);  // point changes not applied are discarded
  attrModel_->SetList(&kvr->Attrs);
  updating_ = false;
  SetChanged(false);
  UpdateActions();
}

void TKVRForm::CloseDetached() {
  // Once detached, the editor never reaches the KVR again, even while closing.
  if (detached_) return;
  detached_ = true;
  // The model drops its pointer to the attribute list first, so the views read nothing from the
  // KVR while closing.
  attrModel_->SetList(nullptr);
  // In the MDI area the sub-window is closed; a modal editor closes itself.
  if (auto* child = qobject_cast<QMdiSubWindow*>(parentWidget()))
    child->close();
  else
    close();
}

void TKVRForm::closeEvent(QCloseEvent* event) {
  // Applying is offered only when there are unapplied point changes and the KVR still exists; a
  // detached editor closes without asking.
  if (!detached_ && actions_["ApplyAction"]->isEnabled() && Target() != nullptr &&
      Confirm("KVR было изменено ! Применить изменения ?"))
    Apply();
  detached_ = true;  // closing: the KVR is not reached any more
  event->accept();
}

bool TKVRForm::eventFilter(QObject* watched, QEvent* event) {
  // Events of either table or of its viewport map to that table; anything else goes to the base
  // filter.
  QTableView* table = watched == pointsTable_ || watched == pointsTable_->viewport() ? pointsTable_
                      : watched == attrTable_ || watched == attrTable_->viewport() ? attrTable_
                                                                                    : nullptr;
  if (table == nullptr) return QWidget::eventFilter(watched, event);
  if (event->type() == QEvent::KeyPress) {  // an open cell editor takes its keys itself
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Delete) {
      // Delete goes through the action, so it is ignored while the action is disabled and still
      // asks for confirmation.
      actions_[table == pointsTable_ ? "DeletePointsAction" : "DeleteAttributeAction"]->trigger();
      return true;
    }
    if (key->matches(QKeySequence::SelectAll)) {
      table->selectAll();
      return true;
    }
  }
  // Shift and the wheel close an open cell editor (its text is taken as typed).
  if (event->type() == QEvent::Wheel && table == pointsTable_ &&
      (static_cast<QWheelEvent*>(event)->modifiers() & Qt::ShiftModifier) &&
      table->viewport()->isAncestorOf(QApplication::focusWidget()))
    table->setFocus();
  return QWidget::eventFilter(watched, event);
}

void TKVRForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    // F1 opens the main window's help file through the host shell.
    window_.Host().OpenWithShell(window_.HelpFile());
    return;
  }
  QWidget::keyPressEvent(event);
}

// ---- the main window's editors -----------------------------------------------------

void CloseEditorsOf(TMainForm& window, const TKVR& kvr, bool firstOnly) {
  for (TKVRForm* form : TKVRForm::All(window)) {
    // Editors are matched by the KVR's address only; with firstOnly the loop stops after the first
    // match.
    if (form->EditedKVR() != &kvr) continue;
    form->CloseDetached();
    if (firstOnly) return;
  }
}

void CloseDetachedEditors(TMainForm& window, const TKVRList&) {
  for (TKVRForm* form : TKVRForm::All(window))
    if (!form->Closed() && form->Target() == nullptr) form->CloseDetached();
}

int EditorCount(TMainForm& window) {
  const QList<TKVRForm*> forms = TKVRForm::All(window);
  // Editors that All finds but that are already closed are left out of the count.
  return static_cast<int>(std::count_if(forms.begin(), forms.end(), [](TKVRForm* f) { return !f->Closed(); }));
}

void RefreshEditorsOf(TMainForm& window, const TKVR& kvr) {
  for (TKVRForm* form : TKVRForm::All(window))
    if (form->EditedKVR() == &kvr && form->Target() != nullptr) form->Refresh();
}

void EditKVRModal(TMainForm& window, TKVR& kvr) {
  auto* form = new TKVRForm(window, kvr, &window);
  form->setWindowFlag(Qt::Window);
  // The window is application-modal, and the local event loop below keeps this call from returning
  // until the form is destroyed.
  form->setWindowModality(Qt::ApplicationModal);
  // Closing destroys the form, and its destroyed signal quits the loop.
  form->setAttribute(Qt::WA_DeleteOnClose);
  form->resize(900, 600);
  // A modal window has no child-window frame to close it from: Ctrl+W (Ctrl+F4) does.
  auto* close = new QAction("Закрыть", form);
  QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Close);
  if (!keys.contains(QKeySequence("Ctrl+W"))) keys.append(QKeySequence("Ctrl+W"));
  close->setShortcuts(keys);
  close->setShortcutContext(Qt::WindowShortcut);
  QObject::connect(close, &QAction::triggered, form, &QWidget::close);
  form->addAction(close);
  QEventLoop loop;
  QObject::connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
  form->show();
  // Returns only after the editor is gone.
  loop.exec();
}

void OpenKVREditor(TMainForm& window, int index) {
  TKVRList& list = window.Engine().List();
  if (index < 0 || index >= list.Count()) return;
  TKVR& kvr = list.Get(index);
  QMdiArea* area = window.MdiArea();
  // An editor already open on the same live KVR is activated instead of a second one being opened.
  for (QMdiSubWindow* child : area->subWindowList()) {
    auto* form = qobject_cast<TKVRForm*>(child->widget());
    if (form != nullptr && form->Target() == &kvr) {
      area->setActiveSubWindow(child);
      return;
    }
  }
  auto* form = new TKVRForm(window, kvr);
  QMdiSubWindow* child = area->addSubWindow(form);
  child->setAttribute(Qt::WA_DeleteOnClose);
  child->setWindowIcon(QIcon::fromTheme("document-edit"));
  child->resize(900, 600);
  // Activation moves the grid's focus to this KVR's row.
  QObject::connect(area, &QMdiArea::subWindowActivated, form, [&window, form, child](QMdiSubWindow* active) {
    if (active != child) return;
    const TKVR* kvr = form->Target();
    if (kvr == nullptr) return;
    const int row = window.Engine().List().IndexOf(kvr);
    // Nothing is done when the grid is already on this row, which keeps its selection from being
    // cleared on every activation.
    if (window.CurrentIndex() == row) return;
    window.Grid()->clearSelection();
    window.SetCurrentIndex(row);
  });
  child->show();
  area->setActiveSubWindow(child);
  form->setFocus();
}

}  // namespace tarvo::ui
