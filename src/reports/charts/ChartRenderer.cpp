// Laying out and painting a chart: the frame (title, legend, walls, axes,
// captions), the series in the plot box, and the marks.
#include "reports/charts/ChartRenderer.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <cmath>

#include "platform/CodePage.h"
#include "reports/charts/ChartFonts.h"
#include "reports/charts/ChartMarkPlacement.h"
#include "reports/charts/ChartPlot.h"
#include "reports/charts/ChartProjection.h"
#include "reports/charts/ChartScale.h"
#include "reports/charts/ChartShapes.h"
#include "reports/charts/ChartTurnedView.h"

namespace reports {

namespace {

// The optional family goes in front of the default font's own family, so text falls back to the
// default font when that family is missing. Sizes are in pixels, so the layout arithmetic does not
// depend on the device's resolution.
QFont pixelFont(int pixels, const char* family = nullptr) {
  QFont font;
  if (family) font.setFamilies({QString::fromUtf8(family), font.family()});
  font.setPixelSize(pixels);
  return font;
}
const ChartFonts& fonts() { return chartFonts(); }

// The back wall is the front rectangle moved by the full offset. In a flat chart the offset is
// zero, so that rectangle is the plot's background and the two walls below would have no area.
void paintWalls(QPainter& painter, const PlotBox& box, const ChartProjection& projection) {
  const QRectF& f = box.front;
  const QPointF o = projection.offset();
  painter.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 0));
  painter.setBrush(QColor(0xFA, 0xFA, 0xFA));
  painter.drawRect(f.translated(o));
  if (projection.flat()) return;
  // The side wall and the floor the depth shows (a ceiling when seen from below).
  painter.setBrush(QColor(0xE6, 0xE6, 0xE6));
  // Depth running to the right reveals the inside of the left wall, and depth running to the left
  // that of the right wall. Depth running up the screen (negative y) reveals the floor by the same
  // logic. paintGrid repeats these sign tests, so change both together.
  painter.drawPolygon(o.x() >= 0 ? projection.band(f.bottomLeft(), f.topLeft(), 0, 1)
                                 : projection.band(f.bottomRight(), f.topRight(), 0, 1));
  painter.setBrush(QColor(0xD6, 0xD6, 0xD6));
  painter.drawPolygon(o.y() <= 0 ? projection.band(f.bottomLeft(), f.bottomRight(), 0, 1)
                                 : projection.band(f.topLeft(), f.topRight(), 0, 1));
}

// Gives the multiples of a step that lie inside the range; `spacing` is the pixel distance aimed
// at between two ticks. The step comes from tickStep, asked for at least one interval even on an
// axis shorter than `spacing`.
std::vector<double> axisTicks(AxisRange range, double length, double spacing) {
  std::vector<double> out;
  // Values are whole numbers: a step below 1 would label one value twice
  // (an empty chart's 0..1 read "1 1 1 1 1").
  const double step =
      std::max(1.0, tickStep(range.max - range.min, std::max(1, int(length / spacing))));
  // Starts at the first multiple at or above the minimum: a range from 30 with step 20 gives
  // ceil(1.5) * 20 = 40. The small tolerance keeps a last tick that repeated addition has pushed
  // just past the maximum.
  for (double t = std::ceil(range.min / step) * step; t <= range.max + step * 1e-9; t += step)
    out.push_back(t);
  return out;
}

// The grid across the side wall (floor) and the back wall for each value tick.
void paintGrid(QPainter& painter, const PlotBox& box, const ChartProjection& projection,
               const std::vector<double>& values) {
  painter.setPen(QPen(QColor(0xC8, 0xC8, 0xC8), 0));
  const QRectF& f = box.front;
  for (double v : values) {
    // One coordinate of this point is used, the one along the value axis; the other is replaced by
    // an edge of the front plane.
    const QPointF p = box.at(box.categories.min, v);
    QPointF a, across;
    if (box.horizontal) {
      // `a` lies on the front edge of the wall that paintWalls shows, and `across` is the opposite
      // edge. The line runs from `a` back along that wall, then over the back wall. The exact
      // comparison with f.top() works because a.y() was copied from one of the two edges.
      a = {p.x(), projection.offset().y() <= 0 ? f.bottom() : f.top()};
      across = {p.x(), a.y() == f.top() ? f.bottom() : f.top()};
    } else {
      a = {projection.offset().x() >= 0 ? f.left() : f.right(), p.y()};
      across = {a.x() == f.left() ? f.right() : f.left(), p.y()};
    }
    painter.drawLine(a, projection.at(a, 1));
    painter.drawLine(projection.at(a, 1), projection.at(across, 1));
  }
}

