/*
 * Builds a well-log sheet widget from a plan: each track gets a QCustomPlot axis rect in layout
 * row 1 and a text title in row 0, with depth on a reversed left axis and values on the top axis.
 * Each track's depth axis reports range changes to SyncDepth, which copies the range to every
 * other track, so dragging or zooming one track moves all of them. Mouse moves reach MoveCursorTo
 * through the event filter. MoveCursorTo moves a dashed line on a buffered layer above the graphs
 * and fills the readings label. PNG, PDF and print output all pass through Export, which can
 * switch adaptive sampling off while it runs.
 */
#include "gx/sheet_window.h"

#include <qcustomplot.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

#include "core/host_services.h"
#include "engine/kvr_editing.h"
#include "gx/kvr_curve.h"

namespace tarvo {

namespace {

// Fallback curve colours, cycled by curve index within a track; for example, the seventh curve of
// a track takes the first colour again.
const QColor kPalette[] = {QColor(0, 0, 200),   QColor(200, 0, 0),   QColor(0, 140, 0),
                           QColor(160, 0, 160), QColor(0, 140, 160), QColor(180, 110, 0)};

QString Q(const std::string& s) { return QString::fromStdString(s); }


}  // namespace

TSheetWindow::TSheetWindow(const TSheetPlan& plan, IHostServices* host, QWidget* parent)
    : QWidget(parent), host_(host), from_(plan.From), to_(plan.To) {
  setObjectName("GXSheetWindow");
  // A plan titled "Планшет", or one with no title, gets the bare caption, so the word does not
  // appear twice.
  setWindowTitle(plan.Title == "Планшет" || plan.Title.empty() ? QString("Планшет")
                                                               : "Планшет: " + Q(plan.Title));
  plot_ = new QCustomPlot;
  plot_->setObjectName("GXSheetPlot");
  // Removes the default axis rect, so the layout holds only the track rects and titles added
  // below.
  plot_->plotLayout()->clear();
  plot_->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
  plot_->setNoAntialiasingOnDrag(true);
  // A separate buffered layer above "main" lets MoveCursorTo redraw only the cursor lines, without
  // redrawing the graphs.
  plot_->addLayer("cursor", plot_->layer("main"), QCustomPlot::limAbove);
  plot_->layer("cursor")->setMode(QCPLayer::lmBuffered);
  plot_->setMouseTracking(true);
  // Mouse moves come back through eventFilter; mouse tracking makes them arrive even when no
  // button is pressed.
  plot_->installEventFilter(this);
  // The shared margin group gives all track rects equal top and bottom margins, so a depth sits at
  // the same height in every track even when their top axes differ.
  auto* margins = new QCPMarginGroup(plot_);
  for (size_t i = 0; i < plan.Tracks.size(); ++i) {
    AddTrack(plan.Tracks[i], static_cast<int>(i));
    // AddTrack appends to tracks_, so back() is the track just added.
    tracks_.back().rect->setMarginGroup(QCP::msTop | QCP::msBottom, margins);
  }

  readings_ = new QLabel;
  readings_->setObjectName("GXReadings");
  // The label first lists the KVRs the plan could not find; the first cursor move replaces this
  // text.
  if (!plan.Missing.empty()) {
    QString missing;
    for (const std::string& name : plan.Missing) missing += (missing.isEmpty() ? "" : ", ") + Q(name);
    readings_->setText("Не найдены KVR: " + missing);
  }

  auto* toolBar = new QToolBar;
  // Each action is stored in actions_ under its object name, which Action(), ExportDialog and
  // Print use to find it.
  const auto add = [&](const char* name, const char* caption, const char* icon, auto handler) {
    auto* action = toolBar->addAction(QIcon::fromTheme(icon), caption);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, handler);
    actions_.insert(name, action);
    return action;
  };
  add("FitAllAction", "Показать всё", "zoom-fit-best", [this] { FitAll(); plot_->replot(); });
  add("ExportPngAction", "Сохранить как PNG...", "image-x-generic", [this] { ExportDialog(false); });
  add("ExportPdfAction", "Сохранить как PDF...", "application-pdf", [this] { ExportDialog(true); });
  add("PrintAction", "Печать...", "document-print", [this] { Print(); });
  // Triggering this action does nothing by itself; ExportDialog and Print read its check state.
  QAction* exact = add("ExactAction", "Все точки при выводе", "zoom-original", [] {});
  exact->setCheckable(true);
  exact->setToolTip("Сохранять и печатать каждую точку (медленнее, без пропусков в плотных данных)");

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(toolBar);
  layout->addWidget(plot_, 1);
  layout->addWidget(readings_);
  FitAll();  // drawn when the window is first shown or resized
}

