#pragma once

#include <QHash>
#include <QWidget>
#include <string>
#include <vector>

#include "core/kvr.h"

class QAction;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableView;

namespace tarvo {
class TKVRList;
}

namespace tarvo::ui {

class TAttributesModel;
class TMainChart;
class TMainForm;
class TPointsModel;
class TPreviewChart;

// The KVR editor window "KVRForm": the header of one KVR of the working list (changed
// through the header commands), its attributes (written into the KVR at once) and its
// points, as a table and as a chart, edited on a working copy that Apply writes back.
// The window never reaches a KVR that has left the working list: every access goes
// through Target(), and the main window closes an editor whose KVR was removed
// (CloseDetached) before anything else can run.
class TKVRForm : public QWidget {
  Q_OBJECT
 public:
  // Builds the editor of kvr, which is in window's working list.
  TKVRForm(TMainForm& window, TKVR& kvr, QWidget* parent = nullptr);
  ~TKVRForm() override;

  // The edited KVR while that same object is still in the working list, else nullptr.
  TKVR* Target() const;
  // The edited KVR's address, for comparisons only (it may be gone).
  const TKVR* EditedKVR() const { return kvr_; }
  // Closes the window without a question and without touching the KVR.
  void CloseDetached();

  void Refresh();  // RefreshAction: everything again from the KVR
  void Apply();    // ApplyAction: the working copy becomes the KVR's points

  QAction* Action(const QString& name) const { return actions_.value(name, nullptr); }
  TPointsModel* Points() const { return pointsModel_; }
  TAttributesModel* Attributes() const { return attrModel_; }
  QTableView* PointsTable() const { return pointsTable_; }
  QTableView* AttributesTable() const { return attrTable_; }
  TMainChart* MainChart() const { return mainChart_; }
  TPreviewChart* SecondChart() const { return secondChart_; }
  QTabWidget* Pages() const { return pages_; }
  const TKVRValues& WorkingCopy() const { return points_; }
  QString StatusX() const;
  QString StatusY() const;
  QString PointsFooter() const;

  // Every editor window of the main window (child windows and modal ones).
  static QList<TKVRForm*> All(TMainForm& window);

 // One header edit: its command, whether an empty text is sent, what follows.
  struct HeaderEdit;
  // True once the window is closing or closed: it reaches its KVR no more.
  bool Closed() const { return detached_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildLayout();
  void CreateActions();
  QAction* AddAction(const char* name, const char* caption, const char* hint, const char* icon,
                     const QKeySequence& shortcut, void (TKVRForm::*handler)());
  void UpdateActions();
  void SetChanged(bool changed);

  void FillHeader(const TKVR& kvr);
  void HeaderEdited(const HeaderEdit& edit, QLineEdit* line);
  void ComputeFormats(const TKVR& kvr);
  void LoadPoints(const TKVR& kvr);
  void UpdateFooters();
  void ShowPointInStatus(int row, bool editFormat);

  void AddPoint();
  void DeletePoints();
  void AddAttribute();
  void DeleteAttributes();
  void ToggleEditMode();
  void CopyToClipboard();
  void PointEdited(int row);
  void PointDragged(int index, double y);
  void ShowZoom();
  void HideZoom();
  void SelectRow(int row);
  std::vector<int> SelectedRows(QTableView* table) const;
  bool Confirm(const char* question) const;

  TMainForm& window_;
  TKVR* kvr_;
  int32_t serial_;
  TKVRValues points_;         // the main series: the working copy
  TKVRValues previewPoints_;  // the preview series
  bool updating_ = false;
  bool detached_ = false;

  QHash<QString, QAction*> actions_;
  std::vector<QLineEdit*> headerEdits_;
  TPointsModel* pointsModel_ = nullptr;
  TAttributesModel* attrModel_ = nullptr;
  QTableView* pointsTable_ = nullptr;
  QTableView* attrTable_ = nullptr;
  QLabel* pointsFooter_ = nullptr;
  QLabel* attrFooter_ = nullptr;
  QTabWidget* pages_ = nullptr;
  TMainChart* mainChart_ = nullptr;
  TPreviewChart* secondChart_ = nullptr;
  QLabel* statusX_ = nullptr;
  QLabel* statusY_ = nullptr;
};

// The editor windows of the main window as the engine reaches them (IEditorHost).
void CloseEditorsOf(TMainForm& window, const TKVR& kvr, bool firstOnly);
void CloseDetachedEditors(TMainForm& window, const TKVRList& list);
int EditorCount(TMainForm& window);
void RefreshEditorsOf(TMainForm& window, const TKVR& kvr);
// IEditKVR: an editor of kvr as a modal window; returns when it is closed.
void EditKVRModal(TMainForm& window, TKVR& kvr);

}  // namespace tarvo::ui