// `rect` is given in turned coordinates with `at` as the origin, and positive degrees turn
// clockwise on the screen. The save and restore keep the turn from leaking into later painting.
void paintRotated(QPainter& painter, QPointF at, double degrees, const QRectF& rect, int flags,
                  const QString& text) {
  painter.save();
  painter.translate(at);
  painter.rotate(degrees);
  painter.drawText(rect, flags, text);
  painter.restore();
}

}  // namespace

// The fonts are built once, on the first call, and shared from then on. The initialisers are
// positional, so their order has to follow the fields of ChartFonts.
const ChartFonts& chartFonts() {
  static const ChartFonts f{pixelFont(21), pixelFont(16), pixelFont(16, "굴림체"), pixelFont(12),
                            pixelFont(11)};
  return f;
}

// Turns the model into series and labels. The labels come from the model's own points, so a
// comparison series may have more or fewer values than there are labels; code that walks the
// categories has to check the length of `values`.
ChartRenderer::ChartRenderer(const ChartModel& model, ChartTexts texts)
    : model_(model), texts_(std::move(texts)) {
  // The comparison has to go in before the model's own series: paintPieChart takes back() as the
  // own series and front() as the comparison, and paintMarks sorts by position in this vector.
  if (model.compared)
    series_.push_back({cp949::toQString(model.comparisonTitle), model.comparison, false, false});
  ChartSeries own{cp949::toQString(model.seriesTitle), {}, true, true};
  for (const ChartPoint& p : model.points) {
    own.values.push_back(p.value);
    labels_.push_back(cp949::toQString(p.label));
  }
  series_.push_back(std::move(own));
}

ChartRenderer::~ChartRenderer() = default;

// Hands the room from step to step: the title returns the new top, the legend the new right edge,
// and the chart gets what is left. Rectangles noted in `out` on the way are what the marks later
// keep clear of, so title and legend have to come before the chart.
ChartDrawing ChartRenderer::paint(QPainter& painter, const QRectF& area) const {
  painter.save();
  // Smoothing costs more than it shows on a chart of many points.
  painter.setRenderHint(QPainter::Antialiasing, model_.points.size() <= 100);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.fillRect(area, Qt::white);
  ChartDrawing out;
  QRectF room = area.adjusted(10, 6, -10, -6);
  const double top = room.top();
  room.setTop(paintTitle(painter, room));
  // Takes back the gap of 8 that paintTitle added, leaving the text's height. With top at 6 and a
  // text 25 high, the room's top becomes 39 and the height is 39 - 8 - 6 = 25. The rectangle spans
  // the full width, not just the text.
  if (!texts_.title.isEmpty())
    out.title = QRectF(room.left(), top, room.width(), room.top() - 8 - top);
  room.setRight(paintLegend(painter, room, &out));
  // A room this small shows its title and legend but no chart.
  if (room.width() > 40 && room.height() > 40) {
    if (model_.type == ChartType::Pie)
      paintPieChart(painter, room, &out);
    else
      paintAxesChart(painter, room, &out);
  }
  painter.restore();
  return out;
}

double ChartRenderer::paintTitle(QPainter& painter, const QRectF& room) const {
  if (texts_.title.isEmpty()) return room.top() + 6;
  painter.setFont(fonts().title);
  painter.setPen(QColor(Qt::blue));
  // A title wider than the chart wraps rather than being cut.
  const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
  // The wrapped text is measured first because its height depends on the number of lines, and the
  // returned top must lie below the last one.
  const QRectF used = painter.boundingRect(room, flags, texts_.title);
  painter.drawText(room, flags, texts_.title);
  return used.bottom() + 8;
}

