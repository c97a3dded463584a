/*
 * Implements the main window: a working-list grid next to an MDI area of KVR editors, with menus,
 * toolbars, a module menu and a macro run menu, all driven through named QActions. Every action
 * handler passes through Allowed, which refuses everything while a macro runs and otherwise checks
 * the action's rule; UpdateActions re-evaluates every rule after grid, selection and window
 * changes. Most operations go to the engine as named commands through RunCommand, which counts
 * nesting in busy_, refreshes the grid when the dispatcher didn't and replays a deferred close. A
 * close is confirmed by the user but postponed while a command, a macro or a menu run is active.
 */
#include "ui/main_window.h"

#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <filesystem>

#include "core/errors.h"
#include "core/kvr_list.h"
#include "core/number_text.h"
#include "engine/engine.h"
#include "engine/macro_tree.h"
#include "engine/message_table.h"
#include "modhost/module_errors.h"
#include "modhost/module_menu.h"
#include "ui/about_form.h"
#include "ui/insert_form.h"
#include "ui/kvr_editor.h"
#include "ui/later_windows.h"
#include "ui/move_select_form.h"
#include "ui/number_entry_form.h"
#include "ui/options_dialog.h"
#include "ui/engine_view.h"
#include "ui/qt_host.h"
#include "ui/working_list_model.h"

namespace tarvo::ui {

namespace {

constexpr const char* kKVRFilter = "Files KVR (*.kvr)|*.kvr";
constexpr const char* kWebSite = "https://tarvo-kvr.example/";
// Name of the dynamic property that editor widgets use to carry their KVR pointer; EditorKVR reads
// it.
constexpr const char* kEditorProperty = "tarvoKVR";
// Height in pixels given to each line of the macro hint panel.
constexpr int kHintLineHeight = 13;

// Eats tooltip events while the "Hints" setting is off.
class TTooltipFilter : public QObject {
 public:
  TTooltipFilter(const bool& hints, QObject* parent) : QObject(parent), hints_(hints) {}
  // Returning true drops the tooltip event, so tooltips vanish while hints_ is false. hints_
  // refers to the engine's Hints setting, so a change takes effect without reinstalling the
  // filter.
  bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::ToolTip && !hints_; }

 private:
  const bool& hints_;
};

const TKVR* EditorKVR(const QMdiSubWindow* child) {
  const QWidget* w = child->widget();
  // A widget without the property gives 0 and so nullptr. Facts compares the pointer by identity
  // with list entries.
  return w ? reinterpret_cast<const TKVR*>(w->property(kEditorProperty).value<quintptr>()) : nullptr;
}

}  // namespace

TMainForm::TMainForm(TEngine& engine, TQtHost& host)
    : engine_(engine), host_(host), moduleMenu_(std::make_unique<TModuleMenu>(engine.AppFolder())) {
  setObjectName("MainForm");
  setWindowTitle(Q(kMainWindowCaption));
  // No menu macro run is in progress when the window starts.
  MenuBusy(engine_) = false;
  engine_.AttachEditors(this);

  // Working list on the left, the editors' area on the right.
  model_ = new TWorkingListModel(engine_.List(), this);
  grid_ = new QTableView;
  grid_->setObjectName("KVRGrid");
  grid_->setToolTip("Оперативная Область хранения Данных");
  grid_->setModel(model_);
  grid_->horizontalHeader()->hide();
  // The mark column keeps a fixed 21 pixels while the name column takes the rest of the width.
  grid_->horizontalHeader()->setSectionResizeMode(TWorkingListModel::KVRSelected, QHeaderView::Fixed);
  grid_->horizontalHeader()->setSectionResizeMode(TWorkingListModel::KVRName, QHeaderView::Stretch);
  grid_->setColumnWidth(TWorkingListModel::KVRSelected, 21);
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Rows are the font height plus 6 pixels and can't be resized.
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
  grid_->setShowGrid(false);  // horizontal lines only
  grid_->setStyleSheet("QTableView::item { border-bottom: 1px solid palette(midlight); }");
  // The 10-pixel vertical header serves only as a row marker.
  grid_->verticalHeader()->setFixedWidth(10);
  grid_->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->setTextElideMode(Qt::ElideRight);
  grid_->setWordWrap(false);
  grid_->setSortingEnabled(false);
  // A custom menu request lets kvrPopup_ open at the clicked viewport point.
  grid_->setContextMenuPolicy(Qt::CustomContextMenu);
  footer_ = new QLabel;
  footer_->setObjectName("KVRGridFooter");
  footer_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  oodGroupBox_ = new QGroupBox("ООД");
  oodGroupBox_->setObjectName("OODGroupBox");
  auto* oodLayout = new QVBoxLayout(oodGroupBox_);
  oodLayout->setContentsMargins(2, 2, 2, 2);
  oodLayout->addWidget(grid_);
  oodLayout->addWidget(footer_);
  mdi_ = new QMdiArea;
  mdi_->setObjectName("ClientArea");
  mdi_->setContextMenuPolicy(Qt::CustomContextMenu);
  splitter_ = new QSplitter(Qt::Horizontal);
  splitter_->setHandleWidth(2);
  splitter_->addWidget(oodGroupBox_);
  splitter_->addWidget(mdi_);
  splitter_->setStretchFactor(1, 1);
  // Grid 155 and MDI area 800 pixels to start; only the MDI side grows.
  splitter_->setSizes({155, 800});
  setCentralWidget(splitter_);

  hintMemo_ = new QPlainTextEdit;
  hintMemo_->setObjectName("MultiHintMemo");
  hintMemo_->setReadOnly(true);
  hintMemo_->setFrameShape(QFrame::NoFrame);
  // The hint text is drawn in the tooltip colours.
  QPalette tip = hintMemo_->palette();
  tip.setColor(QPalette::Base, QToolTip::palette().color(QPalette::ToolTipBase));
  tip.setColor(QPalette::Text, QToolTip::palette().color(QPalette::ToolTipText));
  hintMemo_->setPalette(tip);
  hintPanel_ = new QDockWidget("Описание макроса", this);
  hintPanel_->setObjectName("MultiHintPanel");
  hintPanel_->setWidget(hintMemo_);
  addDockWidget(Qt::BottomDockWidgetArea, hintPanel_);
  // The hint panel stays hidden until ShowHint opens it.
  hintPanel_->hide();

  statusLabel_ = new QLabel;
  statusLabel_->setObjectName("MFStatusText");
  statusBar()->setObjectName("MFStatusBar");
  statusBar()->addWidget(statusLabel_, 1);

  // Actions must exist before menus and toolbars, which look them up by name through Action.
  CreateActions();
  CreateMenus();
  CreateToolBars();

  // Ticking or clearing a row's mark makes the row current and sends ISelectKVR or IDeselectKVR
  // with that row.
  connect(model_, &TWorkingListModel::markEdited, this, [this](int row, bool marked) {
    SetCurrentIndex(row);
    RunCommand(marked ? "ISelectKVR" : "IDeselectKVR", {std::to_string(row)});
  });
  connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            // The engine's FocusedIndex follows the grid's current row, or -1 when there is none.
            FocusedIndex(engine_) = current.isValid() ? current.row() : -1;
            UpdateActions();
          });
  connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    // Only the name column opens the editor; trigger goes through Allowed like any other click.
    if (index.column() == TWorkingListModel::KVRName) Action("EditKVR")->trigger();
  });
  connect(grid_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { kvrPopup_->popup(grid_->viewport()->mapToGlobal(pos)); });
  // The stop menu opens only over empty MDI background; a click inside a visible child's geometry
  // opens nothing.
  connect(mdi_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    for (const QMdiSubWindow* child : mdi_->subWindowList())
      if (child->isVisible() && child->geometry().contains(pos)) return;
    stopPopup_->popup(mdi_->mapToGlobal(pos));
  });
  connect(mdi_, &QMdiArea::subWindowActivated, this, [this] { UpdateActions(); });

  tooltipFilter_ = new TTooltipFilter(Hints(engine_), this);
  // The filter is installed application-wide so it sees the tooltips of every widget.
  qApp->installEventFilter(tooltipFilter_);

  // The host gets a status-text callback and a grid refresh callback; the destructor clears both.
  host_.SetMainWindow(
      this, [this](const std::string& text) { statusLabel_->setText(Q(text)); },
      [this] { RefreshGrid(); });

  // Restricted mode runs after menus and toolbars exist, because it hides them.
  if (RestrictedMode(engine_)) ApplyRestrictedMode();
  StartPrinterScript();
  // Relative paths in commands and modules are taken from the application folder.
  if (::chdir(engine_.AppFolder().c_str()) != 0)
    qWarning("TarvoKVR: cannot change to the application folder %s", engine_.AppFolder().c_str());
  // Both run menus are built with painting held off, so the window is drawn once with them in
  // place.
  setUpdatesEnabled(false);
  CreateModuleMenu();
  CreateMacDinaMenu();
  setUpdatesEnabled(true);
  resize(1000, 700);
  // Sets the first enabled states from the empty selection.
  UpdateActions();
}

