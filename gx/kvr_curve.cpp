/*
 * Puts KVR points into QCustomPlot graphs and axes. Points are loaded with non-finite ones
 * dropped, axes get a date-time or a plain ticker, and ranges are taken over the finite points
 * only.
 */
#include "gx/kvr_curve.h"

#include <qcustomplot.h>

#include <cmath>

#include "core/axis_format.h"
#include "core/kvr.h"

namespace tarvo {

namespace {

// Date-time tick labels in the system's own date-time patterns.
class TDateTimeTicker final : public QCPAxisTicker {
 public:
  explicit TDateTimeTicker(TAxisFormat format) : format_(std::move(format)) {}

 protected:
  // Only the tick value is used; the locale, format char and precision that QCustomPlot passes are
  // ignored.
  QString getTickLabel(double tick, const QLocale&, QChar, int) override {
    return QString::fromStdString(DisplayText(format_, tick));
  }

 private:
  TAxisFormat format_;
};

bool Finite(const TKVRPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

void SetCurveData(QCPGraph& graph, const TKVRPoint* points, size_t count) {
  QVector<QCPGraphData> data;
  data.reserve(static_cast<qsizetype>(count));
  bool sorted = true;
  for (size_t i = 0; i < count; ++i) {
    const TKVRPoint& p = points[i];
    if (!Finite(p)) continue;
    // A single step down in X marks the whole set unsorted; for example, X values 1, 3, 2 give
    // sorted false.
    if (!data.isEmpty() && p.x < data.constLast().key) sorted = false;
    data.append(QCPGraphData(p.x, p.y));
  }
  graph.data()->set(data, sorted);
}

void SetCurveData(QCPGraph& graph, const TKVR& kvr) {
  SetCurveData(graph, kvr.Points(), static_cast<size_t>(kvr.Count()));
}

void SetAxisFormat(QCPAxis& axis, const TAxisFormat& format) {
  if (format.DateTime)
    axis.setTicker(QSharedPointer<QCPAxisTicker>(new TDateTimeTicker(format)));
  else
    axis.setTicker(QSharedPointer<QCPAxisTicker>(new QCPAxisTicker));
}

bool CurveRanges(const TKVRPoint* points, size_t count, double& xMin, double& xMax,
                 double& yMin, double& yMax) {
  bool any = false;
  for (size_t i = 0; i < count; ++i) {
    const TKVRPoint& p = points[i];
    if (!Finite(p)) continue;
    if (!any) {
      // The first finite point seeds all four bounds, so the output values are never read before
      // they are set.
      xMin = xMax = p.x;
      yMin = yMax = p.y;
      any = true;
      continue;
    }
    xMin = std::min(xMin, p.x);
    xMax = std::max(xMax, p.x);
    yMin = std::min(yMin, p.y);
    yMax = std::max(yMax, p.y);
  }
  if (!any) return false;
  // Example: points all at X 5 give the range 4 to 6.
  if (xMin == xMax) xMin -= 1, xMax += 1;
  if (yMin == yMax) yMin -= 1, yMax += 1;
  return true;
}

}  // namespace tarvo
