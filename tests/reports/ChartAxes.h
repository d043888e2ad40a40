// Where a chart window put its category axis (the axis that is not a value
// axis); no alignment when the chart has none (a pie).
#pragma once

#include <QChart>
#include <QValueAxis>

inline Qt::Alignment categoryAlignment(const QChart* chart) {
  for (QAbstractAxis* axis : chart->axes())
    if (!qobject_cast<QValueAxis*>(axis)) return axis->alignment();
  return {};
}