TSheetWindow::~TSheetWindow() = default;

// Builds one track and appends it to tracks_; the constructor calls it in column order, so column
// equals the track's index.
void TSheetWindow::AddTrack(const TSheetTrack& plan, int column) {
  Track t;
  t.logarithmic = plan.Logarithmic;
  t.min = plan.Min;
  t.max = plan.Max;
  // The false argument creates the rect without default axes, so it has only the two axes added
  // next.
  t.rect = new QCPAxisRect(plot_, false);
  t.rect->addAxes(QCPAxis::atLeft | QCPAxis::atTop);
  t.depth = t.rect->axis(QCPAxis::atLeft);
  t.value = t.rect->axis(QCPAxis::atTop);
  t.depth->setRangeReversed(true);  // depth grows downwards
  t.depth->grid()->setVisible(true);
  t.value->grid()->setVisible(true);
  // Only the first column shows depth numbers; the other tracks follow its range through
  // SyncDepth.
  if (column > 0) t.depth->setTickLabels(false);
  if (t.logarithmic) {
    t.value->setScaleType(QCPAxis::stLogarithmic);
    t.value->setTicker(QSharedPointer<QCPAxisTickerLog>(new QCPAxisTickerLog));
  }
  // Drag and zoom act only vertically, which means only on the depth axis; the value axis keeps
  // the range FitAll or the template gave it.
  t.rect->setRangeDrag(Qt::Vertical);
  t.rect->setRangeZoom(Qt::Vertical);
  t.rect->setRangeDragAxes(t.value, t.depth);
  t.rect->setRangeZoomAxes(t.value, t.depth);
  plot_->plotLayout()->addElement(1, column, t.rect);

  QStringList header;
  if (!plan.Title.empty()) header << Q(plan.Title);
  for (size_t i = 0; i < plan.Curves.size(); ++i) {
    const TKVR& kvr = *plan.Curves[i];
    Curve c;
    c.name = kvr.Name;
    // The curve keeps its own copy of the points, which MoveCursorTo and FitAll read later.
    kvr.GetValues(c.points);
    // Whether the depths never decrease; MoveCursorTo passes this flag to NearestPointIndex.
    c.sortedX = XNeverDecreases(c.points.data(), static_cast<int>(c.points.size()));
    c.yFormat = AxisFormatOf(kvr.YDim, kvr.YComment);
    // Keys run along the depth axis and values along the value axis, so the curve is drawn
    // vertically.
    QCPGraph* graph = plot_->addGraph(t.depth, t.value);
    SetCurveData(*graph, c.points.data(), c.points.size());
    // An empty plan colour takes the palette colour; a colour string QColor cannot parse falls
    // back to the first palette entry on the next line.
    const QColor color = plan.Colors[i].empty() ? kPalette[i % std::size(kPalette)] : QColor(Q(plan.Colors[i]));
    graph->setPen(QPen(color.isValid() ? color : kPalette[0], 1));
    const QString unit = kvr.YDim.empty() ? QString() : " (" + Q(kvr.YDim) + ")";
    // In a single-curve track whose title equals the curve name, only the unit is added, without
    // its leading space: title "GR", curve "GR" and unit "API" give the header "GR\n(API)".
    if (plan.Title != kvr.Name || plan.Curves.size() > 1) header << Q(kvr.Name) + unit;
    else if (!unit.isEmpty()) header << unit.trimmed();
    // The depth label and format come from the first curve of the first track only.
    if (column == 0 && i == 0) {
      t.depth->setLabel(Q(kvr.XName) + (kvr.XDim.empty() ? QString() : " (" + Q(kvr.XDim) + ")"));
      depthFormat_ = AxisFormatOf(kvr.XDim, kvr.XComment);
      SetAxisFormat(*t.depth, depthFormat_);
    }
    t.curves.push_back(std::move(c));
  }
  t.header = header.join("\n");
  auto* title = new QCPTextElement(plot_, t.header);
  plot_->plotLayout()->addElement(0, column, title);

  // The cursor item is created on the cursor layer; the current layer is set back to "main"
  // afterwards.
  plot_->setCurrentLayer("cursor");
  t.cursor = new QCPItemStraightLine(plot_);
  t.cursor->setClipAxisRect(t.rect);
  for (QCPItemPosition* p : {t.cursor->point1, t.cursor->point2}) {
    p->setAxisRect(t.rect);
    p->setAxes(t.value, t.depth);
    // X is a ratio of the axis rect (0 to 1, the full width) and Y is a depth coordinate, so the
    // line spans the track horizontally at that depth.
    p->setTypeX(QCPItemPosition::ptAxisRectRatio);
    p->setTypeY(QCPItemPosition::ptPlotCoords);
  }
  t.cursor->point1->setCoords(0, 0);
  t.cursor->point2->setCoords(1, 0);
  t.cursor->setPen(QPen(QColor(200, 0, 0), 1, Qt::DashLine));
  t.cursor->setVisible(false);
  plot_->setCurrentLayer("main");

  // Capturing the axis lets SyncDepth leave out the track that changed.
  connect(t.depth, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this,
          [this, axis = t.depth] { SyncDepth(axis); });
  tracks_.push_back(std::move(t));
}