// Returns the right edge left for the chart: the unchanged one when there is nothing to list, else
// 8 pixels left of the legend's box.
double ChartRenderer::paintLegend(QPainter& painter, const QRectF& room, ChartDrawing* out) const {
  // One series lists its points; two list the series.
  std::vector<std::pair<QString, QColor>> entries;
  if (series_.size() == 1) {
    for (size_t i = 0; i < labels_.size(); ++i)
      entries.emplace_back(labels_[i], series_[0].colourAt(i));
  } else {
    for (const ChartSeries& s : series_) entries.emplace_back(s.title, s.colourAt(0));
  }
  if (entries.empty()) return room.right();
  painter.setFont(fonts().label);
  const QFontMetricsF metrics(fonts().label);
  const double line = metrics.height() + 3;
  double textWidth = 0;
  // Entries that do not fit the height are dropped from the end: a room 200 high with lines of 19
  // holds 190 / 19 = 10. The lower limit of 0 matters because converting a negative double to
  // size_t is undefined.
  const size_t fits = size_t(std::max(0.0, (room.height() - 10) / line));
  entries.resize(std::min(entries.size(), fits));
  for (const auto& [text, colour] : entries)
    textWidth = std::max(textWidth, metrics.horizontalAdvance(text));
  // Long names may take up to a quarter of the room and are elided beyond that. The 30 added below
  // holds the colour patch on the left, with the text starting at 24, and a margin of 6 on the
  // right.
  textWidth = std::min(textWidth, room.width() * 0.25);
  const QRectF box(room.right() - textWidth - 30, room.top() + 4, textWidth + 30,
                   double(entries.size()) * line + 8);
  painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 0));
  painter.setBrush(Qt::white);
  painter.drawRect(box);
  double y = box.top() + 4;
  for (const auto& [text, colour] : entries) {
    painter.setPen(QPen(colour.darker(150), 0));
    painter.setBrush(colour);
    painter.drawRect(QRectF(box.left() + 6, y + (line - 10) / 2, 12, 10));
    painter.setPen(Qt::black);
    const QString shown = metrics.elidedText(text, Qt::ElideRight, textWidth);
    // The recorded rectangle hugs the elided text, while painting gets two pixels more so that
    // rounding does not cut the last letter.
    const QRectF rect(box.left() + 24, y, metrics.horizontalAdvance(shown), line);
    painter.drawText(rect.adjusted(0, 0, 2, 0), Qt::AlignVCenter | Qt::AlignLeft, shown);
    out->legend.push_back({shown, rect});
    y += line;
  }
  return box.left() - 8;
}

// `i` must be a valid index into the series' values. The line break makes a label and its value a
// two-line mark, which paintMarks and paintPieChart split again to measure; horizontal bars keep
// both on one line.
QString ChartRenderer::markText(const ChartSeries& series, size_t i) const {
  const QString value = markValueText(series.values[i]);
  if (!series.labelled) return value;
  const QString label = i < labels_.size() ? labels_[i] : QString();
  return label +
         (model_.type == ChartType::HorizontalBar ? QStringLiteral(" ") : QStringLiteral("\n")) +
         value;
}

