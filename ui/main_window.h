#pragma once

#include <QHash>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/command_table.h"
#include "engine/editor_host.h"
#include "engine/main_actions.h"

class QDockWidget;
class QGroupBox;
class QLabel;
class QMdiArea;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QTableView;
class QToolBar;

namespace tarvo {
class TEngine;
class TModuleMenu;
struct TModuleMenuItem;
struct TMacroTreeNode;
}  // namespace tarvo

namespace tarvo::ui {

class TQtHost;
class TWorkingListModel;

// The program's main window: the working-list grid on the left, the area of the KVR
// editor windows, the menu bar with the module and macro menus, the grid's popup menu,
// four toolbars, the status bar with the last dispatched command line and the hint
// panel for macro descriptions. Every change of the working list runs a command
// through the engine's dispatcher; the window keeps no state of the list itself.
class TMainForm : public QMainWindow, public IEditorHost {
  Q_OBJECT
 public:
  // Builds the window and its menus (start-up steps before the project is loaded). The
  // engine's RestrictedMode must be set before. engine and host outlive the window.
  TMainForm(TEngine& engine, TQtHost& host);
  ~TMainForm() override;

  // The engine's start-up (settings, storage, project, chart module), then the grid.
  // Returns false after showing the reason when the program cannot start (the project
  // folder held by another program, an unreadable project); nothing was changed then.
  bool Startup();

  // Runs a command through the dispatcher, then refreshes the grid and the actions
  // whatever the result. Returns the dispatcher's result.
  int32_t RunCommand(const std::string& name, const TCommandArgs& args);

  // Rebuilds the grid from the working list, keeping the focused row when it still exists.
  void RefreshGrid();
  // Recomputes the enabled state of every action (skipped while a macro runs).
  void UpdateActions();
  // Rebuilds the macro menu "Выполнить макрос" from the macro folder.
  void CreateMacDinaMenu();
  // Brings the window to the front (a second start of the program asks for it).
  void BringToFront();

  TEngine& Engine() { return engine_; }
  TQtHost& Host() { return host_; }
  // The action named name ("NewKVR", "MoveToFirst", ...), or nullptr.
  QAction* Action(const QString& name) const;
  // Whether the action's enabling rule holds now (a macro run suspends every action).
  bool Allowed(const QString& name) const;
  QTableView* Grid() const { return grid_; }
  TWorkingListModel* Model() const { return model_; }
  QMdiArea* MdiArea() const { return mdi_; }
  QMenu* MacroRunMenu() const { return macroRunMenu_; }
  QMenu* ModulesMenu() const { return modulesMenu_; }
  QMenu* KVRPopupMenu() const { return kvrPopup_; }
  QDockWidget* HintPanel() const { return hintPanel_; }
  QString StatusText() const;
  QString FooterText() const;
  // The focused row (the current KVR), -1 when there is none.
  int CurrentIndex() const;
  void SetCurrentIndex(int row);
  // Runs the macro of the macro menu at index of MacroPaths (the menu click).
  void MenuDinaMacClick(int index);
  const std::vector<std::string>& MacroPaths() const { return macroPaths_; }
  // The macro hint for the highlighted macro menu entry (-1: none highlighted).
  void GetMacroInfo(int macroIndex);
  // The help file: Help/TarvoKVR.chm when present, else Help/index.html.
  std::string HelpFile() const;

  // IEditorHost: editor windows are child windows whose widget carries the property
  // "tarvoKVR" (the address of its KVR).
  void CloseFirstEditorOf(const TKVR& kvr) override;
  void CloseEditorsNotIn(const TKVRList& list) override;
  int EditorCount() const override;
  void RefreshEditorsOf(const TKVR& kvr) override;
  void EditModal(TKVR& kvr) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QAction* AddAction(const char* name, const char* caption, const char* hint, const char* icon,
                     std::function<void()> handler, std::function<bool()> rule = {});
  std::function<bool()> Rule(TMainAction action);
  std::function<bool()> Later(int part);
  TWindowFacts Facts() const;
  void CreateActions();
  void CreateMenus();
  void CreateToolBars();
  void CreateModuleMenu();
  void ApplyRestrictedMode();
  void StartPrinterScript();
  void FillMacroMenu(QMenu* menu, const TMacroTreeNode& folder);
  QMenu* BuildModuleMenu(const TModuleMenuItem& item, QWidget* parent);
  void RunModuleFunction(int functionIndex);
  void ShowHint(const QString& text, int lines);
  void HideHint();
  void Shutdown();

  // Action handlers.
  void DeleteCurrentKVRExecute();
  void DeleteKVRExecute();
  void LoadKVRFileExecute();
  void SaveKVRFileExecute();
  void MoveKVRExecute();
  void InsertValueExecute();
  void InsertConstExecute();
  void InsertInfMessageExecute();
  void RunIfTrueExecute();
  void ShowMacroslistExecute();
  void OptionsExecute();
  void AboutExecute();
  void HelpExecute();
  void WinCloseAllExecute();
  // Lays the child windows out in strips (Qt::Vertical: one above the other).
  void TileChildren(Qt::Orientation direction);

  TEngine& engine_;
  TQtHost& host_;
  std::unique_ptr<TModuleMenu> moduleMenu_;
  QHash<QString, QAction*> actions_;
  QHash<QString, std::function<bool()>> rules_;
  TWorkingListModel* model_ = nullptr;
  QTableView* grid_ = nullptr;
  QGroupBox* oodGroupBox_ = nullptr;
  QLabel* footer_ = nullptr;
  QSplitter* splitter_ = nullptr;
  QMdiArea* mdi_ = nullptr;
  QDockWidget* hintPanel_ = nullptr;
  QPlainTextEdit* hintMemo_ = nullptr;
  QLabel* statusLabel_ = nullptr;
  QMenu* projectMenu_ = nullptr;
  QMenu* kvrMenu_ = nullptr;
  QMenu* editMenu_ = nullptr;
  QMenu* macroMenu_ = nullptr;
  QMenu* viewMenu_ = nullptr;
  QMenu* helpMenu_ = nullptr;
  QMenu* modulesMenu_ = nullptr;
  QMenu* macroRunMenu_ = nullptr;
  QMenu* kvrPopup_ = nullptr;
  QMenu* stopPopup_ = nullptr;
  QAction* macroSeparator_ = nullptr;
  std::vector<QToolBar*> toolBars_;
  std::vector<std::string> macroPaths_;
  QObject* tooltipFilter_ = nullptr;
  int busy_ = 0;
  int refreshes_ = 0;          // grid refreshes so far              // commands of this window in progress
  bool closePending_ = false;  // a close asked while busy, repeated once idle
  bool shutDown_ = false;
};

}  // namespace tarvo::ui