QString TSheetWindow::TrackHeader(int i) const { return tracks_[static_cast<size_t>(i)].header; }
int TSheetWindow::CurveCount(int track) const {
  return static_cast<int>(tracks_[static_cast<size_t>(track)].curves.size());
}

void TSheetWindow::SyncDepth(QCPAxis* source) {
  // Setting the other axes' ranges emits rangeChanged, which calls back into this method; syncing_
  // stops that recursion after one level.
  if (syncing_) return;
  syncing_ = true;
  for (Track& t : tracks_)
    if (t.depth != source) t.depth->setRange(source->range());
  syncing_ = false;
}

void TSheetWindow::SetDepthRange(double from, double to) {
  // With no tracks there is nothing to set.
  if (tracks_.empty()) return;
  tracks_.front().depth->setRange(from, to);
  SyncDepth(tracks_.front().depth);
}

void TSheetWindow::FitAll() {
  bool anyDepth = false;
  // The depth range starts at 0..1 and each value range at 0..1, or at 1..10 on a log scale; these
  // defaults remain when no curve gives a range.
  double d0 = 0, d1 = 1;
  for (Track& t : tracks_) {
    bool anyValue = false;
    double v0 = t.logarithmic ? 1 : 0, v1 = t.logarithmic ? 10 : 1;
    for (const Curve& c : t.curves) {
      double x0, x1, y0, y1;
      // A curve for which CurveRanges gives no range adds to neither the depth range nor the value
      // range.
      if (!CurveRanges(c.points.data(), c.points.size(), x0, x1, y0, y1)) continue;
      d0 = anyDepth ? std::min(d0, x0) : x0;
      d1 = anyDepth ? std::max(d1, x1) : x1;
      anyDepth = true;
      if (t.logarithmic) {  // the positive values only
        for (const TKVRPoint& p : c.points) {
          // Zero, negative, NaN and infinite values cannot be shown on a log axis; a track with no
          // usable value keeps 1..10.
          if (!(p.y > 0) || !std::isfinite(p.y)) continue;
          v0 = anyValue ? std::min(v0, p.y) : p.y;
          v1 = anyValue ? std::max(v1, p.y) : p.y;
          anyValue = true;
        }
        continue;
      }
      v0 = anyValue ? std::min(v0, y0) : y0;
      v1 = anyValue ? std::max(v1, y1) : y1;
      anyValue = true;
    }
    // A single positive value would give an empty range, so it is widened by one decade on each
    // side: all points at 5 give 0.5..50.
    if (t.logarithmic && v0 == v1) v0 /= 10, v1 *= 10;
    // Template bounds replace the fitted bounds one at a time; a min alone keeps the fitted max.
    t.value->setRange(t.min.value_or(v0), t.max.value_or(v1));
  }
  // The plan's depth bounds likewise replace the fitted depth ends independently of each other.
  SetDepthRange(from_.value_or(d0), to_.value_or(d1));
}

