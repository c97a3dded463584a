#pragma once

#include <cstddef>

class QCPAxis;
class QCPGraph;

namespace tarvo {

class TKVR;
struct TAxisFormat;
struct TKVRPoint;

// Replaces graph's data with the points, skipping non-finite ones. When the X of the
// points kept never decreases the data are handed over as already sorted (no sort, and
// QCustomPlot's adaptive sampling and range searches work on them directly); otherwise
// QCustomPlot orders them by X for drawing.
void SetCurveData(QCPGraph& graph, const TKVRPoint* points, size_t count);
void SetCurveData(QCPGraph& graph, const TKVR& kvr);

// Labels axis by format: a date-time axis with the format's display pattern (values
// beyond the representable dates shown as numbers), a number axis with plain numbers.
void SetAxisFormat(QCPAxis& axis, const TAxisFormat& format);

// The range of keys (X) and of values (Y) of the finite points; false when there are
// none. A range of zero width is widened by 1 either side, so an axis can show it.
bool CurveRanges(const TKVRPoint* points, size_t count, double& xMin, double& xMax,
                 double& yMin, double& yMax);

}  // namespace tarvo