TMainForm::~TMainForm() {
  // Child windows closed while the window is taken apart must not reach its members.
  mdi_->disconnect();
  // The filter is removed only if it was created.
  if (tooltipFilter_ != nullptr) qApp->removeEventFilter(tooltipFilter_);
  // Clearing the host's callbacks keeps later host calls from reaching this window.
  host_.SetMainWindow(nullptr, {}, {});
  engine_.AttachEditors(nullptr);
}

bool TMainForm::Startup() {
  // On a startup error the message is shown and false returned; main then exits with 1.
  try {
    engine_.Startup();
  } catch (const std::exception& e) {
    host_.ShowMessage(e.what(), "Ошибка !", IHostServices::Icon::Error);
    return false;
  }
  RefreshGrid();
  return true;
}

// ---- actions -------------------------------------------------------------------

QAction* TMainForm::AddAction(const char* name, const char* caption, const char* hint,
                              const char* icon, std::function<void()> handler,
                              std::function<bool()> rule) {
  auto* action = new QAction(QIcon::fromTheme(icon), caption, this);
  action->setObjectName(name);
  // Actions given a null hint get neither a status tip nor a tooltip.
  if (hint != nullptr) {
    action->setStatusTip(hint);
    action->setToolTip(hint);
  }
  const QString key(name);
  actions_.insert(key, action);
  // Actions without a rule are always enabled outside macro runs; those with one go into rules_,
  // which UpdateActions walks.
  if (rule) rules_.insert(key, std::move(rule));
  // A shortcut or a stale toolbar click reaches the handler even when the action looks
  // disabled: the rule is checked again here.
  connect(action, &QAction::triggered, this, [this, key, handler = std::move(handler)] {
    // The handler runs only when Allowed passes at the moment of triggering.
    if (Allowed(key)) handler();
  });
  return action;
}

std::function<bool()> TMainForm::Rule(TMainAction action) {
  // Each call builds fresh Facts, so the rule sees the current list and windows.
  return [this, action] { return MainActionEnabled(action, Facts()); };
}

std::function<bool()> TMainForm::Later(int part) {
  // Wraps LaterReady for a TLater part passed as an int.
  return [part] { return LaterReady(static_cast<TLater>(part)); };
}

bool TMainForm::Allowed(const QString& name) const {
  // Every action is refused while a macro runs; an action without a rule is otherwise allowed.
  if (MacroRunning(engine_)) return false;
  const auto rule = rules_.find(name);
  return rule == rules_.end() || (*rule)();
}

QAction* TMainForm::Action(const QString& name) const { return actions_.value(name, nullptr); }

TWindowFacts TMainForm::Facts() const {
  // ChildWindows counts every MDI child and Editors only those carrying a KVR. CurrentHasEditor is
  // set when an editor's KVR is the same object as the current list entry, so it stays false when
  // no row is current.
  TWindowFacts f;
  const TKVRList& list = engine_.List();
  f.Count = list.Count();
  f.Marked = list.MarkedCount();
  f.Current = CurrentIndex();
  f.StorageConnected = engine_.StorageConnected();
  const TKVR* current = f.HasCurrent() ? &list.Get(f.Current) : nullptr;
  for (const QMdiSubWindow* child : mdi_->subWindowList()) {
    ++f.ChildWindows;
    const TKVR* kvr = EditorKVR(child);
    if (kvr == nullptr) continue;
    ++f.Editors;
    if (kvr == current) f.CurrentHasEditor = true;
  }
  return f;
}

