// Painting the series of an axis chart.
#include "reports/charts/ChartPlot.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "reports/charts/ChartShapes.h"

namespace reports {

namespace {

// The automatic colours given to the points in turn.
const QColor kPointColours[] = {
    QColor(0xE0, 0x20, 0x20), QColor(0x20, 0xA0, 0x20), QColor(0xF0, 0xC0, 0x00),
    QColor(0x20, 0x50, 0xE0), QColor(0xF0, 0x80, 0x10), QColor(0x90, 0x30, 0xB0),
    QColor(0x10, 0xA0, 0xA0), QColor(0x90, 0x50, 0x20), QColor(0xF0, 0x60, 0xB0),
    QColor(0x80, 0x80, 0x10), QColor(0x60, 0x60, 0xF0), QColor(0x60, 0xC0, 0x60)};
const QColor kComparisonColour(0x90, 0xA8, 0xD0);

// The side of its point a mark goes to: beyond the value's end.
QPointF awayFrom(const PlotBox& box, double value) {
  if (box.horizontal) return {value < 0 ? -1.0 : 1.0, 0};
  return {0, value < 0 ? 1.0 : -1.0};
}

}  // namespace

QColor ChartSeries::colourAt(size_t i) const {
  return eachColour ? kPointColours[i % std::size(kPointColours)] : kComparisonColour;
}

QPointF PlotBox::at(double category, double value) const {
  const double c = (category - categories.min) / (categories.max - categories.min);
  const double v = (value - values.min) / (values.max - values.min);
  if (horizontal) return {front.left() + v * front.width(), front.bottom() - c * front.height()};
  return {front.left() + c * front.width(), front.bottom() - v * front.height()};
}

double PlotBox::base() const { return std::clamp(0.0, values.min, values.max); }

double shownValue(const std::vector<ChartSeries>& all, const ChartSeries& series, size_t i,
                  bool percent) {
  const double v = double(series.values[i]);
  if (!percent) return v;
  double sum = 0;
  for (const ChartSeries& s : all) sum += i < s.values.size() ? std::abs(double(s.values[i])) : 0;
  return sum > 0 ? v * 100 / sum : 0;
}

void paintBars(const PlotPainting& plot, BarArrangement arrangement) {
  const bool stacked =
      arrangement == BarArrangement::Stacked || arrangement == BarArrangement::Stacked100;
  const size_t n = plot.series.size();
  const double width = stacked ? 0.7 : 0.7 / double(n);
  // The bar nearer the viewer last: along the categories and side by side
  // from the side the depth points away from, stacked from the end whose
  // face the depth shows.
  const QPointF o = plot.projection.offset();
  const bool forward = plot.box.horizontal ? o.y() <= 0 : o.x() >= 0;
  const bool outward = plot.box.horizontal ? o.x() >= 0 : o.y() <= 0;
  struct Bar {
    const ChartSeries* series;
    double value, start, end, left;
  };
  std::vector<Bar> bars;
  for (size_t k = plot.from; k < plot.to; ++k) {
    const size_t i = forward ? k : plot.to - 1 - (k - plot.from);
    bars.clear();
    double up = 0, down = 0;  // stacked so far above and below the base
    for (size_t slot = 0; slot < n; ++slot) {
      const ChartSeries& series = plot.series[slot];
      if (i >= series.values.size()) continue;
      const double v =
          shownValue(plot.series, series, i, arrangement == BarArrangement::Stacked100);
      Bar bar{&series, v, plot.box.base(), v,
              double(i) - 0.35 + (stacked ? 0 : width * double(slot))};
      if (stacked) {
        double& level = v >= 0 ? up : down;
        bar.start = level;
        bar.end = level += v;
      }
      bars.push_back(bar);
    }
    if (stacked ? !outward : !forward) std::reverse(bars.begin(), bars.end());
    for (const Bar& bar : bars) {
      const QRectF face =
          QRectF(plot.box.at(bar.left, bar.start), plot.box.at(bar.left + width, bar.end))
              .normalized();
      paintBox(plot.painter, plot.projection, face, 0, 1, bar.series->colourAt(i));
      plot.faces->push_back(face);
      plot.anchors->push_back({bar.series, i, plot.box.at(bar.left + width / 2, bar.end),
                               awayFrom(plot.box, bar.value)});
    }
  }
}

void paintLineSeries(const PlotPainting& plot, ChartType type, bool stairs) {
  const PlotBox& box = plot.box;
  const ChartProjection& projection = plot.projection;
  const double n = double(plot.series.size());
  const QPointF o = projection.offset();
  const double depth = std::hypot(o.x(), o.y());
  const bool steps = type == ChartType::Area && stairs;
  // The first series furthest back, each in a slot of the depth.
  for (size_t k = 0; k < plot.series.size(); ++k) {
    const ChartSeries& series = plot.series[k];
    const double z0 = (n - 1 - double(k)) / n, z1 = z0 + 1 / n, middle = (z0 + z1) / 2;
    const size_t end = std::min(plot.to, series.values.size());
    QPolygonF line;
    for (size_t i = plot.from; i < end; ++i) {
      const double v = double(series.values[i]);
      if (steps)
        line << box.at(double(i) - 0.5, v) << box.at(double(i) + 0.5, v);
      else
        line << box.at(double(i), v);
      // A series behind another carries its marks at its own depth.
      plot.anchors->push_back(
          {&series, i, projection.at(box.at(double(i), v), z0), awayFrom(box, v)});
    }
    // A series with a colour per point paints each piece in its first point's colour.
    auto pieces = [&](auto paintPiece) {
      if (!series.eachColour) return paintPiece(line, series.colourAt(0));
      for (qsizetype p = 0; p + 1 < line.size(); ++p)
        paintPiece(QPolygonF{line[p], line[p + 1]},
                   series.colourAt(plot.from + size_t(p / (steps ? 2 : 1))));
    };
    // Cubes and arrows are solids about as deep as a cube is wide, within the slot.
    const double half = depth > 0 ? std::min((z1 - z0) / 2, 4.5 / depth) : 0;
    switch (type) {
      case ChartType::Line:
      case ChartType::FastLine:
        pieces([&](const QPolygonF& piece, const QColor& colour) {
          paintRibbon(plot.painter, projection, piece, z0, z1, colour, type == ChartType::Line);
        });
        break;
      case ChartType::Area: {
        const double baseY = box.at(0, box.base()).y();
        pieces([&](const QPolygonF& piece, const QColor& colour) {
          paintSlab(plot.painter, projection, piece, baseY, z0, z1, colour);
        });
        break;
      }
      case ChartType::Point:
        for (size_t i = plot.from; i < end; ++i) {
          const QPointF p = box.at(double(i), double(series.values[i]));
          const QRectF face(p.x() - 4.5, p.y() - 4.5, 9, 9);
          paintBox(plot.painter, projection, face, middle - half, middle + half,
                   series.colourAt(i));
          plot.faces->push_back(face.translated(o * (middle - half)));
        }
        break;
      case ChartType::Arrow:
        for (size_t i = plot.from; i < end; ++i)
          paintArrow(plot.painter, projection, box.at(double(i), box.base()),
                     box.at(double(i), double(series.values[i])), middle - half * 0.6,
                     middle + half * 0.6, series.colourAt(i));
        break;
      default:
        break;
    }
  }
}

}  // namespace reports
