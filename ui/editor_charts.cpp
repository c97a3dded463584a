/*
 * Implements the KVR editor's two QCustomPlot charts over point vectors owned by the editor.
 * TCurveChart builds the graph and a title row, refills the graph from the points and fits the
 * axes. TMainChart adds a buffered cursor layer whose line and tracer snap to the nearest point,
 * rectangle zoom, right-button scrolling and left-button Y dragging in edit mode, and reports each
 * of these through signals. TPreviewChart draws a frame and a band that mark the main chart's
 * view. The editor changes the points and then calls Load, Refill or PointYChanged.
 */
#include "ui/editor_charts.h"

#include <cmath>

#include "engine/kvr_editing.h"
#include "gx/kvr_curve.h"

namespace tarvo::ui {

namespace {

constexpr int kMinZoomPixels = 4;

// Reload stores this as identity_; only then can PointYChanged patch one graph entry in place by
// its point index.
bool AllFiniteAndSorted(const TKVRValues& points) {
  for (const TKVRPoint& p : points)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  return XNeverDecreases(points.data(), static_cast<int>(points.size()));
}

}  // namespace

// ---- both charts -----------------------------------------------------------------

TCurveChart::TCurveChart(QWidget* parent) : QCustomPlot(parent) {
  graph_ = addGraph();
  graph_->setPen(QPen(QColor(0, 0, 200), 1));
  // A new top row in the plot layout holds the title above the axis rectangle.
  plotLayout()->insertRow(0);
  title_ = new QCPTextElement(this, "");
  plotLayout()->addElement(0, 0, title_);
  setNoAntialiasingOnDrag(true);
}

void TCurveChart::Reload() {
  if (points_ == nullptr) return;
  SetCurveData(*graph_, points_->data(), points_->size());
  identity_ = AllFiniteAndSorted(*points_);
}

void TCurveChart::SetTitle(const QString& title) { title_->setText(title); }
QString TCurveChart::Title() const { return title_->text(); }

void TCurveChart::SetFormats(const TAxisFormat& x, const TAxisFormat& y) {
  SetAxisFormat(*xAxis, x);
  SetAxisFormat(*yAxis, y);
}

void TCurveChart::FitAll() {
  // The 0..1 defaults stand when there are no points.
  double x0 = 0, x1 = 1, y0 = 0, y1 = 1;
  if (points_ != nullptr) CurveRanges(points_->data(), points_->size(), x0, x1, y0, y1);
  xAxis->setRange(x0, x1);
  yAxis->setRange(y0, y1);
}

// ---- main chart ------------------------------------------------------------------

TMainChart::TMainChart(QWidget* parent) : TCurveChart(parent) {
  setCursor(Qt::CrossCursor);
  setSelectionRectMode(QCP::srmCustom);
  connect(selectionRect(), &QCPSelectionRect::accepted, this, &TMainChart::RectAccepted);
  setMouseTracking(true);

  // The cursor items sit on a buffered layer above the main one, so moving the cursor replots only
  // that layer and not the whole plot.
  addLayer("cursor", layer("main"), QCustomPlot::limAbove);
  cursorLayer_ = layer("cursor");
  cursorLayer_->setMode(QCPLayer::lmBuffered);
  // Items are created on the current layer, so it is switched to the cursor layer for the two
  // items and then back to main.
  setCurrentLayer(cursorLayer_);
  cursorLine_ = new QCPItemStraightLine(this);
  cursorLine_->setPen(QPen(QColor(200, 0, 0), 1));
  cursorMark_ = new QCPItemTracer(this);
  cursorMark_->setStyle(QCPItemTracer::tsCircle);
  cursorMark_->setSize(7);
  cursorMark_->setPen(QPen(QColor(200, 0, 0), 1));
  setCurrentLayer("main");
  // The initial background and selection-rectangle mode are set the same way as when the mode is
  // toggled.
  SetEditMode(false);
}

void TMainChart::Refill() {
  Reload();
  // This is passed to NearestPointIndex as its sorted hint; it is worked out again on every refill
  // because an edit may change X.
  sortedX_ = points_ != nullptr && XNeverDecreases(points_->data(), static_cast<int>(points_->size()));
  replot(rpQueuedReplot);
}

void TMainChart::Load() {
  Refill();
  zoomed_ = false;
  FitAll();
  // Reset so the cursor is placed afresh on the first point, or at 0 when there are no points.
  cursorIndex_ = -1;
  const bool any = points_ != nullptr && !points_->empty();
  MoveCursorTo(any ? points_->front().x : 0.0);
  replot(rpQueuedReplot);
}

void TMainChart::PointYChanged(int index) {
  const TKVRPoint& p = (*points_)[static_cast<size_t>(index)];
  // Patching a single graph entry avoids a full reload; it needs identity_, a finite new Y and an
  // index inside the graph data, otherwise the graph is rebuilt from the points.
  if (identity_ && std::isfinite(p.y) && index < graph_->dataCount()) {
    (graph_->data()->begin() + index)->value = p.y;
  } else {
    Reload();
  }
  cursorMark_->position->setCoords(p.x, p.y);
}

void TMainChart::SetEditMode(bool on) {
  editMode_ = on;
  setBackground(on ? QBrush(Qt::white) : palette().brush(QPalette::Window));
  // In edit mode the left button drags points, so the zoom rectangle is turned off.
  setSelectionRectMode(on ? QCP::srmNone : QCP::srmCustom);
  replot(rpQueuedReplot);
}

void TMainChart::ZoomToPixels(const QRect& rect) {
  // The rectangle's corners as the mouse gave them; it spans at least 4 pixels each way.
  const int left = std::min(rect.left(), rect.right()), right = std::max(rect.left(), rect.right());
  const int top = std::min(rect.top(), rect.bottom()), bottom = std::max(rect.top(), rect.bottom());
  // For example, a drag 3 pixels wide does nothing.
  if (right - left < kMinZoomPixels || bottom - top < kMinZoomPixels) return;
  xAxis->setRange(xAxis->pixelToCoord(left), xAxis->pixelToCoord(right));
  // Pixel Y grows downward, so the bottom pixel gives the lower Y coordinate.
  yAxis->setRange(yAxis->pixelToCoord(bottom), yAxis->pixelToCoord(top));
  zoomed_ = true;
  replot(rpQueuedReplot);
  emit zoomed();
}

void TMainChart::UndoZoom() {
  FitAll();
  const bool was = zoomed_;
  zoomed_ = false;
  replot(rpQueuedReplot);
  if (was) emit zoomUndone();
}

void TMainChart::MoveCursorTo(double x) {
  const int n = points_ == nullptr ? 0 : static_cast<int>(points_->size());
  const int index = NearestPointIndex(points_ == nullptr ? nullptr : points_->data(), n, x, sortedX_);
  // With no point to snap to, the line stands at x alone, the tracer is hidden and no cursorMoved
  // is emitted.
  if (index < 0) {
    // The Y coordinates 0 and 1 only set the direction of the straight line, which spans the whole
    // plot.
    cursorLine_->point1->setCoords(x, 0);
    cursorLine_->point2->setCoords(x, 1);
    cursorMark_->setVisible(false);
    cursorIndex_ = -1;
    cursorLayer_->replot();
    return;
  }
  const TKVRPoint& p = (*points_)[static_cast<size_t>(index)];
  cursorLine_->point1->setCoords(p.x, 0);
  cursorLine_->point2->setCoords(p.x, 1);
  cursorMark_->position->setCoords(p.x, p.y);
  cursorMark_->setVisible(true);
  cursorLayer_->replot();
  cursorIndex_ = index;
  emit cursorMoved(index);
}

// Only a drag to the right zooms. A press at x=100 released at x=97 is ignored; released at x=90
// it undoes the zoom.
void TMainChart::RectAccepted(const QRect&, QMouseEvent* event) {
  if (event == nullptr) return;
  const QPoint end = event->pos();
  if (end.x() < pressPos_.x()) {
    if (pressPos_.x() - end.x() >= kMinZoomPixels) UndoZoom();
    return;
  }
  ZoomToPixels(QRect(pressPos_, end));
}

void TMainChart::DragTo(const QPoint& pos) {
  MoveCursorTo(xAxis->pixelToCoord(pos.x()));
  // Nothing is dragged when no point was snapped.
  if (cursorIndex_ < 0) return;
  const double y = yAxis->pixelToCoord(pos.y());
  emit pointDragged(cursorIndex_, y);  // the editor writes the working copy, then PointYChanged
  replot(rpQueuedReplot);
}

void TMainChart::mousePressEvent(QMouseEvent* event) {
  // Stored for every button, because the zoom rectangle and the scrolling both measure from it.
  pressPos_ = event->pos();
  if (editMode_ && event->button() == Qt::LeftButton) {
    dragging_ = true;
    DragTo(event->pos());
    return;
  }
  if (event->button() == Qt::RightButton) {
    // The ranges at the press are kept, so each move offsets from them and not from the previous
    // move.
    scrolling_ = true;
    scrollX_ = xAxis->range();
    scrollY_ = yAxis->range();
    return;
  }
  QCustomPlot::mousePressEvent(event);
}

void TMainChart::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_) {
    DragTo(event->pos());
    return;
  }
  if (scrolling_) {
    // Dragging the mouse to the right makes dx negative and shifts the range down, so the content
    // follows the mouse.
    const double dx = xAxis->pixelToCoord(pressPos_.x()) - xAxis->pixelToCoord(event->pos().x());
    const double dy = yAxis->pixelToCoord(pressPos_.y()) - yAxis->pixelToCoord(event->pos().y());
    xAxis->setRange(scrollX_.lower + dx, scrollX_.upper + dx);
    yAxis->setRange(scrollY_.lower + dy, scrollY_.upper + dy);
    scrolled_ = true;
    replot(rpQueuedReplot);
    return;
  }
  MoveCursorTo(xAxis->pixelToCoord(event->pos().x()));
  QCustomPlot::mouseMoveEvent(event);
}