void TMainForm::UpdateActions() {
  // During a macro run the enabled states are frozen as they were.
  if (MacroRunning(engine_)) return;
  for (auto it = rules_.begin(); it != rules_.end(); ++it) actions_[it.key()]->setEnabled(it.value()());
}

void TMainForm::CreateActions() {
  // The arguments are computed when the action fires, not when it is created; for example, current
  // gives the row index at the moment of the click.
  auto run = [this](const char* command, std::function<TCommandArgs()> args) {
    return [this, command, args] { RunCommand(command, args()); };
  };
  auto none = [] { return TCommandArgs{}; };
  // none sends no argument, empty sends one empty string, and current sends the row index as text,
  // "-1" when no row is current.
  auto empty = [] { return TCommandArgs{""}; };
  auto current = [this] { return TCommandArgs{std::to_string(CurrentIndex())}; };
  const auto storage = static_cast<int>(TLater::StorageBrowser);

  AddAction("NewKVR", "Создать KVR...", "Создать новый KVR", "document-new",
            run("ICreateKVR", [] { return TCommandArgs{"KVR", "New KVR"}; }));
  AddAction("CloneKVR", "Клонировать маркированные KVR", "Клонировать маркированные KVR",
            "edit-copy", run("IClone", empty), Rule(TMainAction::CloneKVR));
  // Both storage actions need the browser part ready and their own rule.
  AddAction("LoadStorage", "Загрузить KVR из Хранилища", "Загрузить KVR из Хранилища",
            "document-import", [this] { OpenStorageBrowser(*this, false); },
            [this, storage] { return Later(storage)() && MainActionEnabled(TMainAction::LoadStorage, Facts()); });
  AddAction("SaveStorage", "Сохранить KVR в Хранилище", "Сохранить маркированные KVR в Хранилище",
            "document-export", [this] { OpenStorageBrowser(*this, true); },
            [this, storage] { return Later(storage)() && MainActionEnabled(TMainAction::SaveStorage, Facts()); });
  AddAction("LoadKVRFile", "Загрузить KVR из файла",
            "Загрузить KVR из файла внутреннего формата (KVR)", "document-open",
            [this] { LoadKVRFileExecute(); });
  AddAction("SaveKVRFile", "Сохранить KVR в файл", "Сохранить KVR в файл внутреннего формата (KVR)",
            "document-save", [this] { SaveKVRFileExecute(); }, Rule(TMainAction::SaveKVRFile));
  AddAction("DeleteCurrentKVR", "Удалить текущее KVR", "Удалить текущее KVR", "edit-delete",
            [this] { DeleteCurrentKVRExecute(); }, Rule(TMainAction::DeleteCurrentKVR));
  AddAction("DeleteKVR", "Удалить маркированные KVR", "Удалить маркированные KVR", "edit-clear-list",
            [this] { DeleteKVRExecute(); }, Rule(TMainAction::DeleteKVR));
  // Exit goes through closeEvent, so its confirmation and deferral apply.
  AddAction("ExitA", "Выход", "Выйти из программы", "application-exit", [this] { close(); });

  const auto editor = static_cast<int>(TLater::KVREditor);
  AddAction("EditKVR", "Редактировать текущий KVR", "Открыть текущий KVR для редактирования",
            "document-edit", [this] { OpenKVREditor(*this, CurrentIndex()); },
            [this, editor] { return Later(editor)() && MainActionEnabled(TMainAction::EditKVR, Facts()); });
  AddAction("RefreshKVRForm", "Обновить окно KVR", "Обновить окно редактирования текущего KVR",
            "view-refresh", run("IRefreshKVRForm", current), Rule(TMainAction::RefreshKVRForm));
  AddAction("RefreshAllKVRForm", "Обновить все окна KVR", "Обновить все открытые окна редактирования KVR",
            "view-refresh", run("IRefreshAllKVRForm", empty), Rule(TMainAction::RefreshAllKVRForm));
  AddAction("SelectAllKVR", "Маркировать все KVR", "Маркировать все KVR", "edit-select-all",
            run("ISelectAllKVR", empty), Rule(TMainAction::SelectAllKVR));
  AddAction("UnSelectAllKVR", "Снять маркировку всех KVR", "Снять маркировку всех KVR",
            "edit-select-none", run("IDeselectAllKVR", empty), Rule(TMainAction::UnSelectAllKVR));
  AddAction("InvertSelection", "Инвертировать маркировку", "Инвертировать маркировку",
            "edit-select-invert", run("IInvertSelection", empty), Rule(TMainAction::InvertSelection));
  AddAction("MoveToFirst", "Переместить в начало", "Переместить текущий KVR в начало списка",
            "go-top", run("IMoveToFirst", current), Rule(TMainAction::MoveToFirst));
  AddAction("MoveToLast", "Переместить в конец", "Переместить текущий KVR в конец списка",
            "go-bottom", run("IMoveToLast", current), Rule(TMainAction::MoveToLast));
  AddAction("MoveKVR", "Переместить", "Переместить текущий KVR", "go-jump",
            [this] { MoveKVRExecute(); }, Rule(TMainAction::MoveKVR));
  // The value, constant, variable, message and date inserts have no rule and are enabled whenever
  // no macro runs.
  AddAction("InsertValueAct", "Ввести значение", "Создать KVR костанту или переменную",
            "accessories-calculator", [this] { InsertValueExecute(); });
  AddAction("InsertConstAct", "Ввести константу", "Создать KVR константу", "",
            [this] { InsertConstExecute(); });
  AddAction("InsertVarAct", "Ввести переменную", "Создать KVR переменную", "",
            run("IInsertUserConst", none));
  AddAction("InsertInfMessage", "Вставить сообщение", "Вставить информационное сообщение",
            "dialog-information", [this] { InsertInfMessageExecute(); });
  AddAction("InsertDateA", "Вставить дату/время", "Создать KVR с текущим датой/временем",
            "view-calendar", run("IInsertDate", empty));
  const auto macroList = static_cast<int>(TLater::MacroList);
  // RunIfTrue and the macro list depend only on the macro list part being ready.
  AddAction("RunIfTrue", "Выполнить если ИСТИНА", "Выбрать и выполнить макрос по условию",
            "media-playlist-repeat", [this] { RunIfTrueExecute(); }, Later(macroList));
  const auto inMacro = static_cast<int>(TLater::KVRInMacro);
  AddAction("EditKVRMacroAction", "Редактировать KVR в макросе",
            "Открыть на редактирование выделенное KVR в макросе", "document-properties",
            [this] { EditKVRInMacro(*this); },
            [this, inMacro] { return Later(inMacro)() && MainActionEnabled(TMainAction::EditKVRMacroAction, Facts()); });
  AddAction("CreatePlanshet", "Создать планшет", "Создать графический планшет", "office-chart-line",
            run("IRunGX", none));
  const auto recording = static_cast<int>(TLater::Recording);
  // NewMacros and StopMacros exclude each other through the engine's Recording flag.
  AddAction("NewMacros", "Начать запись макроса", "Начать запись нового макроса", "media-record",
            [this] { StartRecording(*this); },
            [this, recording] { return Later(recording)() && !Recording(engine_); });
  AddAction("StopMacros", "Прекратить запись макроса...", "Остановить запись макроса",
            "media-playback-stop", [this] { StopRecording(*this); },
            [this, recording] { return Later(recording)() && Recording(engine_); });
  AddAction("ShowMacroslist", "Список макросов", "Показать список макросов", "view-list-details",
            [this] { ShowMacroslistExecute(); }, Later(macroList));
  const auto dynamic = static_cast<int>(TLater::DynamicMacros);
  // Start is possible only while no dynamic macro is set, and stop only while one is.
  AddAction("StartDinamikA", "Запустить динамический макрос", nullptr, "media-seek-forward",
            [this] { StartDynamicMacro(*this); },
            [this, dynamic] { return Later(dynamic)() && DynamicMacro(engine_).empty(); });
  AddAction("StopDinamikA", "Остановить динамический макрос", nullptr, "media-playback-pause",
            [this] { StopDynamicMacro(*this); },
            [this, dynamic] { return Later(dynamic)() && !DynamicMacro(engine_).empty(); });

  // The Storage entry shares LoadStorage's rule and opens the browser for loading.
  AddAction("Storage", "Хранилище...", "Открыть Хранилище", "server-database",
            [this] { OpenStorageBrowser(*this, false); },
            [this, storage] { return Later(storage)() && MainActionEnabled(TMainAction::LoadStorage, Facts()); });
  AddAction("Options", "Настройки...", "Настройки программы", "configure", [this] { OptionsExecute(); });
  AddAction("WinClose", "Закрыть", "Закрыть текущее окно", "window-close",
            [this] { mdi_->closeActiveSubWindow(); }, Rule(TMainAction::WinClose));
  AddAction("WinCloseAll", "Закрыть Всё", "Закрыть все окна", "window-close",
            [this] { WinCloseAllExecute(); }, Rule(TMainAction::WinCloseAll));
  // Cascade, both tilings, minimize-all and arrange reuse the WinClose rule.
  AddAction("WinCascade", "Каскадом", "Расположить окна каскадом", "",
            [this] { mdi_->cascadeSubWindows(); }, Rule(TMainAction::WinClose));
  // "Horizontal" passes Qt::Vertical, which TileChildren lays out as strips stacked top to bottom;
  // "Vertical" gives side-by-side columns.
  AddAction("WinTileHorizontal", "Выровнять по горизонтали", "Выровнять окна по горизонтали", "",
            [this] { TileChildren(Qt::Vertical); }, Rule(TMainAction::WinClose));
  AddAction("WinTileVertical", "Выровнять по вертикали", "Расположить окна по вертикали", "",
            [this] { TileChildren(Qt::Horizontal); }, Rule(TMainAction::WinClose));
  AddAction("WinMinimizeAll", "Минимизировать все", "Минимизировать все окна", "",
            [this] {
              for (QMdiSubWindow* child : mdi_->subWindowList()) child->showMinimized();
            },
            Rule(TMainAction::WinClose));
  AddAction("WinArrange", "Выстроить значки", "Выстроить значки", "",
            [this] {
              for (QMdiSubWindow* child : mdi_->subWindowList())
                if (child->isMinimized()) child->showMinimized();  // laid out along the bottom again
            },
            Rule(TMainAction::WinClose));
  QAction* help = AddAction("HelpAction", "Справка", "Справочная информация", "help-contents",
                            [this] { HelpExecute(); });
  help->setShortcut(QKeySequence::HelpContents);
  // An application-wide shortcut works in any of the program's windows, not only while the main
  // window is active.
  help->setShortcutContext(Qt::ApplicationShortcut);
  AddAction("GoWebAction", "Сайт", "Открыть сайт", "internet-web-browser",
            [this] { host_.OpenWithShell(kWebSite); });
  AddAction("AboutAct", "О программе...", nullptr, "help-about", [this] { AboutExecute(); });
  AddAction("StopExecution", "Остановить выполнение", nullptr, "process-stop",
            [this] { StopFlag(engine_) = true; });
}