// layOut fixes the geometry, then the chart goes one of two ways: a turned 3D view is handed to
// paintTurnedChart, while flat and orthogonal charts are painted here. Both collect anchors first
// and paint the marks last, on top of the series.
void ChartRenderer::paintAxesChart(QPainter& painter, const QRectF& room, ChartDrawing* out) const {
  const PlotLayout layout = layOut(room);
  const PlotBox& box = layout.box;
  if (box.front.width() < 10 || box.front.height() < 10) return;
  const ChartPage& page = model_.page();
  if (page.threeD && !page.orthogonal) {
    // Turned, the whole box takes the room the upright box had with its
    // depth; the labels go around it as they did.
    std::vector<MarkAnchor> anchors;
    const QRectF plot = box.front.united(box.front.translated(layout.projection.reserve()));
    paintTurnedChart(painter,
                     {layout, series_, labels_, model_.type, model_.arrangement, model_.stairs,
                      page.depth, page.rotation},
                     plot, room, out, &anchors);
    paintCaptions(painter, room, box.front, box.horizontal);
    // The marks may use part of the margin that paint() left around the room, up to 2 pixels from
    // the drawing's left and bottom edges. On the right they can reach the legend's box.
    paintMarks(painter, room.adjusted(-8, 0, 8, 4), std::move(anchors), out);
    return;
  }
  out->front = box.front;
  out->depth = layout.projection.offset();
  // Has to run before the series, which cover the walls and the grid, and before paintMarks, which
  // reads the label rectangles it records.
  paintAxes(painter, room, layout, out);

  // The series inside the box, with the categories just outside the view
  // so lines leave it at its edge.
  const QRectF inside =
      box.front.united(box.front.translated(layout.projection.reserve())).adjusted(-1, -1, 1, 1);
  std::vector<MarkAnchor> anchors;
  painter.save();
  painter.setClipRect(inside);
  // The range is one category wider on both sides, within the labels: with 10 labels and [3, 7) in
  // view, [2, 8) is painted. The test on `first` keeps the unsigned subtraction from wrapping at
  // 0. What lies outside the view is cut off by the clip.
  const PlotPainting plot{painter,
                          box,
                          layout.projection,
                          series_,
                          layout.first > 0 ? layout.first - 1 : 0,
                          std::min(labels_.size(), layout.last + 1),
                          &out->faces,
                          &anchors};
  if (model_.type == ChartType::Bar || model_.type == ChartType::HorizontalBar)
    paintBars(plot, model_.arrangement);
  else
    paintLineSeries(plot, model_.type, model_.stairs);
  // Ends the clipping to the plot, so that marks can extend beyond it.
  painter.restore();
  // Points of the extra categories, or scrolled and zoomed out of view, lose their marks here;
  // otherwise those marks would be pushed back into the drawing beside nothing.
  anchors.erase(std::remove_if(anchors.begin(), anchors.end(),
                               [&](const MarkAnchor& a) { return !inside.contains(a.point); }),
                anchors.end());
  paintMarks(painter, room.adjusted(-8, 0, 8, 4), std::move(anchors), out);
}

