// The chart drawing's fonts, sized in pixels so a chart keeps its
// proportions on paper.
#pragma once

#include <QFont>

namespace reports {

struct ChartFonts {
  QFont title;     // 16 points
  QFont caption;   // 12 points
  QFont category;  // the category axis's caption
  QFont label;     // axis labels
  QFont mark;
};
const ChartFonts& chartFonts();

}  // namespace reports