// Builds the readings line: the depth first, then name=value for every curve of every track in
// track order, joined by three spaces; a curve with no nearest point shows a dash.
void TSheetWindow::MoveCursorTo(double depth) {
  QStringList parts;
  parts << "Глубина=" + Q(DisplayText(depthFormat_, depth));
  for (Track& t : tracks_) {
    t.cursor->point1->setCoords(0, depth);
    t.cursor->point2->setCoords(1, depth);
    t.cursor->setVisible(true);
    for (const Curve& c : t.curves) {
      const int i = NearestPointIndex(c.points.data(), static_cast<int>(c.points.size()), depth, c.sortedX);
      const QString value = i < 0 ? "—" : Q(DisplayText(c.yFormat, c.points[static_cast<size_t>(i)].y));
      parts << Q(c.name) + "=" + value;
    }
  }
  readings_->setText(parts.join("   "));
  // Replots only the buffered cursor layer.
  plot_->layer("cursor")->replot();
}

QString TSheetWindow::Readings() const { return readings_->text(); }

bool TSheetWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == plot_ && event->type() == QEvent::MouseMove) {
    const QPointF pos = static_cast<QMouseEvent*>(event)->position();
    // The depth comes from the left axis of the rect under the pointer; outside every rect the
    // cursor stays where it was.
    if (QCPAxisRect* rect = plot_->axisRectAt(pos))
      MoveCursorTo(rect->axis(QCPAxis::atLeft)->pixelToCoord(pos.y()));
  }
  // The event is passed on, so dragging and zooming still receive it.
  return QWidget::eventFilter(watched, event);
}

template <typename Save>
bool TSheetWindow::Export(bool exact, Save save) {
  if (exact) {  // seconds for 8 full tracks: the operator sees that it works
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (host_ != nullptr) host_->ShowProgress("Вывод всех точек...", 0);
    for (int i = 0; i < plot_->graphCount(); ++i) plot_->graph(i)->setAdaptiveSampling(false);
  }
  // The result of save is returned only after the exact-mode settings are undone; adaptive
  // sampling is then on for every graph.
  const bool ok = save();
  if (exact) {
    for (int i = 0; i < plot_->graphCount(); ++i) plot_->graph(i)->setAdaptiveSampling(true);
    if (host_ != nullptr) host_->ShowProgress("", -1);
    QApplication::restoreOverrideCursor();
  }
  return ok;
}

bool TSheetWindow::ExportPng(const QString& path, bool exact) {
  // The image uses the plot widget's current pixel size.
  return Export(exact, [&] { return plot_->savePng(path, plot_->width(), plot_->height()); });
}

bool TSheetWindow::ExportPdf(const QString& path, bool exact) {
  return Export(exact, [&] { return plot_->savePdf(path, plot_->width(), plot_->height()); });
}

void TSheetWindow::ExportDialog(bool pdf) {
  // Without a host there is no file dialog, so the toolbar export does nothing.
  if (host_ == nullptr) return;
  IHostServices::FileDialog dialog;
  dialog.caption = pdf ? "Сохранить планшет как PDF" : "Сохранить планшет как PNG";
  dialog.filter = pdf ? "PDF (*.pdf)|*.pdf" : "PNG (*.png)|*.png";
  dialog.defaultExt = pdf ? "pdf" : "png";
  std::string path;
  // A cancelled dialog writes nothing and shows no message.
  if (!host_->ChooseSaveFile(dialog, path)) return;
  const bool exact = actions_["ExactAction"]->isChecked();
  const bool ok = pdf ? ExportPdf(Q(path), exact) : ExportPng(Q(path), exact);
  if (!ok) host_->ShowMessage("Не удалось записать файл " + path, "Ошибка !", IHostServices::Icon::Error);
}

void TSheetWindow::Print() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageOrientation(QPageLayout::Landscape);
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  Export(actions_["ExactAction"]->isChecked(), [&] {
    QCPPainter painter(&printer);
    // The plot is scaled to the printable area of the landscape page, in printer pixels.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    plot_->toPainter(&painter, page.width(), page.height());
    // The print path reports no failure: this lambda always returns true.
    return true;
  });
}

}  // namespace tarvo