// Works in a fixed order because the sizes depend on one another: the value span, the room for
// depth and labels, the plot's length along the value axis, the value range, and the ticks. For
// upright charts the left edge comes last, since it needs the width of the tick labels.
PlotLayout ChartRenderer::layOut(const QRectF& room) const {
  const ChartPage& page = model_.page();
  const bool horizontal = model_.type == ChartType::HorizontalBar;
  const bool bars = model_.type == ChartType::Bar || horizontal;
  const bool stacked = bars && (model_.arrangement == BarArrangement::Stacked ||
                                model_.arrangement == BarArrangement::Stacked100);
  const bool percent = bars && model_.arrangement == BarArrangement::Stacked100;
  const size_t count = labels_.size();
  // A turned chart keeps the room of the upright one.
  ChartPage upright = page;
  // With the rotation ignored, depth runs at 45 degrees, so turning the chart changes neither the
  // reserve nor the front plane.
  upright.orthogonal = true;
  PlotLayout layout;
  layout.box.horizontal = horizontal;

  // The span the values need, stacked or not.
  double low = 0, high = 0;
  // Starting from 0 keeps the base line in the span even when the values share one sign. Positive
  // and negative values stack apart: 5, -3 and 2 need -3 to 7 stacked, but -3 to 5 side by side.
  for (size_t i = 0; i < count; ++i) {
    double up = 0, down = 0;
    for (const ChartSeries& s : series_) {
      if (i >= s.values.size()) continue;
      const double v = shownValue(series_, s, i, percent);
      (v >= 0 ? up : down) += v;
      if (!stacked) low = std::min(low, v), high = std::max(high, v);
    }
    if (stacked) low = std::min(low, down), high = std::max(high, up);
  }

  // Room for captions, labels and the largest depth, then the front plane.
  const QFontMetricsF labels(fonts().label), categories(fonts().category),
      captions(fonts().caption), marks(fonts().mark);
  // The largest depth is 15 percent of the room's shorter side. For a side of 300 that is 45
  // pixels, or about 32 to the right and 32 up. The plot is sized with this reserve and not with
  // the current offset, so changing the depth does not resize it.
  layout.projection = ChartProjection(upright, std::min(room.width(), room.height()) * 0.15);
  const QPointF reserve = layout.projection.reserve();
  for (const QString& l : labels_)
    layout.widest = std::max(layout.widest, labels.horizontalAdvance(l));
  QRectF& front = layout.box.front;
  if (horizontal) {
    // Beside the plot go the category labels, up to 30 percent of the room, and the turned caption
    // beyond them. paintAxes elides labels that need more.
    const double right = std::min(layout.widest, room.width() * 0.3) + categories.height() + 12;
    front =
        QRectF(room.left() + 12, room.top() + std::max(0.0, -reserve.y()),
               room.width() - 12 - right - std::abs(reserve.x()),
               room.height() - labels.height() - captions.height() - 12 - std::abs(reserve.y()));
  } else {
    // An estimate of the width per category: the plot's true left edge is not known until the
    // ticks are, so 100 pixels stand in for what lies beside it. A flat room of 700 with 10
    // categories at zoom 1 gives 60 pixels, and labels wider than 56 are turned upright.
    const double across = (room.width() - 100 - std::abs(reserve.x())) /
                          double(std::max<size_t>(count, 1)) * page.zoom;
    layout.upright = layout.widest > across - 4;
    const double bottom =
        (layout.upright ? std::min(layout.widest, room.height() * 0.25) : labels.height()) +
        categories.height() + 14;
    // Top and height are final here, while left and width stay 0 until the tick labels have been
    // measured below.
    front = QRectF(0, room.top() + std::max(0.0, -reserve.y()), 0,
                   room.height() - bottom - std::abs(reserve.y()));
  }
  // Head room in the value range so the marks of the largest values fit.
  const double length = horizontal ? front.width() : front.height();
  // The space a mark needs beyond its bar or point along the value axis: a wide number plus half
  // the widest label for horizontal bars, two lines of text otherwise.
  const double markExtent =
      horizontal ? marks.horizontalAdvance(QStringLiteral("0,000,000,000 ")) + layout.widest * 0.5
                 : marks.height() * 2 + 12;
  // Stretches the span so that the old one fills length - markExtent pixels. With a length of 300,
  // an extent of 50 and a span of 100, it adds 100 * 50 / 250 = 20, and 100 of 120 units take 250
  // pixels. The condition keeps the divisor positive and the added part smaller than the span
  // itself.
  if (length > 2 * markExtent && high > low)
    high += (high - low) * markExtent / (length - markExtent);
  // The last argument of viewRange says whether this range runs across the screen: values do for
  // horizontal bars, categories for the other types.
  layout.box.values =
      viewRange(valueRange(low, high, std::max(1, int(length / 50))), page, horizontal);
  // Category i is centred on i with half a unit on either side, so three categories span -0.5 to
  // 2.5. An empty chart gets the span of one category, which keeps the range from being empty.
  layout.box.categories =
      viewRange({-0.5, double(std::max<size_t>(count, 1)) - 0.5}, page, !horizontal);
  layout.valueTicks = axisTicks(layout.box.values, length, horizontal ? 90 : 40);
  if (!horizontal) {
    double left = 0;
    for (double t : layout.valueTicks)
      left = std::max(left, labels.horizontalAdvance(axisValueText(t)));
    // Moving the left and right edges leaves the height alone, so the range and ticks computed
    // from it stay valid.
    front.setLeft(room.left() + left + captions.height() + 12 + std::max(0.0, -reserve.x()));
    front.setRight(room.right() - 8 - std::max(0.0, reserve.x()));
  }
  // Picks the categories whose centres are in view: a range of 1.5 to 4.5 gives first = 2 and last
  // = 5, that is 2, 3 and 4. Limiting the values before the conversion keeps negative ones out of
  // size_t.
  layout.first = size_t(std::max(0.0, std::ceil(layout.box.categories.min)));
  layout.last = size_t(std::clamp(std::floor(layout.box.categories.max) + 1, 0.0, double(count)));
  return layout;
}

