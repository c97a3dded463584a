#pragma once

#include <QDialog>
#include <QHash>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/kvr.h"
#include "storage/cmd/storage_list_view.h"

class QAbstractItemView;
class QAction;
class QCustomPlot;
class QGroupBox;
class QItemSelectionModel;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QProgressBar;
class QSplitter;
class QStackedWidget;
class QStatusBar;
class QToolBar;
class QTreeView;
class QTreeWidget;

namespace tarvo {
class TStorageModule;
class TVisualKVRStorage;
}  // namespace tarvo

namespace tarvo::ui {

class TQtHost;
class TStorageItemsModel;

// The storage browser: walks the group tree of the storage, makes and deletes groups
// and stored KVRs, loads stored KVRs into the working list, saves the marked KVRs into
// the group shown (save mode, then closes), previews a stored KVR, and backs up or
// restores the whole storage. Every change of the storage runs as a storage command
// through the dispatcher. Storage errors are reported and leave the window usable.
class TStorageForm : public QDialog, private IStorageListView {
  Q_OBJECT
 public:
  enum class Mode { Browse, Save };
  enum class ViewStyle { Icons, SmallIcons, List, Report };

  // Shows the root group. storage and host outlive the window.
  TStorageForm(TStorageModule& storage, TQtHost& host, Mode mode, QWidget* parent = nullptr);
  ~TStorageForm() override;

  // The action named name ("UpGroupAction", "PreviewAction", ...), or nullptr.
  QAction* Action(const QString& name) const;
  // Recomputes the enabled state of the actions (after every change of the window).
  void UpdateActions();

  // The group shown, with leading and trailing backslash.
  std::string CurrentPath() const;
  QLineEdit* GroupEdit() const { return groupEdit_; }
  TStorageItemsModel* Model() const { return model_; }
  // The view of the current style (the table view for Report, else the list view).
  QAbstractItemView* CurrentView() const;
  ViewStyle Style() const { return style_; }
  QItemSelectionModel* Selection() const;
  // Selects exactly the rows whose captions are listed; the first becomes current.
  void SelectCaptions(const QStringList& captions);
  QGroupBox* PreviewPanel() const { return previewPanel_; }
  QCustomPlot* PreviewChart() const { return chart_; }
  QTreeWidget* PreviewList() const { return attrList_; }
  QString StatusText() const;

  // The group-field Enter: opens the typed group, then shows the group still shown.
  void GroupEditEntered();
  // Double click: opens the first selected row when it is a group.
  void OpenFirstSelectedGroup();

 private:
  // IStorageListView over the model, the shared selection and the status bar.
  void BeginUpdate() override;
  void EndUpdate() override;
  void ClearItems() override;
  void AddItem(TStorageViewItem item) override;
  int ItemCount() const override;
  const TStorageViewItem& Item(int index) const override;
  bool Selected(int index) const override;
  void SetStatusText(const std::string& text) override;
  void GroupOpened(const std::string& path) override;

  QAction* AddAction(const char* name, const char* caption, const char* hint, const char* icon,
                     std::function<void()> handler);
  void CreateActions();
  void CreateLayout();
  void CreateViews();
  void CreatePreview();
  void SetStyle(ViewStyle style);
  // Runs work; a storage error is shown as the damaged-storage message. Returns
  // whether work ran to its end.
  bool Guarded(const std::function<void()>& work);
  // The host's progress while this window is open: the status text and the bar.
  void ShowProgress(const std::string& text, int percent);
  // Rows of the selection, ascending.
  std::vector<int> SelectedRows() const;

  // Action handlers.
  void ChangeGroupExecute();
  void UpGroupExecute();
  void MakeGroupExecute();
  void DeleteExecute();
  void LoadSelectedExecute();
  void SaveMarkedExecute();
  void PreviewExecute(bool on);
  void ShowFocusedPreview();
  void ClearPreview();
  void PreviewKVR(const std::string& path, const TStorageViewItem& item);

  TQtHost& host_;
  std::unique_ptr<TVisualKVRStorage> visual_;
  QHash<QString, QAction*> actions_;
  TStorageItemsModel* model_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QLineEdit* groupEdit_ = nullptr;
  QStackedWidget* views_ = nullptr;
  QListView* listView_ = nullptr;
  QTreeView* reportView_ = nullptr;
  QSplitter* splitter_ = nullptr;
  QGroupBox* previewPanel_ = nullptr;
  QCustomPlot* chart_ = nullptr;
  QTreeWidget* attrList_ = nullptr;
  QStatusBar* statusBar_ = nullptr;
  QLabel* statusLabel_ = nullptr;
  QProgressBar* progressBar_ = nullptr;
  QMenu* contextMenu_ = nullptr;
  ViewStyle style_ = ViewStyle::Report;
  // The preview series: the points and attributes of the KVR shown.
  TKVR previewKVR_{"", 0, "", ""};
  // The path of the row shown in the preview last; empty for none.
  std::string previewPath_;
  bool previewOn_ = false;
  std::function<void(const std::string&, int)> previousProgress_;
};

}  // namespace tarvo::ui