void TMainForm::CreateMenus() {
  auto add = [this](QMenu* menu, std::initializer_list<const char*> names) {
    for (const char* name : names) {
      // A "-" entry becomes a separator.
      if (*name == '-') menu->addSeparator();
      else menu->addAction(Action(name));
    }
  };
  projectMenu_ = menuBar()->addMenu("Проект");
  projectMenu_->setObjectName("ProjectMenu");
  for (const char* caption : {"Создать проект...", "Открыть проект...", "Сохранить проект...", "Закрыть проект"})
    projectMenu_->addAction(caption)->setEnabled(false);
  projectMenu_->menuAction()->setVisible(false);

  kvrMenu_ = menuBar()->addMenu("KVR");
  kvrMenu_->setObjectName("KVRMenu");
  add(kvrMenu_, {"NewKVR", "CloneKVR", "-", "LoadStorage", "SaveStorage", "-", "LoadKVRFile",
                 "SaveKVRFile", "-", "DeleteCurrentKVR", "DeleteKVR", "-", "ExitA"});
  editMenu_ = menuBar()->addMenu("Правка");
  editMenu_->setObjectName("EditMenu");
  add(editMenu_, {"EditKVR", "RefreshKVRForm", "RefreshAllKVRForm", "-", "SelectAllKVR",
                  "UnSelectAllKVR", "InvertSelection", "-", "MoveToFirst", "MoveToLast", "MoveKVR",
                  "-", "InsertValueAct", "InsertInfMessage", "InsertDateA", "-", "RunIfTrue", "-",
                  "EditKVRMacroAction", "-", "StartDinamikA", "StopDinamikA"});
  macroMenu_ = menuBar()->addMenu("Макросы");
  macroMenu_->setObjectName("MacroMenu");
  add(macroMenu_, {"NewMacros", "StopMacros", "ShowMacroslist"});
  // The separator is kept so restricted mode can hide it with the dynamic entries.
  macroSeparator_ = macroMenu_->addSeparator();
  add(macroMenu_, {"StartDinamikA", "StopDinamikA"});
  viewMenu_ = menuBar()->addMenu("Вид");
  viewMenu_->setObjectName("ViewMenu");
  add(viewMenu_, {"Storage", "-", "Options", "-", "WinClose", "WinCloseAll", "WinCascade",
                  "WinTileHorizontal", "WinTileVertical", "WinMinimizeAll", "WinArrange"});
  helpMenu_ = menuBar()->addMenu("Помощь");
  helpMenu_->setObjectName("HelpMenu");
  add(helpMenu_, {"HelpAction", "-", "GoWebAction", "-", "AboutAct"});

  kvrPopup_ = new QMenu(this);
  kvrPopup_->setObjectName("KVRPopupMenu");
  add(kvrPopup_, {"NewKVR", "EditKVR", "CloneKVR", "LoadKVRFile", "SaveKVRFile", "-",
                  "DeleteCurrentKVR", "-", "RefreshKVRForm", "RefreshAllKVRForm", "-",
                  "SelectAllKVR", "UnSelectAllKVR", "InvertSelection", "-", "MoveKVR",
                  "MoveToFirst", "MoveToLast", "-", "InsertValueAct", "InsertInfMessage",
                  "InsertDateA", "-", "-", "RunIfTrue", "-", "EditKVRMacroAction", "-",
                  "StartDinamikA", "StopDinamikA"});
  stopPopup_ = new QMenu(this);
  stopPopup_->setObjectName("StopPopupMenu");
  stopPopup_->addAction(Action("StopExecution"));

  // The macro hint follows the highlighted entry of any menu of the menu bar.
  for (QMenu* menu : {kvrMenu_, editMenu_, macroMenu_, viewMenu_, helpMenu_}) {
    // These menus hold no macro entries, so hovering over them or closing them passes -1, which
    // hides the hint.
    connect(menu, &QMenu::hovered, this, [this] { GetMacroInfo(-1); });
    connect(menu, &QMenu::aboutToHide, this, [this] { GetMacroInfo(-1); });
  }
}

