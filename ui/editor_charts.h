#pragma once

#include <qcustomplot.h>

#include "core/axis_format.h"
#include "core/kvr.h"

namespace tarvo::ui {

// Title, axis labels and full-range fitting shared by the editor's two charts.
class TCurveChart : public QCustomPlot {
  Q_OBJECT
 public:
  explicit TCurveChart(QWidget* parent = nullptr);

  // The points drawn; they outlive the chart (the editor's working copy).
  void SetPoints(const TKVRValues* points) { points_ = points; }
  // Graph data from the points again.
  void Reload();
  void SetTitle(const QString& title);
  QString Title() const;
  void SetFormats(const TAxisFormat& x, const TAxisFormat& y);
  // Axes to the minimum and maximum X and Y of the finite points (0..1 without any).
  void FitAll();
  QCPGraph* Graph() const { return graph_; }

 protected:
  const TKVRValues* points_ = nullptr;
  QCPGraph* graph_ = nullptr;
  QCPTextElement* title_ = nullptr;
  bool identity_ = true;  // graph index == point index: every point finite, X sorted
};

// The main chart of the editor: zoom by dragging a rectangle to the right and down (at
// least 4 pixels each way; dragging to the left undoes the zoom), scrolling with the
// right button, a vertical cursor line on its own layer that follows the mouse and
// snaps to the nearest point, and the edit mode in which dragging with the left button
// sets the Y of the snapped point.
class TMainChart : public TCurveChart {
  Q_OBJECT
 public:
  explicit TMainChart(QWidget* parent = nullptr);

  // Graph data from the points again, and the zoom undone.
  void Load();
  // Graph data from the points again, the zoom kept.
  void Refill();
  // One point's Y changed in the working copy.
  void PointYChanged(int index);

  void SetEditMode(bool on);
  bool EditMode() const { return editMode_; }
  bool Zoomed() const { return zoomed_; }
  bool Dragging() const { return dragging_; }
  // Zooms the axes to the rectangle between two pixel corners (QRect(press, release)),
  // as a mouse drag does, when it spans at least 4 pixels each way.
  void ZoomToPixels(const QRect& rect);
  void UndoZoom();

  // Snaps the cursor line to the point nearest to x and redraws only its layer.
  void MoveCursorTo(double x);
  int CursorIndex() const { return cursorIndex_; }
  QCPLayer* CursorLayer() const { return cursorLayer_; }

 signals:
  void cursorMoved(int index);
  void pointDragged(int index, double y);
  void dragFinished();
  void zoomed();  // after a zoom, and after a scroll once the button is released
  void zoomUndone();
  void pointDoubleClicked(int index);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void RectAccepted(const QRect& rect, QMouseEvent* event);
  void DragTo(const QPoint& pos);

  QCPLayer* cursorLayer_ = nullptr;
  QCPItemStraightLine* cursorLine_ = nullptr;
  QCPItemTracer* cursorMark_ = nullptr;
  int cursorIndex_ = -1;
  bool sortedX_ = true;
  bool editMode_ = false;
  bool zoomed_ = false;
  bool dragging_ = false;
  bool scrolling_ = false;
  bool scrolled_ = false;
  QPoint pressPos_;
  QCPRange scrollX_, scrollY_;
};

// The preview chart: the whole curve, no zoom and no scrolling; the zoom frame (black
// pen of width 2) and a half-transparent colour band mark what the main chart shows.
class TPreviewChart : public TCurveChart {
  Q_OBJECT
 public:
  explicit TPreviewChart(QWidget* parent = nullptr);
  void ShowFrame(const QCPRange& x, const QCPRange& y);
  void HideFrame();
  QCPItemRect* Frame() const { return frame_; }
  QCPItemRect* Band() const { return band_; }

 private:
  QCPItemRect* frame_ = nullptr;
  QCPItemRect* band_ = nullptr;
};

}  // namespace tarvo::ui
