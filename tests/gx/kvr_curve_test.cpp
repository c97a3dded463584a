/*
 * Tests how KVR points become a QCustomPlot graph: non-finite points are dropped, X is ordered,
 * degenerate ranges are padded, and a datetime axis format shapes tick labels. Each test gets a
 * fresh plot and graph from the fixture.
 */
#include <gtest/gtest.h>
#include <qcustomplot.h>

#include <limits>

#include "core/axis_format.h"
#include "core/kvr.h"
#include "gx/kvr_curve.h"
#include "gx_app.h"

namespace tarvo {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

class KVRCurve : public ::testing::Test {
 protected:
  // Members initialise in declaration order, so the application exists before plot_ is
  // constructed.
  QApplication& app_ = testing::GxApp();  // before any widget
  QCustomPlot plot_;
  QCPGraph* graph_ = plot_.addGraph();
};

TEST_F(KVRCurve, SkipsNonFinitePointsAndKeepsSortedData) {
  TKVR kvr("k", 0, "", "");
  kvr.SetValues({{0, 1}, {1, kNaN}, {2, 3}, {kInf, 4}, {4, -kInf}, {5, 6}});
  SetCurveData(*graph_, kvr);
  // Of the six points, only (0,1), (2,3) and (5,6) have finite X and Y, hence three.
  ASSERT_EQ(graph_->dataCount(), 3);
  EXPECT_EQ(graph_->data()->at(0)->key, 0);
  EXPECT_EQ(graph_->data()->at(1)->key, 2);
  EXPECT_EQ(graph_->data()->at(2)->value, 6);
  plot_.resize(400, 300);
  plot_.rescaleAxes();
  plot_.replot();  // draws without tripping over the skipped points
}

TEST_F(KVRCurve, UnsortedXIsOrderedForDrawing) {
  const TKVRPoint points[] = {{3, 30}, {1, 10}, {2, 20}};
  SetCurveData(*graph_, points, 3);
  ASSERT_EQ(graph_->dataCount(), 3);
  EXPECT_EQ(graph_->data()->at(0)->key, 1);
  EXPECT_EQ(graph_->data()->at(2)->value, 30);
}

TEST_F(KVRCurve, RangesOfEmptyOnePointAndEqualCurves) {
  double x0, x1, y0, y1;
  EXPECT_FALSE(CurveRanges(nullptr, 0, x0, x1, y0, y1));
  const TKVRPoint one[] = {{5, 7}, {kNaN, 100}};
  // The one finite point (5,7) gives zero-width ranges, which come back widened by one on each
  // side: x 4..6, y 6..8. The NaN point plays no part.
  ASSERT_TRUE(CurveRanges(one, 2, x0, x1, y0, y1));
  EXPECT_EQ(x0, 4);
  EXPECT_EQ(x1, 6);
  EXPECT_EQ(y0, 6);
  EXPECT_EQ(y1, 8);
}

TEST_F(KVRCurve, DateTimeAxisUsesTheDisplayPatternAndSurvivesHugeValues) {
  SetAxisFormat(*plot_.xAxis, AxisFormatOf("datetime", "format=hh:nn"));
  const TKVRPoint points[] = {{1e300, 0}, {-1e300, 1}};
  SetCurveData(*graph_, points, 2);
  plot_.resize(400, 300);
  plot_.rescaleAxes();
  plot_.replot();
  // A quarter-day window after the ±1e300 data: every label must follow hh:nn and so be five
  // characters long.
  plot_.xAxis->setRange(40000.25, 40000.5);
  plot_.replot();
  const QVector<QString> labels = plot_.xAxis->tickVectorLabels();
  ASSERT_FALSE(labels.isEmpty());
  for (const QString& l : labels) EXPECT_EQ(l.size(), 5) << l.toStdString();
}

}  // namespace
}  // namespace tarvo