// Paints from back to front, the walls, then the grid, then the text, and records the rectangle of
// each label it draws in `out`.
void ChartRenderer::paintAxes(QPainter& painter, const QRectF& room, const PlotLayout& layout,
                              ChartDrawing* out) const {
  const PlotBox& box = layout.box;
  const QRectF& front = box.front;
  const bool horizontal = box.horizontal;
  const QPointF reserve = layout.projection.reserve();
  const QFontMetricsF labels(fonts().label), categories(fonts().category),
      captions(fonts().caption);
  paintWalls(painter, box, layout.projection);
  paintGrid(painter, box, layout.projection, layout.valueTicks);
  painter.setFont(fonts().label);
  painter.setPen(Qt::black);
  for (double t : layout.valueTicks) {
    const QPointF p = box.at(box.categories.min, t);
    const QString text = axisValueText(t);
    if (text.isEmpty()) continue;
    const double width = labels.horizontalAdvance(text);
    const QRectF rect =
        horizontal ? QRectF(p.x() - width / 2, front.bottom() + 4, width, labels.height())
                   : QRectF(front.left() - 4 - width, p.y() - labels.height() / 2, width,
                            labels.height());
    painter.drawText(rect.adjusted(-1, 0, 1, 0), Qt::AlignCenter, text);
    out->valueLabels.push_back({text, rect});
  }
  // Category labels that would overlap the one before are left out.
  double taken = horizontal ? 1e9 : -1e9;  // where the last one drawn ends
  // `taken` starts far outside the drawing so that the first label passes. It is compared in the
  // direction of the walk: y shrinks as horizontal categories climb, while x grows for the others.
  for (size_t i = layout.first; i < layout.last; ++i) {
    const QPointF p = box.at(double(i), box.base());
    QString text = labels_[i];
    QRectF rect;
    if (horizontal) {  // up the right side, beyond the depth
      // Centres need a line height plus 2 between them: with a height of 16, a label at y 200 sets
      // `taken` to 184, and the next is drawn at 182 or above.
      if (p.y() > taken - 2) continue;
      // The full reserve is skipped rather than the current offset, so the labels stay put when
      // the depth changes.
      const double x = front.right() + std::abs(reserve.x()) + 6;
      text = labels.elidedText(text, Qt::ElideRight, room.right() - x - categories.height());
      rect =
          QRectF(x, p.y() - labels.height() / 2, labels.horizontalAdvance(text), labels.height());
      painter.drawText(rect.adjusted(0, 0, 2, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
      taken = p.y() - labels.height();
    } else if (layout.upright) {  // reading upwards, ending at the axis
      if (p.x() - labels.height() / 2 < taken) continue;
      // The same limit layOut used for the room below the axis; if the two differ, labels run into
      // the caption or waste space.
      const double most = std::min(layout.widest, room.height() * 0.25);
      text = labels.elidedText(text, Qt::ElideLeft, most);
      // Turned by -90 degrees, the rectangle's x axis points up the screen, so -most to 0 hangs
      // below the axis and right alignment puts the end of the text at the axis. Eliding on the
      // left keeps that end readable.
      paintRotated(painter, {p.x(), front.bottom() + 4}, -90,
                   QRectF(-most, -labels.height() / 2, most, labels.height()),
                   Qt::AlignRight | Qt::AlignVCenter, text);
      // The box as seen on the screen, with width and height swapped against the turned text,
      // because paintMarks compares it with unturned rectangles.
      rect = QRectF(p.x() - labels.height() / 2, front.bottom() + 4, labels.height(),
                    labels.horizontalAdvance(text));
      taken = p.x() + labels.height() / 2;
    } else {
      const double w = labels.horizontalAdvance(text);
      // A label 40 wide at x 100 sets `taken` to 124; another of that width at 140 would start at
      // 120 and is left out.
      if (p.x() - w / 2 < taken) continue;
      rect = QRectF(p.x() - w / 2, front.bottom() + 4, w, labels.height());
      painter.drawText(rect.adjusted(-1, 0, 1, 0), Qt::AlignCenter, text);
      taken = p.x() + w / 2 + 4;
    }
    out->categoryLabels.push_back({text, rect});
  }
  paintCaptions(painter, room, front, horizontal);
}

// Also serves the turned view, which does not go through paintAxes. The captions sit at the room's
// edges and are centred along the front plane; the turned ones use a rectangle centred on the
// origin, so that they rotate about their middle.
void ChartRenderer::paintCaptions(QPainter& painter, const QRectF& room, const QRectF& front,
                                  bool horizontal) const {
  const QFontMetricsF categories(fonts().category), captions(fonts().caption);
  painter.setFont(fonts().caption);
  painter.setPen(Qt::black);
  if (horizontal) {
    painter.drawText(
        QRectF(front.left(), room.bottom() - captions.height(), front.width(), captions.height()),
        Qt::AlignCenter, texts_.valueCaption);
    painter.setFont(fonts().category);
    paintRotated(
        painter, {room.right() - categories.height() / 2, front.center().y()}, 90,
        QRectF(-front.height() / 2, -categories.height() / 2, front.height(), categories.height()),
        Qt::AlignCenter, texts_.categoryCaption);
  } else {
    paintRotated(
        painter, {room.left() + captions.height() / 2, front.center().y()}, -90,
        QRectF(-front.height() / 2, -captions.height() / 2, front.height(), captions.height()),
        Qt::AlignCenter, texts_.valueCaption);
    painter.setFont(fonts().category);
    painter.drawText(QRectF(front.left(), room.bottom() - categories.height(), front.width(),
                            categories.height()),
                     Qt::AlignCenter, texts_.categoryCaption);
  }
}

// Fits the disc into the room that its marks leave, paints the slices with a comparison as a
// smaller pie on top, and then anchors the marks.
void ChartRenderer::paintPieChart(QPainter& painter, const QRectF& room, ChartDrawing* out) const {
  const ChartSeries& own = series_.back();
  const QFontMetricsF marks(fonts().mark);
  double widest = 0;
  for (size_t i = 0; i < own.values.size(); ++i)
    for (const QString& line : markText(own, i).split(QLatin1Char('\n')))
      widest = std::max(widest, marks.horizontalAdvance(line));
  // A quarter of the room at most goes to the marks on either side, so long labels cannot squeeze
  // the pie below half the room's width.
  const double side = std::min(widest + 24, room.width() / 4), high = marks.height() * 2 + 16;
  const QRectF pieRoom = room.adjusted(side, high, -side, -high);
  const PieDisc disc = pieDisc(model_.page(), pieRoom, model_.circled);
  out->front = QRectF(disc.centre - QPointF(disc.rx, disc.ry), QSizeF(2 * disc.rx, 2 * disc.ry));
  out->depth = {0, disc.rim};

  // Slices from 12 o'clock clockwise, in the order of the points.
  auto slices = [](const ChartSeries& s) {
    double total = 0;
    // Negative values count as 0 in the sum and in the sweep. A sum of 0 yields no slices, which
    // also avoids dividing by it.
    for (int64_t v : s.values) total += double(std::max<int64_t>(v, 0));
    std::vector<PieSlice> out;
    double at = 90;
    for (size_t i = 0; i < s.values.size() && total > 0; ++i) {
      // Angles grow counter-clockwise, so a negative sweep goes clockwise. Values 1 and 3 give -90
      // from 90, ending at 3 o'clock, then -270 back to the top. A zero value still gets its slice
      // with no sweep, so slice and point indices stay equal.
      const double sweep = -360.0 * double(std::max<int64_t>(s.values[i], 0)) / total;
      out.push_back({at, sweep, s.colourAt(i)});
      at += sweep;
    }
    return out;
  };
  const std::vector<PieSlice> outer = slices(own);
  painter.save();
  // Zooming and scrolling can carry the disc beyond the room, so it is clipped there.
  painter.setClipRect(room);
  paintPie(painter, disc, outer);
  std::vector<PieSlice> inner;
  if (series_.size() > 1) {
    inner = slices(series_.front());
    paintPie(painter, disc, inner, 0.5);
  }
  painter.restore();

  std::vector<MarkAnchor> anchors;
  const double rimSpace = disc.rimMost;
  for (size_t i = 0; i < outer.size(); ++i) {
    if (outer[i].sweep == 0) continue;
    const double middle = outer[i].start + outer[i].sweep / 2;
    // A mark of the front half goes below the deepest rim, so the depth
    // never moves it, and is tied to its slice's edge on the disc.
    const QPointF onDisc = disc.edge(middle);
    QPointF edge = onDisc;
    if (edge.y() > disc.centre.y()) edge.ry() += rimSpace;
    // The direction away from the centre, with the sine negated because y grows down the screen.
    const double a = qDegreesToRadians(middle);
    anchors.push_back({&own, i, edge, QPointF(std::cos(a), -std::sin(a)), onDisc});
  }
  for (size_t i = 0; i < inner.size(); ++i) {
    if (inner[i].sweep == 0) continue;
    // At 0.3 of the radius the mark lies inside the inner pie, which reaches 0.5. With no
    // direction it is centred on that point.
    anchors.push_back(
        {&series_.front(), i, disc.edge(inner[i].start + inner[i].sweep / 2, 0.3), {}});
  }
  anchors.erase(std::remove_if(anchors.begin(), anchors.end(),
                               [&](const MarkAnchor& a) { return !room.contains(a.point); }),
                anchors.end());
  paintMarks(painter, room, std::move(anchors), out);
}

// Marks are placed greedily: earlier ones keep their place and later ones have to step aside, so
// the sort order decides which of them move.
void ChartRenderer::paintMarks(QPainter& painter, const QRectF& area,
                               std::vector<MarkAnchor> anchors, ChartDrawing* out) const {
  // Series by series, the comparison first; points in order within each.
  std::stable_sort(anchors.begin(), anchors.end(),
                   [](const MarkAnchor& a, const MarkAnchor& b) { return a.series < b.series; });
  painter.setFont(fonts().mark);
  const QFontMetricsF metrics(fonts().mark);
  // What a mark must leave visible: the labels, the legend, the title and
  // the marks placed before it.
  std::vector<QRectF> taken;
  for (const auto* labels : {&out->categoryLabels, &out->valueLabels, &out->legend, &out->marks})
    for (const ChartMark& m : *labels) taken.push_back(m.rect);
  if (!out->title.isEmpty()) taken.push_back(out->title);
  const bool pie = model_.type == ChartType::Pie;
  for (const MarkAnchor& anchor : anchors) {
    const QString text = markText(*anchor.series, anchor.index);
    const QStringList lines = text.split(QLatin1Char('\n'));
    double width = 0;
    for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
    QRectF rect(0, 0, width + 6, metrics.height() * double(lines.size()) + 4);
    const QPointF away = anchor.away;
    if (away.isNull()) {
      rect.moveCenter(anchor.point);
    } else {
      const QPointF at = anchor.point + away * (pie ? 14 : 5);
      // The larger component of `away` picks the side, and the mark's near edge is set at `at`.
      // For a point at (100, 50) pointing up, with a mark 40 by 20, `at` is (100, 45) and the mark
      // is centred on (100, 35), its bottom edge at 45.
      if (std::abs(away.x()) >= std::abs(away.y()))
        rect.moveCenter(
            {away.x() > 0 ? at.x() + rect.width() / 2 : at.x() - rect.width() / 2, at.y()});
      else
        rect.moveCenter(
            {at.x(), away.y() < 0 ? at.y() - rect.height() / 2 : at.y() + rect.height() / 2});
    }
    // Marks stay readable inside the drawing, clear of each other and the
    // labels; one that had to step aside is tied to its point by a line.
    rect = placeMark(rect, away, area, taken);
    taken.push_back(rect.adjusted(-1, -1, 1, 1));
    const QPointF tie = anchor.tie.value_or(anchor.point);
    // Clamping gives the spot of the rectangle closest to the tie, or the tie itself when it lies
    // inside, which makes the length 0.
    const QPointF nearest(std::clamp(tie.x(), rect.left(), rect.right()),
                          std::clamp(tie.y(), rect.top(), rect.bottom()));
    // The limit of 8 lies above the normal gap of 5, so an axis chart's mark in its usual place
    // gets no line. Slices of the outer pie carry a tie and get one regardless. The line goes in
    // before the mark's box, which then covers its end.
    if (anchor.tie || QLineF(tie, nearest).length() > 8) {
      painter.setPen(QPen(pie ? QColor(Qt::black) : QColor(0x80, 0x80, 0x80), 0));
      painter.drawLine(tie, nearest);
    }
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 0));
    painter.setBrush(QColor(0xFF, 0xFF, 0xE1));
    painter.drawRect(rect);
    painter.setPen(Qt::black);
    painter.drawText(rect, Qt::AlignCenter, text);
    out->marks.push_back({text, rect});
  }
}

}  // namespace reports