void TMainForm::CreateToolBars() {
  auto bar = [this](const char* name, std::initializer_list<const char*> names) {
    QToolBar* toolBar = addToolBar(name);
    toolBar->setObjectName(name);
    // Every toolbar uses 22-pixel icons and is recorded in toolBars_ so restricted mode can hide
    // it.
    toolBar->setIconSize(QSize(22, 22));
    for (const char* n : names) {
      if (*n == '-') toolBar->addSeparator();
      else toolBar->addAction(Action(n));
    }
    toolBars_.push_back(toolBar);
    return toolBar;
  };
  bar("KVRToolBar", {"NewKVR", "CloneKVR", "-", "LoadStorage", "SaveStorage", "-", "DeleteCurrentKVR",
                     "DeleteKVR"});
  QToolBar* edit = bar("EditToolBar", {"EditKVR", "RefreshKVRForm", "RefreshAllKVRForm", "-",
                                       "SelectAllKVR", "UnSelectAllKVR", "InvertSelection", "-",
                                       "MoveToFirst", "MoveToLast", "MoveKVR", "-", "InsertValueAct",
                                       "InsertInfMessage", "-", "RunIfTrue", "-", "CreatePlanshet"});
  // The value button also offers the constant and the variable dialogs.
  if (auto* button = qobject_cast<QToolButton*>(edit->widgetForAction(Action("InsertValueAct")))) {
    button->setToolTip("Создать KVR константу или переменную");
    auto* choices = new QMenu(button);
    choices->addAction(Action("InsertConstAct"));
    choices->addAction(Action("InsertVarAct"));
    button->setMenu(choices);
    // The main part of the button triggers InsertValueAct; its arrow opens the constant and
    // variable choices.
    button->setPopupMode(QToolButton::MenuButtonPopup);
  }
  bar("MacroToolBar", {"NewMacros", "StopMacros", "ShowMacroslist"});
  bar("ExitToolBar", {"ExitA"});
}

void TMainForm::ApplyRestrictedMode() {
  // Leaves the Macro and Help menus visible, with the recording, list and dynamic entries hidden.
  oodGroupBox_->hide();
  for (QMenu* menu : {projectMenu_, kvrMenu_, editMenu_, viewMenu_}) menu->menuAction()->setVisible(false);
  for (const char* name : {"NewMacros", "StopMacros", "ShowMacroslist", "StartDinamikA", "StopDinamikA"})
    Action(name)->setVisible(false);
  macroSeparator_->setVisible(false);
  for (QToolBar* toolBar : toolBars_) toolBar->hide();
}

void TMainForm::StartPrinterScript() {
  const QString script = Q(engine_.AppFolder() + "/LPT1toNetworkPrinter/mount_printer.sh");
  // The script runs only if it exists, detached, in its own folder; the window doesn't wait for
  // it.
  if (QFileInfo::exists(script))
    QProcess::startDetached("/bin/sh", {script}, QFileInfo(script).absolutePath());
}

// ---- module menu ---------------------------------------------------------------

