#pragma once

#include <QDialog>
#include <QHash>
#include <QIcon>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QScrollBar;
class QSplitter;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarvo {
class THiddenEntries;
}

namespace tarvo::ui {

class TMainForm;

// The macro list window "Список Макросов": the macro tree as the macro menu shows it,
// the description and code of the selected macro with save, save as, delete, hide,
// show and run, and a Russian rendering of the code. Opened modally by the main
// window; running a macro from it closes it.
class TFormListMacro : public QDialog {
  Q_OBJECT
 public:
  // Item data of the tree's nodes.
  enum Role { MacroIndexRole = Qt::UserRole, ImageRole, PathRole };
  // Node images.
  enum Image {
    FolderCollapsed = 0, FolderExpanded = 1, MacroImage = 2, HiddenMacro = 15,
    HiddenFolderExpanded = 18, HiddenFolderCollapsed = 19,
  };

  // captionSuffix follows the caption (the pick modes of the opener). Clears
  // MacrosChanged and builds the tree from window's macro menu.
  TFormListMacro(TMainForm& window, const QString& captionSuffix);
  ~TFormListMacro() override;

  QTreeWidget* TreeViewListMacro() const { return tree_; }
  QPlainTextEdit* MemoHeadMacro() const { return head_; }
  QPlainTextEdit* MemoDataMacro() const { return code_; }
  QPlainTextEdit* MemoDataMacroN() const { return translation_; }
  QScrollBar* ScrollBar() const { return scrollBar_; }
  QString StatusText() const;
  // "SaveAction", "SaveAsAction", "RunAction", "DeleteAction", "HideAction",
  // "ShowAction", "TranslateAction".
  QAction* Action(const QString& name) const { return actions_.value(name); }
  const std::string& CurrentFile() const { return currentFile_; }
  const std::string& SelectedMacro() const { return selectedMacro_; }

  // Writes the edits to file in the macro format; on failure says "Ошибка записи !"
  // and returns false. Both edits count as unmodified after a save.
  bool MacroFileSave(const std::string& file);

  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QAction* AddAction(const char* name, const char* caption, const char* hint, const char* icon,
                     const QKeySequence& shortcut, void (TFormListMacro::*handler)());
  void BuildTree();
  void AddMenuNodes(QTreeWidgetItem* parent, const QMenu* menu, const std::string& folderPath,
                    THiddenEntries& hidden);
  void SetImage(QTreeWidgetItem* item, int image);
  int ImageOf(const QTreeWidgetItem* item, bool hidden) const;
  bool IsMacroNode(const QTreeWidgetItem* item) const;
  bool Modified() const;
  void AskToKeepEdits();
  void SelectNode(QTreeWidgetItem* item);
  void LoadFile(const std::string& file);
  void SetHidden(bool hidden);
  void UpdateActions();
  void HideTranslation();

  // Action handlers.
  void SaveExecute();
  void SaveAsExecute();
  void RunExecute();
  void DeleteExecute();
  void HideExecute() { SetHidden(true); }
  void ShowExecute() { SetHidden(false); }
  void TranslateExecute();

  TMainForm& window_;
  QString captionSuffix_;
  QHash<QString, QAction*> actions_;
  QHash<int, QIcon> icons_;
  QTreeWidget* tree_;
  QPlainTextEdit* head_;
  QPlainTextEdit* code_;
  QPlainTextEdit* translation_;
  QSplitter* codeSplitter_;
  QScrollBar* scrollBar_;
  QStatusBar* statusBar_;
  QLabel* statusLabel_;
  std::string currentFile_;
  std::string selectedMacro_;
  std::string saveAsFile_;  // the save-as dialog's initial file: the loaded macro
};

// The caption suffix of the pick modes ("Выполнить если ИСТИНА", dynamic macro).
inline constexpr const char* kPickCaptionSuffix =
    " - выберите и запустите макрос, либо закройте окно для отмены действия";

}  // namespace tarvo::ui
