// Where a chart's mark goes so that it covers no mark placed before it and
// no axis label, legend or title: marks of neighbouring points step aside
// instead of piling up.
#pragma once

#include <QPointF>
#include <QRectF>
#include <vector>

namespace reports {

// The place nearest to `wanted` inside `area` that meets none of `taken`:
// searched along `away` (up when null) first, then back past the wanted
// place, each also shifted sideways, then anywhere in the area, nearest
// first. When no place is free, the one that covers the least of them.
QRectF placeMark(const QRectF& wanted, QPointF away, const QRectF& area,
                 const std::vector<QRectF>& taken);

}  // namespace reports