void TMainChart::mouseReleaseEvent(QMouseEvent* event) {
  if (dragging_) {
    dragging_ = false;
    emit dragFinished();
    return;
  }
  if (scrolling_) {
    scrolling_ = false;
    // A right click without any movement is not reported as a zoom.
    if (scrolled_) {
      scrolled_ = false;
      zoomed_ = true;
      emit zoomed();
    }
    return;
  }
  QCustomPlot::mouseReleaseEvent(event);
}

void TMainChart::mouseDoubleClickEvent(QMouseEvent* event) {
  // The base handler always runs; in edit mode a double click does nothing more.
  QCustomPlot::mouseDoubleClickEvent(event);
  if (editMode_) return;
  // Snapping first makes cursorIndex_ the point under the click, and the editor then selects that
  // point's row.
  MoveCursorTo(xAxis->pixelToCoord(event->pos().x()));
  if (cursorIndex_ >= 0) emit pointDoubleClicked(cursorIndex_);
}

// ---- preview chart ---------------------------------------------------------------

TPreviewChart::TPreviewChart(QWidget* parent) : TCurveChart(parent) {
  // With no interactions the mouse cannot drag, zoom or select.
  setInteractions({});
  // The band is placed on the grid layer so it sits behind the curve; the frame goes on the main
  // layer.
  setCurrentLayer("grid");
  band_ = new QCPItemRect(this);
  band_->setPen(Qt::NoPen);
  band_->setBrush(QColor(0, 120, 215, 128));  // 50 % transparent
  for (QCPItemPosition* p : {band_->topLeft, band_->bottomRight}) {
    p->setTypeX(QCPItemPosition::ptPlotCoords);
    // X is in plot coordinates and Y is a fraction of the axis rectangle, so 0..1 spans the full
    // height whatever the Y range.
    p->setTypeY(QCPItemPosition::ptAxisRectRatio);
  }
  setCurrentLayer("main");
  frame_ = new QCPItemRect(this);
  QPen pen(Qt::black, 2);
  pen.setCapStyle(Qt::FlatCap);
  frame_->setPen(pen);
  frame_->setBrush(Qt::NoBrush);
  HideFrame();
}

void TPreviewChart::ShowFrame(const QCPRange& x, const QCPRange& y) {
  // The top-left corner takes y.upper because higher values are drawn higher.
  frame_->topLeft->setCoords(x.lower, y.upper);
  frame_->bottomRight->setCoords(x.upper, y.lower);
  band_->topLeft->setCoords(x.lower, 0);
  band_->bottomRight->setCoords(x.upper, 1);
  frame_->setVisible(true);
  band_->setVisible(true);
  replot(rpQueuedReplot);
}

void TPreviewChart::HideFrame() {
  frame_->setVisible(false);
  band_->setVisible(false);
  replot(rpQueuedReplot);
}

}  // namespace tarvo::ui