void TMainForm::CreateModuleMenu() {
  TModuleMenuOptions options;
  options.RestrictedMode = RestrictedMode(engine_);
  options.ExcludedNames = engine_.ExcludedNames();
  moduleMenu_->Build(options);
  // On a rebuild the previous module menu is deleted before the new one replaces it, just before
  // the View menu.
  if (modulesMenu_ != nullptr) delete modulesMenu_;
  modulesMenu_ = BuildModuleMenu(moduleMenu_->Root(), this);
  modulesMenu_->setObjectName("Modules");
  menuBar()->insertMenu(viewMenu_->menuAction(), modulesMenu_);
  connect(modulesMenu_, &QMenu::aboutToHide, this, [this] { GetMacroInfo(-1); });
  // Restricted mode builds the menu but keeps it hidden.
  if (RestrictedMode(engine_)) modulesMenu_->menuAction()->setVisible(false);
}

QMenu* TMainForm::BuildModuleMenu(const TModuleMenuItem& item, QWidget* parent) {
  // Builds menus recursively: entries with children, modules and folders become submenus, and the
  // rest become actions. Only Function entries get an icon and a handler, which receives the
  // entry's Tag.
  auto* menu = new QMenu(Q(item.Caption), parent);
  menu->setToolTipsVisible(true);
  menu->menuAction()->setStatusTip(Q(item.Hint));
  menu->menuAction()->setVisible(item.Visible);
  if (item.ImageIndex == kSubMenuImage) menu->setIcon(QIcon::fromTheme("folder"));
  if (item.Kind == TModuleMenuItemKind::Module)
    connect(menu, &QMenu::aboutToShow, this, [this, &item] { moduleMenu_->ModuleOpened(item); });
  for (const TModuleMenuItem& child : item.Items) {
    if (!child.Items.empty() || child.Kind == TModuleMenuItemKind::Module ||
        child.Kind == TModuleMenuItemKind::Folder) {
      menu->addMenu(BuildModuleMenu(child, menu));
      continue;
    }
    QAction* action = menu->addAction(Q(child.Caption));
    action->setStatusTip(Q(child.Hint));
    action->setToolTip(Q(child.Hint));
    action->setVisible(child.Visible);
    if (child.Kind != TModuleMenuItemKind::Function) continue;
    action->setIcon(QIcon::fromTheme("system-run"));
    const int tag = child.Tag;
    connect(action, &QAction::triggered, this, [this, tag] { RunModuleFunction(tag); });
  }
  return menu;
}

void TMainForm::RunModuleFunction(int functionIndex) {
  if (MacroRunning(engine_)) return;
  const std::vector<std::string> args = moduleMenu_->FunctionCommandArgs(functionIndex);
  // A function that yields no command arguments runs nothing.
  if (args.empty()) return;
  // The command result is turned into text by ModuleErrorText and shown only when that text isn't
  // empty.
  const std::string text = ModuleErrorText(RunCommand("IRunExtFunction", args));
  if (!text.empty()) host_.ShowMessage(text, std::string(kMainWindowCaption), IHostServices::Icon::Information);
}

// ---- macro menu ----------------------------------------------------------------

void TMainForm::CreateMacDinaMenu() {
  // A rebuild deletes the old run menu and clears macroPaths_, so indexes start again at 0.
  if (macroRunMenu_ != nullptr) delete macroRunMenu_;
  macroPaths_.clear();
  TMacroTreeOptions options;
  // In restricted mode hidden macros are left out of the tree.
  options.SkipHidden = RestrictedMode(engine_);
  options.ExcludedNames = engine_.ExcludedNames();
  const TMacroTreeNode tree = ScanMacroTree(engine_.AppFolder(), options);
  macroRunMenu_ = new QMenu("Выполнить макрос", macroMenu_);
  macroRunMenu_->setObjectName("MacroRunMenu");
  macroRunMenu_->menuAction()->setStatusTip("Выполнить макрос из списка");
  FillMacroMenu(macroRunMenu_, tree);
  // The menu is disabled when the scan found nothing.
  macroRunMenu_->setEnabled(!tree.Children.empty());
  macroMenu_->addMenu(macroRunMenu_);
}

void TMainForm::FillMacroMenu(QMenu* menu, const TMacroTreeNode& folder) {
  // Each menu and submenu reports hovering: entries with data show that macro's hint, and folders
  // and entries that can't be run hide it.
  connect(menu, &QMenu::hovered, this,
          [this](QAction* action) { GetMacroInfo(action->data().isValid() ? action->data().toInt() : -1); });
  for (const TMacroTreeNode& node : folder.Children) {
    if (!node.Children.empty()) {
      QMenu* sub = menu->addMenu(Q(node.Name));
      FillMacroMenu(sub, node);
      continue;
    }
    QAction* action = menu->addAction(Q(node.Name));
    if (!node.Runnable()) continue;
    // Indexes follow depth-first order across all folders; the first runnable entry gets 0, the
    // next 1, and so on, and entries that can't be run get no data and no handler.
    const int index = static_cast<int>(macroPaths_.size());
    macroPaths_.push_back(node.MacroPath);
    action->setData(index);
    connect(action, &QAction::triggered, this, [this, index] { MenuDinaMacClick(index); });
  }
}

void TMainForm::MenuDinaMacClick(int index) {
  // Ignored while another menu run is active or when the index is outside macroPaths_.
  if (MenuBusy(engine_) || index < 0 || index >= static_cast<int>(macroPaths_.size())) return;
  MenuBusy(engine_) = true;
  HideHint();
  // Errors are suppressed only around the macro run and restored right after it.
  SuppressErrors(engine_) = true;
  RunCommand("IRunMacro", {macroPaths_[static_cast<size_t>(index)]});
  SuppressErrors(engine_) = false;
  MenuBusy(engine_) = false;
  // RunCommand skips its own close replay while MenuBusy is set, so a close requested during the
  // run is replayed here once the flag is cleared.
  if (closePending_) QTimer::singleShot(0, this, &QWidget::close);
}

void TMainForm::GetMacroInfo(int macroIndex) {
  // The hint is hidden for an invalid index, when hints are off, or during a menu run.
  if (macroIndex < 0 || macroIndex >= static_cast<int>(macroPaths_.size()) ||
      !Hints(engine_) || MenuBusy(engine_)) {
    HideHint();
    return;
  }
  const std::string hint = MacroHint(engine_.MacroFile(macroPaths_[static_cast<size_t>(macroIndex)]));
  if (hint.empty()) {
    HideHint();
    return;
  }
  const QString text = Q(hint);
  // The line count is newlines plus one; for example, "a\nb" gives 2 lines and a height of 13*2+8
  // = 34 pixels.
  ShowHint(text, static_cast<int>(text.count('\n')) + 1);
}

