#pragma once

#include <QHash>
#include <QWidget>
#include <string>
#include <vector>

#include "core/axis_format.h"
#include "core/kvr.h"
#include "gx/sheet_template.h"

class QAction;
class QCPAxis;
class QCPAxisRect;
class QCPItemStraightLine;
class QCustomPlot;
class QLabel;

namespace tarvo {

class IHostServices;

// The chart window "Планшет": a well-log sheet with one track per entry of a plan, side
// by side; depth (the KVRs' X) runs downwards on a vertical axis all tracks share (zoom
// with the wheel and scroll by dragging, both vertical and synchronised); each track has
// its own value scale on top, linear or logarithmic, and its name and units above. A
// depth cursor follows the mouse and reads every curve's value at that depth. The
// window copies the points it shows: it keeps no reference to the working list.
class TSheetWindow : public QWidget {
  Q_OBJECT
 public:
  // host (may be null) asks for export file names and shows progress.
  TSheetWindow(const TSheetPlan& plan, IHostServices* host, QWidget* parent = nullptr);
  ~TSheetWindow() override;

  QCustomPlot* Plot() const { return plot_; }
  int TrackCount() const { return static_cast<int>(tracks_.size()); }
  QCPAxisRect* TrackRect(int i) const { return tracks_[static_cast<size_t>(i)].rect; }
  QCPAxis* ValueAxis(int i) const { return tracks_[static_cast<size_t>(i)].value; }
  QCPAxis* DepthAxis(int i) const { return tracks_[static_cast<size_t>(i)].depth; }
  QString TrackHeader(int i) const;
  int CurveCount(int track) const;
  QAction* Action(const QString& name) const { return actions_.value(name, nullptr); }

  // Depth range of every track.
  void SetDepthRange(double from, double to);
  // Fits the depth range to all data and every value scale to its curves (or to the
  // template's range).
  void FitAll();
  // Puts the depth cursor at depth on every track and reads the curves there.
  void MoveCursorTo(double depth);
  QString Readings() const;

  // Export of the whole sheet at the window's size; exact draws every point (adaptive
  // sampling off), slower but without gaps in dense noise. False on a write failure.
  bool ExportPng(const QString& path, bool exact);
  bool ExportPdf(const QString& path, bool exact);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Curve {
    std::string name;
    TKVRValues points;
    bool sortedX = true;
    TAxisFormat yFormat;
  };
  struct Track {
    QCPAxisRect* rect = nullptr;
    QCPAxis* depth = nullptr;
    QCPAxis* value = nullptr;
    QCPItemStraightLine* cursor = nullptr;
    std::vector<Curve> curves;
    bool logarithmic = false;
    std::optional<double> min, max;
    QString header;
  };

  void AddTrack(const TSheetTrack& track, int column);
  void SyncDepth(QCPAxis* source);
  void ExportDialog(bool pdf);
  void Print();
  template <typename Save>
  bool Export(bool exact, Save save);

  IHostServices* host_;
  QCustomPlot* plot_ = nullptr;
  QLabel* readings_ = nullptr;
  std::vector<Track> tracks_;
  QHash<QString, QAction*> actions_;
  std::optional<double> from_, to_;
  TAxisFormat depthFormat_;  // of the first curve's X
  bool syncing_ = false;
};

}  // namespace tarvo
