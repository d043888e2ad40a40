// The numbers of a chart's axes: the span the values need, the part of it
// the page's zoom and scroll show, the tick step, and the texts of axis
// labels and marks.
#pragma once

#include <QString>
#include <cstdint>

#include "reports/charts/ChartModel.h"

namespace reports {

// `whole` zoomed about its middle by the page's zoom, then scrolled by the
// page's accumulated percent (shiftH for a horizontal axis, else shiftV).
AxisRange viewRange(AxisRange whole, const ChartPage& page, bool horizontal);

// A step of 1, 2 or 5 times a power of ten giving about `count` steps in `span`.
double tickStep(double span, int count);

// The value axis from `low`..`high` (0 included) rounded out to whole
// steps of about `count` ticks.
AxisRange valueRange(double low, double high, int count);

// Axis labels use the format "#,###,###,###", which leaves 0 blank.
QString axisValueText(double value);
// Marks show every value, 0 too, with thousands separators.
QString markValueText(int64_t value);

}  // namespace reports