void TMainForm::ShowHint(const QString& text, int lines) {
  hintMemo_->setPlainText(text);
  hintMemo_->setFixedHeight(kHintLineHeight * lines + 8);
  // The status bar is hidden while the hint is shown; HideHint brings it back.
  statusBar()->hide();
  hintPanel_->show();
}

void TMainForm::HideHint() {
  // An already hidden panel leaves the status bar untouched.
  if (hintPanel_->isHidden()) return;
  hintPanel_->hide();
  statusBar()->show();
}

// ---- grid ----------------------------------------------------------------------

int TMainForm::CurrentIndex() const {
  const QModelIndex current = grid_->selectionModel()->currentIndex();
  // A row past the list's count gives -1, which covers a model that hasn't caught up with the list
  // yet.
  return current.isValid() && current.row() < engine_.List().Count() ? current.row() : -1;
}

void TMainForm::SetCurrentIndex(int row) {
  QItemSelectionModel* selection = grid_->selectionModel();
  // An out-of-range row clears the selection and sets FocusedIndex to -1.
  if (row < 0 || row >= model_->rowCount()) {
    selection->clear();
    FocusedIndex(engine_) = -1;
    return;
  }
  // Otherwise the whole row becomes the only selection and the current index.
  selection->setCurrentIndex(model_->index(row, TWorkingListModel::KVRName),
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  FocusedIndex(engine_) = row;
}

void TMainForm::RefreshGrid() {
  // RunCommand compares this counter before and after a command to see whether the grid was
  // refreshed.
  ++refreshes_;
  const QModelIndex focused = grid_->selectionModel()->currentIndex();
  const int remembered = focused.isValid() ? focused.row() : -1;
  model_->Reset();
  footer_->setText(QString::number(model_->rowCount()));
  // The remembered row is restored after the reset; for example, row 5 after the list shrank to 3
  // rows clears the selection instead.
  SetCurrentIndex(remembered);
  UpdateActions();
}

QString TMainForm::StatusText() const { return statusLabel_->text(); }
QString TMainForm::FooterText() const { return footer_->text(); }

int32_t TMainForm::RunCommand(const std::string& name, const TCommandArgs& args) {
  // busy_ counts nested commands; closeEvent refuses to shut down while it is above zero.
  ++busy_;
  const int refreshesBefore = refreshes_;
  const int32_t result = engine_.RunCommand(name, args);
  --busy_;
  // The dispatcher refreshes after a command that succeeded; after a failure the grid
  // is refreshed here.
  if (refreshes_ == refreshesBefore) RefreshGrid();
  // A deferred close is replayed only at the outermost level and outside menu runs, on a
  // zero-delay timer once this call has returned.
  if (closePending_ && busy_ == 0 && !MenuBusy(engine_)) QTimer::singleShot(0, this, &QWidget::close);
  return result;
}

// ---- action handlers -----------------------------------------------------------

void TMainForm::DeleteCurrentKVRExecute() {
  const int current = CurrentIndex();
  if (current < 0) return;
  // Asks with the engine's message text, No being the default answer.
  if (host_.Ask(std::string(engine_.Message(12)), std::string(kMainWindowCaption), IHostServices::Icon::Question,
                IHostServices::Buttons::YesNo, IHostServices::Answer::No) == IHostServices::Answer::Yes)
    RunCommand("IDeleteCurrentKVR", {std::to_string(current)});
}

void TMainForm::DeleteKVRExecute() {
  // Nothing happens when no KVR is marked.
  if (engine_.List().MarkedCount() <= 0) return;
  if (host_.Ask(std::string(engine_.Message(3)), std::string(kMainWindowCaption), IHostServices::Icon::Question,
                IHostServices::Buttons::YesNo, IHostServices::Answer::No) == IHostServices::Answer::Yes)
    RunCommand("IDeleteKVR", {""});
}

void TMainForm::LoadKVRFileExecute() {
  IHostServices::FileDialog dialog;
  dialog.filter = kKVRFilter;
  std::vector<std::string> files;
  if (!host_.ChooseOpenFiles(dialog, files)) return;
  // Each chosen file is loaded by its own command.
  for (const std::string& file : files) RunCommand("ILoadFromFile", {file});
}

void TMainForm::SaveKVRFileExecute() {
  std::string folder;
  if (!host_.ChooseFolder("Укажите каталог:", folder) || folder.empty()) return;
  // A trailing slash is added so names can be appended directly.
  if (folder.back() != '/') folder.push_back('/');
  TKVRList& list = engine_.List();
  int markedPosition = 0;
  for (int i = 0; i < list.Count(); ++i) {
    if (!list.IsMarked(i)) continue;
    // Only marked KVRs count for the position; for example, marked rows 2 and 5 get positions 0
    // and 1.
    const std::string base = KVRSaveBaseName(list.Get(i).Name, markedPosition++, engine_.TempFolder());
    std::string target = folder + base + ".kvr";
    if (std::filesystem::exists(target)) {
      IHostServices::FileDialog dialog;
      dialog.filter = kKVRFilter;
      dialog.defaultExt = "kvr";
      dialog.initialDir = folder;
      dialog.fileName = base;
      // An existing file opens a save dialog; cancelling skips just that KVR.
      if (!host_.ChooseSaveFile(dialog, target)) continue;
    }
    try {
      list.Get(i).SaveToFile(target);
    } catch (const std::exception& e) {
      host_.ShowMessage(e.what(), "Ошибка !", IHostServices::Icon::Error);
    }
  }
}

void TMainForm::MoveKVRExecute() {
  const int current = CurrentIndex();
  if (current < 0) return;
  TMoveSelectForm form(engine_.List(), current, this);
  if (form.exec() != QDialog::Accepted) return;
  // With nothing to choose, OK does nothing rather than fail in IMove.
  const TCommandArgs args = form.Command();
  // The move runs only for a non-empty command.
  if (!args.empty()) RunCommand("IMove", args);
}

void TMainForm::InsertValueExecute() {
  // The form edits the engine's ValueState, whose fields become the arguments after OK.
  TInsertForm form(ValueState(engine_), 0, Recording(engine_), this);
  if (form.exec() != QDialog::Accepted) return;
  const TValueState& v = ValueState(engine_);
  RunCommand("IInsertValue", {v.InsertKind, v.InsertValueText, v.InsertFormat, v.InsertMessage});
}

void TMainForm::InsertConstExecute() {
  TSelectConstForm form(this);
  if (form.exec() != QDialog::Accepted) return;
  // The chosen constant is kept in ValueState and passed on as text through FloatToStr.
  ValueState(engine_).ConstValue = form.Value();
  RunCommand("IInsertConst", {FloatToStr(ValueState(engine_).ConstValue)});
}

void TMainForm::InsertInfMessageExecute() {
  std::string text;
  // A cancelled input still inserts a message, with empty text.
  if (!host_.InputText(std::string(engine_.Message(13)), std::string(engine_.Message(14)), text)) text.clear();
  RunCommand("IInsertMessage", {text});
}

void TMainForm::RunIfTrueExecute() {
  host_.ShowMessage(
      "Выберите и запустите макрос, который будет выполнен по условию,\n\r указанному в Y первой "
      "точки нулевого KVR",
      "", IHostServices::Icon::None);
  // The pending flag opens the list in pick mode and is cleared whether or not a macro was run.
  RunIfTruePending(engine_) = true;
  const bool changed = ShowMacroList(*this);
  RunIfTruePending(engine_) = false;
  // The run menu is rebuilt when the list reports changes.
  if (changed || MacrosChanged(engine_)) CreateMacDinaMenu();
}

void TMainForm::ShowMacroslistExecute() {
  if (ShowMacroList(*this) || MacrosChanged(engine_)) CreateMacDinaMenu();
}

void TMainForm::OptionsExecute() {
  TOptionsForm form(engine_, this);
  form.exec();
  // Rules are re-evaluated because the options may have changed what is enabled.
  UpdateActions();
}

void TMainForm::AboutExecute() {
  TAboutForm form(this);
  form.exec();
}

std::string TMainForm::HelpFile() const {
  const std::string chm = engine_.AppFolder() + "/Help/TarvoKVR.chm";
  // The CHM file is preferred when present; otherwise index.html is used, and HelpExecute warns if
  // that is missing too.
  return std::filesystem::exists(chm) ? chm : engine_.AppFolder() + "/Help/index.html";
}

void TMainForm::HelpExecute() {
  const std::string file = HelpFile();
  if (!std::filesystem::exists(file)) {
    host_.ShowMessage("Файл справки не найден: " + file, "Ошибка !", IHostServices::Icon::Warning);
    return;
  }
  host_.OpenWithShell(file);
}

void TMainForm::TileChildren(Qt::Orientation direction) {
  QList<QMdiSubWindow*> children;
  for (QMdiSubWindow* child : mdi_->subWindowList())
    if (!child->isMinimized()) children << child;
  if (children.isEmpty()) return;
  const QRect area = mdi_->viewport()->rect();
  const int n = static_cast<int>(children.size());
  for (int i = 0; i < n; ++i) {
    // Each child is restored first so the new geometry applies to its normal state.
    children[i]->showNormal();
    if (direction == Qt::Vertical)  // strips one above the other
      children[i]->setGeometry(0, area.height() * i / n, area.width(), area.height() / n);
    else  // columns side by side
      children[i]->setGeometry(area.width() * i / n, 0, area.width() / n, area.height());
  }
}

void TMainForm::WinCloseAllExecute() {
  for (QMdiSubWindow* child : mdi_->subWindowList())
    if (EditorKVR(child) != nullptr) child->close();
}

// ---- editors -------------------------------------------------------------------

void TMainForm::CloseFirstEditorOf(const TKVR& kvr) { CloseEditorsOf(*this, kvr, true); }
void TMainForm::CloseEditorsNotIn(const TKVRList& list) { CloseDetachedEditors(*this, list); }
// The const_cast lets a const method call the free helper, which takes a non-const window.
int TMainForm::EditorCount() const { return ui::EditorCount(const_cast<TMainForm&>(*this)); }
void TMainForm::RefreshEditorsOf(const TKVR& kvr) { ui::RefreshEditorsOf(*this, kvr); }
void TMainForm::EditModal(TKVR& kvr) { EditKVRModal(*this, kvr); }

// ---- start and end -------------------------------------------------------------

void TMainForm::BringToFront() {
  // A minimized window comes back maximized.
  if (isMinimized()) showMaximized();
  raise();
  activateWindow();
}

bool TMainForm::event(QEvent* e) {
  if (TDataMessageEvent::Is(e)) {
    // Data message events are handled here and marked as consumed.
    HandleDataMessage(*this, *static_cast<TDataMessageEvent*>(e));
    return true;
  }
  return QMainWindow::event(e);
}

void TMainForm::closeEvent(QCloseEvent* e) {
  // After Shutdown, or before the engine started, a close is accepted without asking.
  if (shutDown_ || !engine_.Started()) {
    e->accept();
    return;
  }
  // Never shut down under a running command or macro: the close is repeated once it
  // has returned.
  if (busy_ > 0 || MacroRunning(engine_) || MenuBusy(engine_)) {
    // RunCommand or MenuDinaMacClick replays the close when the work is done.
    closePending_ = true;
    e->ignore();
    return;
  }
  // Cleared before asking, so answering No doesn't bring the close back later.
  closePending_ = false;
  if (host_.Ask(std::string(engine_.Message(1)), std::string(kMainWindowCaption),
                IHostServices::Icon::Question, IHostServices::Buttons::YesNo,
                IHostServices::Answer::No) != IHostServices::Answer::Yes) {
    e->ignore();
    return;
  }
  Shutdown();
  e->accept();
}

void TMainForm::Shutdown() {
  // Set first so any close that arrives during shutdown is accepted directly.
  shutDown_ = true;
  try {
    engine_.Shutdown();
  } catch (const std::exception& e) {
    // An engine error is reported, but the window still closes.
    host_.ShowMessage(std::string("Ошибка при завершении работы: ") + e.what(), "Ошибка !",
                      IHostServices::Icon::Error);
  }
  // The grid is refreshed to show the list as the engine left it.
  RefreshGrid();
}

}  // namespace tarvo::ui
