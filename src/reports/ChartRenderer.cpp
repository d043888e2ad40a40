// Laying out and painting a chart: the frame (title, legend, walls, axes,
// captions), the series in the plot box, and the marks.
#include "reports/ChartRenderer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/CodePage.h"
#include "reports/ChartProjection.h"
#include "reports/ChartScale.h"
#include "reports/ChartShapes.h"

namespace reports {

namespace {

// The automatic colours given to the points in turn.
const QColor kPalette[] = {QColor(0xE0, 0x20, 0x20), QColor(0x20, 0xA0, 0x20),
                           QColor(0xF0, 0xC0, 0x00), QColor(0x20, 0x50, 0xE0),
                           QColor(0xF0, 0x80, 0x10), QColor(0x90, 0x30, 0xB0),
                           QColor(0x10, 0xA0, 0xA0), QColor(0x90, 0x50, 0x20),
                           QColor(0xF0, 0x60, 0xB0), QColor(0x80, 0x80, 0x10),
                           QColor(0x60, 0x60, 0xF0), QColor(0x60, 0xC0, 0x60)};
const QColor kComparisonColour(0x90, 0xA8, 0xD0);
const QColor kTitleColour(Qt::blue);

// A given family is asked for first, with the default font's family as the fallback. Sizes are in
// pixels, so they do not follow the device's resolution as point sizes would.
QFont pixelFont(int pixels, const char* family = nullptr) {
  QFont font;
  if (family) font.setFamilies({QString::fromUtf8(family), font.family()});
  font.setPixelSize(pixels);
  return font;
}
// These fonts are built on their first use and not at program start, because QFont() takes the
// application's default font, which needs the application object.
const QFont& titleFont() { static const QFont f = pixelFont(21); return f; }  // 16 points
const QFont& captionFont() { static const QFont f = pixelFont(16); return f; }  // 12 points
const QFont& categoryFont() { static const QFont f = pixelFont(16, "굴림체"); return f; }
const QFont& labelFont() { static const QFont f = pixelFont(12); return f; }
const QFont& markFont() { static const QFont f = pixelFont(11); return f; }

// Where a category and a value land on the plot's front plane.
struct PlotBox {
  // The front rectangle and both ranges must be set before at() is used, and each range needs a
  // max above its min, since at() divides by the spans.
  QRectF front;
  AxisRange categories, values;
  bool horizontal = false;  // categories up the right side, values along the bottom

  // Nothing is clamped, so a value outside the view lands outside the rectangle. With a front 400
  // wide and 200 high from the origin, categories -0.5 to 3.5 and values 0 to 100, at(1, 50) gives
  // c = 0.375 and v = 0.5, so the point (150, 100).
  QPointF at(double category, double value) const {
    const double c = (category - categories.min) / (categories.max - categories.min);
    const double v = (value - values.min) / (values.max - values.min);
    if (horizontal) return {front.left() + v * front.width(), front.bottom() - c * front.height()};
    return {front.left() + c * front.width(), front.bottom() - v * front.height()};
  }
  // The value bars and areas rise from: 0, held inside the view.
  double base() const { return std::clamp(0.0, values.min, values.max); }
};

void paintWalls(QPainter& painter, const PlotBox& box, const ChartProjection& projection) {
  const QRectF& f = box.front;
  const QPointF o = projection.offset();
  painter.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 0));
  painter.setBrush(QColor(0xFA, 0xFA, 0xFA));
  // The back wall is the front rectangle moved by the full depth offset. In a flat chart it is the
  // only wall.
  painter.drawRect(f.translated(o));
  if (projection.flat()) return;
  painter.setBrush(QColor(0xE6, 0xE6, 0xE6));
  // A depth running to the right shows the left wall, one running to the left the right wall. In
  // the same way a depth running up the screen shows the floor, one running down the ceiling.
  painter.drawPolygon(o.x() >= 0 ? projection.band(f.bottomLeft(), f.topLeft(), 0, 1)
                                 : projection.band(f.bottomRight(), f.topRight(), 0, 1));
  painter.setBrush(QColor(0xD6, 0xD6, 0xD6));
  painter.drawPolygon(o.y() <= 0 ? projection.band(f.bottomLeft(), f.bottomRight(), 0, 1)
                                 : projection.band(f.topLeft(), f.topRight(), 0, 1));
}

std::vector<double> axisTicks(AxisRange range, double length, double spacing) {
  std::vector<double> out;
  // The pixel length sets how many steps are asked for: 350 pixels at a spacing of 40 give 8. A
  // very short axis still asks for one, which keeps the count from being zero.
  const double step = tickStep(range.max - range.min, std::max(1, int(length / spacing)));
  // Ticks are multiples of the step, starting at the first one inside the range: with a step of 20
  // and a minimum of 15 that is 20. The tiny addition to the maximum keeps the last tick when
  // repeated adding has left a rounding error.
  for (double t = std::ceil(range.min / step) * step; t <= range.max + step * 1e-9; t += step)
    out.push_back(t);
  return out;
}

// The grid across the walls for each value tick.
void paintGrid(QPainter& painter, const PlotBox& box, const ChartProjection& projection,
               const std::vector<double>& values) {
  painter.setPen(QPen(QColor(0xC8, 0xC8, 0xC8), 0));
  const QRectF& f = box.front;
  for (double v : values) {
    const QPointF p = box.at(box.categories.min, v);
    if (box.horizontal) {
      // Each grid line starts at the front edge of the floor or ceiling, runs back to the full
      // depth and then crosses the back wall. The side is picked by the same sign test as in
      // paintWalls, so the line lies on the wall that was drawn.
      const double y = projection.offset().y() <= 0 ? f.bottom() : f.top();
      const QPointF a(p.x(), y), back = projection.at(a, 1);
      painter.drawLine(a, back);
      painter.drawLine(back, projection.at(QPointF(p.x(), y == f.top() ? f.bottom() : f.top()), 1));
    } else {
      // For upright charts the line starts on the side wall. The exact comparison with f.left()
      // below works because x was copied from one of the two edges.
      const double x = projection.offset().x() >= 0 ? f.left() : f.right();
      const QPointF a(x, p.y()), back = projection.at(a, 1);
      painter.drawLine(a, back);
      painter.drawLine(back, projection.at(QPointF(x == f.left() ? f.right() : f.left(), p.y()), 1));
    }
  }
}

// The rectangle is given in the turned system, whose origin is `at`. At -90 degrees its x axis
// points up the screen, so a rectangle with negative x hangs below `at`. Save and restore keep the
// turn from reaching later drawing.
void paintRotated(QPainter& painter, QPointF at, double degrees, const QRectF& rect, int flags,
                  const QString& text) {
  painter.save();
  painter.translate(at);
  painter.rotate(degrees);
  painter.drawText(rect, flags, text);
  painter.restore();
}

}  // namespace

// The values run parallel to the chart's labels, but a comparison may hold fewer of them, so the
// axes chart checks the index before it reads one.
struct ChartRenderer::Series {
  QString title;
  std::vector<int64_t> values;
  bool eachColour = false;  // a colour of its own for every point
  bool labelled = false;    // marks show the label with the value
  QColor colourAt(size_t i) const {
    // The twelve palette colours repeat, so point 12 gets the colour of point 0 again.
    return eachColour ? kPalette[i % std::size(kPalette)] : kComparisonColour;
  }
};

// Where a mark goes: at `point`, on the side `away` points to.
struct ChartRenderer::Anchor {
  // Points into series_, which paint() leaves unchanged, so it holds for the whole drawing. Its
  // address also gives the order of the marks in paintMarks.
  const Series* series;
  size_t index;
  QPointF point;
  QPointF away;
};

// Titles, labels and values are copied and converted from CP949 once, so later changes to the
// model's points do not reach them. The comparison goes in first and the points' own series last,
// even without points; paintPieChart relies on this when it takes series_.back().
ChartRenderer::ChartRenderer(const ChartModel& model, ChartTexts texts)
    : model_(model), texts_(std::move(texts)) {
  if (model.compared)
    series_.push_back({cp949::toQString(model.comparisonTitle), model.comparison, false, false});
  Series own{cp949::toQString(model.seriesTitle), {}, true, true};
  for (const ChartPoint& p : model.points) {
    own.values.push_back(p.value);
    labels_.push_back(cp949::toQString(p.label));
  }
  series_.push_back(std::move(own));
}

// Defined here because destroying series_ needs the complete Series type, which the header only
// declares.
ChartRenderer::~ChartRenderer() = default;

// The title, then the legend, then the plot each take their part of the room, so their order
// matters: paintTitle returns the new top and paintLegend the new right edge. The result tells the
// caller where things were drawn.
ChartDrawing ChartRenderer::paint(QPainter& painter, const QRectF& area) const {
  painter.save();
  // Smooth edges are given up above 100 points; the text stays smooth in either case.
  painter.setRenderHint(QPainter::Antialiasing, model_.points.size() <= 100);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.fillRect(area, Qt::white);
  ChartDrawing out;
  QRectF room = area.adjusted(10, 6, -10, -6);
  const double top = room.top();
  room.setTop(paintTitle(painter, room));
  // paintTitle returns the text's bottom plus a gap of 8, which is taken off again here. A title
  // from 6 to 30 returns 38, and its height comes out as 38 - 8 - 6 = 24.
  if (!texts_.title.isEmpty()) out.title = QRectF(room.left(), top, room.width(), room.top() - 8 - top);
  room.setRight(paintLegend(painter, room));
  // In a room of 40 pixels or less either way only the title and legend are drawn, and the plot's
  // part of the result stays at its defaults.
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
  painter.setFont(titleFont());
  painter.setPen(kTitleColour);
  // A title wider than the chart wraps rather than being cut.
  const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
  // boundingRect measures with the painter's current font, so the font has to be set before this.
  const QRectF used = painter.boundingRect(room, flags, texts_.title);
  painter.drawText(room, flags, texts_.title);
  return used.bottom() + 8;
}

// Returns the right edge left for the plot, 8 pixels before the box, or the old edge when there is
// nothing to list.
double ChartRenderer::paintLegend(QPainter& painter, const QRectF& room) const {
  // One series lists its points; two list the series.
  std::vector<std::pair<QString, QColor>> entries;
  if (series_.size() == 1) {
    for (size_t i = 0; i < labels_.size(); ++i) entries.emplace_back(labels_[i], series_[0].colourAt(i));
  } else {
    // With two series the points' own one is shown by its first point's colour, since its points
    // differ in colour.
    for (const Series& s : series_) entries.emplace_back(s.title, s.colourAt(0));
  }
  if (entries.empty()) return room.right();
  painter.setFont(labelFont());
  const QFontMetricsF metrics(labelFont());
  const double line = metrics.height() + 3;
  double textWidth = 0;
  // Entries that do not fit the height are dropped from the end: 200 pixels with lines of 18 leave
  // room for 190 / 18, so 10 entries. The lower bound of 0 keeps a negative number from being
  // turned into a huge size_t.
  const size_t fits = size_t(std::max(0.0, (room.height() - 10) / line));
  entries.resize(std::min(entries.size(), fits));
  for (const auto& [text, colour] : entries) textWidth = std::max(textWidth, metrics.horizontalAdvance(text));
  // The texts may take at most a quarter of the room; longer ones are shortened when drawn.
  textWidth = std::min(textWidth, room.width() * 0.25);
  // Of the 30 pixels added, 24 lie before the text and hold the colour sample, and 6 lie after it.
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
    painter.drawText(QRectF(box.left() + 24, y, textWidth, line), Qt::AlignVCenter | Qt::AlignLeft,
                     metrics.elidedText(text, Qt::ElideRight, textWidth));
    y += line;
  }
  return box.left() - 8;
}

// The line break is what paintMarks and paintPieChart split at to measure a mark. Horizontal bars
// use a space instead, which keeps the mark one line high beside its bar.
QString ChartRenderer::markText(const Series& series, size_t i) const {
  const QString value = markValueText(series.values[i]);
  if (!series.labelled) return value;
  const QString label = i < labels_.size() ? labels_[i] : QString();
  return label + (model_.type == ChartType::HorizontalBar ? QStringLiteral(" ") : QStringLiteral("\n")) +
         value;
}

// Sizes depend on each other, so the order is fixed: the value span first, then the height or
// width left by the labels, then the ticks, and for upright charts the left edge last, from the
// width of the tick labels. The series are painted over the walls and grid, and the marks over
// everything.
void ChartRenderer::paintAxesChart(QPainter& painter, const QRectF& room, ChartDrawing* out) const {
  const ChartPage& page = model_.page();
  const ChartType type = model_.type;
  const bool horizontal = type == ChartType::HorizontalBar;
  const bool bars = type == ChartType::Bar || horizontal;
  // The arrangement counts for the two bar types only; lines, areas, points and arrows ignore it.
  const bool stacked = bars && (model_.arrangement == BarArrangement::Stacked ||
                                model_.arrangement == BarArrangement::Stacked100);
  const bool percent = bars && model_.arrangement == BarArrangement::Stacked100;
  const size_t count = labels_.size();

  // What the values need, stacked or not, as shares of 100 or not.
  auto shown = [&](const Series& s, size_t i) -> double {
    const double v = double(s.values[i]);
    if (!percent) return v;
    double sum = 0;
    // Shares are taken of the sum of absolute values, so a negative value keeps its sign: -30 and
    // 70 become -30 and 70 percent. When all are zero the share is 0, which avoids a division by
    // zero.
    for (const Series& t : series_) sum += i < t.values.size() ? std::abs(double(t.values[i])) : 0;
    return sum > 0 ? v * 100 / sum : 0;
  };
  // Both start at 0, so the span handed on includes 0 even when all values lie on one side of it.
  double low = 0, high = 0;
  for (size_t i = 0; i < count; ++i) {
    double up = 0, down = 0;
    for (const Series& s : series_) {
      if (i >= s.values.size()) continue;
      const double v = shown(s, i);
      // Positive and negative values stack apart: 30 and 20 need 0 to 50, while 30 and -10 need
      // -10 to 30. Without stacking, up and down stay 0 and the two lines after the loop change
      // nothing.
      if (stacked) (v >= 0 ? up : down) += v;
      else low = std::min(low, v), high = std::max(high, v);
    }
    low = std::min(low, down);
    high = std::max(high, up);
  }

  // Room for captions, labels and the depth, then the front plane.
  const QFontMetricsF labels(labelFont()), categories(categoryFont()), captions(captionFont()),
      marks(markFont());
  const ChartProjection projection(page, std::min(room.width(), room.height()) * 0.15);
  const QPointF reserve = projection.reserve();
  double widest = 0;
  for (const QString& l : labels_) widest = std::max(widest, labels.horizontalAdvance(l));
  const double captionHeight = captions.height();
  QRectF front;
  bool upright = false;  // category labels turned to read upwards
  if (horizontal) {
    // The right side holds the category labels, at most 30 percent of the width, and beyond them
    // the turned caption.
    const double right = std::min(widest, room.width() * 0.3) + categories.height() + 12;
    front = QRectF(room.left() + 12, room.top() + std::max(0.0, -reserve.y()),
                   room.width() - 12 - right - std::abs(reserve.x()),
                   room.height() - labels.height() - captionHeight - 12 - std::abs(reserve.y()));
  } else {
    // An estimate of the pixels per category, as the left margin is not known yet; 100 stands in
    // for it. A room 500 wide without depth, 8 categories and zoom 1 give 400 / 8 = 50, so labels
    // wider than 46 are turned. Without points the count is taken as 1 to keep the division valid.
    const double across = (room.width() - 100 - std::abs(reserve.x())) / std::max<size_t>(count, 1) *
                          page.zoom;
    upright = widest > across - 4;
    const double bottom = (upright ? std::min(widest, room.height() * 0.25) : labels.height()) +
                          categories.height() + 14;
    // Left and width stay 0 for now: the ticks need only the height, and the edges are set once
    // the tick labels have been measured.
    front = QRectF(0, room.top() + std::max(0.0, -reserve.y()), 0,
                   room.height() - bottom - std::abs(reserve.y()));
  }
  // Head room in the value range so the marks of the largest values fit.
  const double length = horizontal ? front.width() : front.height();
  const double markExtent =
      horizontal ? marks.horizontalAdvance(QStringLiteral("0,000,000,000 ")) + widest * 0.5
                 : marks.height() * 2 + 12;
  // The span grows so that the old maximum ends markExtent pixels short of the edge. With a length
  // of 300 and an extent of 50, 0 to 100 becomes 0 to 120, and 100 then lies at 250. It is skipped
  // when marks would take half the length or more, or when all values are 0.
  if (length > 2 * markExtent && high > low) high += (high - low) * markExtent / (length - markExtent);
  PlotBox box;
  box.horizontal = horizontal;
  box.values = viewRange(valueRange(low, high, std::max(1, int(length / 50))), page, horizontal);
  // Category i sits at i with half a unit on either side, so four points span -0.5 to 3.5. The
  // last argument is true for the axis that runs across the screen, here and for the values.
  box.categories = viewRange({-0.5, std::max<double>(count, 1) - 0.5}, page, !horizontal);
  const std::vector<double> valueTicks = axisTicks(box.values, length, horizontal ? 90 : 40);
  if (!horizontal) {
    double left = 0;
    for (double t : valueTicks) left = std::max(left, labels.horizontalAdvance(axisValueText(t)));
    left += captionHeight + 12;
    // The depth takes room on the left only when it runs left, and on the right only when it runs
    // right.
    front.setLeft(room.left() + left + std::max(0.0, -reserve.x()));
    front.setRight(room.right() - 8 - std::max(0.0, reserve.x()));
  }
  // Too small a front plane leaves just the title and legend. The test comes before the result is
  // filled and before at() is used.
  if (front.width() < 10 || front.height() < 10) return;
  box.front = front;
  out->front = front;
  out->depth = projection.offset();

  // The walls, the grid and the axes' labels and captions.
  paintWalls(painter, box, projection);
  paintGrid(painter, box, projection, valueTicks);
  painter.setFont(labelFont());
  painter.setPen(Qt::black);
  for (double t : valueTicks) {
    const QPointF p = box.at(box.categories.min, t);
    const QString text = axisValueText(t);
    if (horizontal)
      painter.drawText(QRectF(p.x() - 60, front.bottom() + 4, 120, labels.height()),
                       Qt::AlignHCenter | Qt::AlignTop, text);
    else
      painter.drawText(QRectF(front.left() - 204, p.y() - 10, 200, 20),
                       Qt::AlignRight | Qt::AlignVCenter, text);
  }
  // The points inside the view, with last one past the end: a view from 1.3 to 4.6 gives first 2
  // and last 5, so points 2, 3 and 4. Both are held at 0 or above before the conversion to size_t.
  const size_t first = size_t(std::max(0.0, std::ceil(box.categories.min)));
  const size_t last = size_t(std::clamp(std::floor(box.categories.max) + 1, 0.0, double(count)));
  // Where the last drawn category label ends (its top, going up the right side).
  double taken = horizontal ? 1e9 : -1e9;
  for (size_t i = first; i < last; ++i) {
    const QPointF p = box.at(double(i), box.base());
    if (horizontal) {
      if (p.y() > taken - 2) continue;  // labels go upwards
      // The labels start beyond the depth, so the solids' sides do not run into them.
      const double x = front.right() + std::abs(reserve.x()) + 6;
      const QString text = labels.elidedText(labels_[i], Qt::ElideRight, room.right() - x - categories.height());
      const QRectF rect(x, p.y() - labels.height() / 2, labels.horizontalAdvance(text), labels.height());
      painter.drawText(rect.adjusted(0, 0, 2, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
      out->categoryLabels.push_back({text, rect});
      taken = p.y() - labels.height();
    } else if (upright) {
      if (p.x() - labels.height() / 2 < taken) continue;
      const double most = std::min(widest, room.height() * 0.25);
      const QString text = labels.elidedText(labels_[i], Qt::ElideLeft, most);
      // The rectangle ends at the turned origin and the text is aligned right, so each label's end
      // touches the axis. Shortening on the left therefore cuts the part farthest from the axis.
      paintRotated(painter, {p.x(), front.bottom() + 4}, -90,
                   QRectF(-most, -labels.height() / 2, most, labels.height()),
                   Qt::AlignRight | Qt::AlignVCenter, text);
      // Width and height change places, since the reported rectangle is in the unturned system.
      out->categoryLabels.push_back({text, QRectF(p.x() - labels.height() / 2, front.bottom() + 4,
                                                  labels.height(), labels.horizontalAdvance(text))});
      taken = p.x() + labels.height() / 2;
    } else {
      const double w = labels.horizontalAdvance(labels_[i]);
      if (p.x() - w / 2 < taken) continue;
      const QRectF rect(p.x() - w / 2, front.bottom() + 4, w, labels.height());
      painter.drawText(rect.adjusted(-1, 0, 1, 0), Qt::AlignCenter, labels_[i]);
      out->categoryLabels.push_back({labels_[i], rect});
      taken = p.x() + w / 2 + 4;
    }
  }
  painter.setFont(captionFont());
  if (horizontal) {
    painter.drawText(QRectF(front.left(), room.bottom() - captionHeight, front.width(), captionHeight),
                     Qt::AlignCenter, texts_.valueCaption);
    painter.setFont(categoryFont());
    paintRotated(painter, {room.right() - categories.height() / 2, front.center().y()}, 90,
                 QRectF(-front.height() / 2, -categories.height() / 2, front.height(), categories.height()),
                 Qt::AlignCenter, texts_.categoryCaption);
  } else {
    paintRotated(painter, {room.left() + captionHeight / 2, front.center().y()}, -90,
                 QRectF(-front.height() / 2, -captionHeight / 2, front.height(), captionHeight),
                 Qt::AlignCenter, texts_.valueCaption);
    painter.setFont(categoryFont());
    painter.drawText(QRectF(front.left(), room.bottom() - categories.height(), front.width(),
                            categories.height()),
                     Qt::AlignCenter, texts_.categoryCaption);
  }

  // The series inside the box.
  const QRectF inside = front.united(front.translated(reserve)).adjusted(-1, -1, 1, 1);
  painter.save();
  // Zoom and scroll can place values outside the box, and at() does not hold them back, so the
  // clip cuts them at the plot's edge.
  painter.setClipRect(inside);
  std::vector<Anchor> anchors;
  const QPointF o = projection.offset();
  const double depthLength = std::hypot(o.x(), o.y());
  // The direction from the value's tip to its mark: outwards from the base, with 0 treated like a
  // positive value.
  auto away = [&](double v) {
    if (horizontal) return QPointF(v < 0 ? -1 : 1, 0);
    return QPointF(0, v < 0 ? 1 : -1);
  };
  // Along the categories, the nearer end last.
  const bool forward = horizontal ? o.y() <= 0 : o.x() >= 0;
  // One point more on each side is drawn, so that lines run in from outside the view and bars cut
  // by its edge still show their visible part.
  const size_t from = first > 0 ? first - 1 : 0, to = std::min(count, last + 1);
  if (bars) {
    const double n = double(series_.size());
    // The bars of a category fill 0.7 of its unit. Two series side by side get 0.35 each: around
    // point 3 the first runs from 2.65 to 3 and the second from 3 to 3.35.
    const double width = stacked ? 0.7 : 0.7 / n;
    for (size_t k = 0; k < to - from; ++k) {
      const size_t i = forward ? from + k : to - 1 - k;
      double up = 0, down = 0;
      for (size_t j = 0; j < series_.size(); ++j) {
        // Side by side, the nearer bar last; stacked, upwards from the base.
        const size_t slot = stacked || forward ? j : series_.size() - 1 - j;
        const Series& series = series_[slot];
        if (i >= series.values.size()) continue;
        const double v = shown(series, i);
        double start = box.base(), end = v;
        if (stacked) {
          // A reference to the running level of the value's sign, so the addition below moves it
          // on for the next series: 30 and then 20 give bars from 0 to 30 and from 30 to 50.
          double& level = v >= 0 ? up : down;
          start = level;
          end = level += v;
        }
        const double c0 = double(i) - 0.35 + (stacked ? 0 : width * double(slot));
        // Normalized because the screen's y grows downwards and negative values run the other way,
        // either of which would give a negative height or width.
        const QRectF face = QRectF(box.at(c0, start), box.at(c0 + width, end)).normalized();
        paintBox(painter, projection, face, 0, 1, series.colourAt(i));
        out->faces.push_back(face);
        const QPointF tip = box.at(c0 + width / 2, end);
        anchors.push_back({&series, i, tip, away(v)});
      }
    }
  } else {
    const double n = double(series_.size());
    for (size_t k = 0; k < series_.size(); ++k) {
      const Series& series = series_[k];
      // The depth is shared out with the first series at the back: of two, the comparison takes
      // 0.5 to 1 and the points' own 0 to 0.5. Painting in series order therefore goes from back
      // to front.
      const double z0 = (n - 1 - double(k)) / n, z1 = z0 + 1 / n, middle = (z0 + z1) / 2;
      const size_t end = std::min(to, series.values.size());
      QPolygonF line;
      for (size_t i = from; i < end; ++i) {
        const QPointF p = box.at(double(i), double(series.values[i]));
        if (type == ChartType::Area && model_.stairs) {
          // Stairs give each value two points at the same height, half a unit to each side, which
          // makes a flat step.
          line << box.at(double(i) - 0.5, double(series.values[i]))
               << box.at(double(i) + 0.5, double(series.values[i]));
        } else {
          line << p;
        }
        // A series behind another carries its marks at its own depth.
        anchors.push_back({&series, i, projection.at(p, z0), away(double(series.values[i]))});
      }
      // Horizontal bars do not come this way, so the base has one y for all categories and 0
      // serves as well as another.
      const double baseY = box.at(0, box.base()).y();
      const int perPoint = type == ChartType::Area && model_.stairs ? 2 : 1;
      // A series with a colour per point paints each piece in its start point's colour.
      auto pieces = [&](auto paintPiece) {
        if (!series.eachColour) return paintPiece(line, series.colourAt(0));
        for (qsizetype p = 0; p + 1 < line.size(); ++p)
          paintPiece(QPolygonF{line[p], line[p + 1]}, series.colourAt(from + size_t(p / perPoint)));
      };
      // Small solids half as deep as their own size, within the series' slot.
      const double half = depthLength > 0 ? std::min((z1 - z0) / 2, 4.5 / depthLength) : 0;
      switch (type) {
        case ChartType::Line:
        case ChartType::FastLine:
          pieces([&](const QPolygonF& piece, const QColor& colour) {
            paintRibbon(painter, projection, piece, z0, z1, colour, type == ChartType::Line);
          });
          break;
        case ChartType::Area:
          pieces([&](const QPolygonF& piece, const QColor& colour) {
            paintSlab(painter, projection, piece, baseY, z0, z1, colour);
          });
          break;
        case ChartType::Point:
          for (size_t i = from; i < end; ++i) {
            const QPointF p = box.at(double(i), double(series.values[i]));
            const QRectF face(p.x() - 4.5, p.y() - 4.5, 9, 9);
            paintBox(painter, projection, face, middle - half, middle + half, series.colourAt(i));
            // The reported face is moved to the depth of the marker's front, to match what was
            // painted.
            out->faces.push_back(face.translated(o * (middle - half)));
          }
          break;
        case ChartType::Arrow:
          for (size_t i = from; i < end; ++i)
            paintArrow(painter, projection, box.at(double(i), box.base()),
                       box.at(double(i), double(series.values[i])), middle - half * 0.6,
                       middle + half * 0.6, series.colourAt(i));
          break;
        default:
          break;
      }
    }
  }
  painter.restore();
  // Marks of points outside the view are dropped. The clip has been lifted before this, so a
  // remaining mark may reach over the plot's edge.
  anchors.erase(std::remove_if(anchors.begin(), anchors.end(),
                               [&](const Anchor& a) { return !inside.contains(a.point); }),
                anchors.end());
  paintMarks(painter, room.adjusted(-8, 0, 8, 4), std::move(anchors), out);
}

void ChartRenderer::paintPieChart(QPainter& painter, const QRectF& room, ChartDrawing* out) const {
  const Series& own = series_.back();
  const QFontMetricsF marks(markFont());
  double widest = 0;
  for (size_t i = 0; i < own.values.size(); ++i)
    for (const QString& line : markText(own, i).split(QLatin1Char('\n')))
      widest = std::max(widest, marks.horizontalAdvance(line));
  // Space for the marks around the pie: their widest line plus the leader line at the sides, two
  // lines of text above and below. The cap at a quarter of the width leaves at least half the room
  // for the pie.
  const double side = std::min(widest + 24, room.width() / 4), high = marks.height() * 2 + 16;
  const QRectF pieRoom = room.adjusted(side, high, -side, -high);
  const PieDisc disc = pieDisc(model_.page(), pieRoom, model_.circled);
  out->front = QRectF(disc.centre - QPointF(disc.rx, disc.ry), QSizeF(2 * disc.rx, 2 * disc.ry));
  out->depth = {0, disc.rim};

  // Slices from 12 o'clock clockwise, in the order of the points.
  auto slices = [](const Series& s) {
    // Negative values count as 0, as a slice cannot be negative. If nothing is positive the list
    // stays empty and no slice or mark is drawn.
    double total = 0;
    for (int64_t v : s.values) total += double(std::max<int64_t>(v, 0));
    std::vector<PieSlice> out;
    double at = 90;
    for (size_t i = 0; i < s.values.size() && total > 0; ++i) {
      // Angles grow counter-clockwise, so a negative sweep runs clockwise: 25 of 100 gives -90,
      // from 90 at 12 o'clock to 0 at 3 o'clock. Zero values still get a slice, which keeps the
      // slice index equal to the point index.
      const double sweep = -360.0 * double(std::max<int64_t>(s.values[i], 0)) / total;
      out.push_back({at, sweep, s.colourAt(i)});
      at += sweep;
    }
    return out;
  };
  const std::vector<PieSlice> outer = slices(own);
  painter.save();
  painter.setClipRect(room);
  paintPie(painter, disc, outer);
  std::vector<PieSlice> inner;
  // Painted after the points' own slices, because the comparison lies on top of them.
  if (series_.size() > 1) {
    inner = slices(series_.front());
    paintPie(painter, disc, inner, 0.5);
  }
  painter.restore();

  std::vector<Anchor> anchors;
  const double rimSpace = disc.rimMost;
  for (size_t i = 0; i < outer.size(); ++i) {
    if (outer[i].sweep == 0) continue;
    const double middle = outer[i].start + outer[i].sweep / 2;
    QPointF edge = disc.edge(middle);
    // In the lower half the rim shows below the disc, so the leader line starts beneath it.
    if (edge.y() > disc.centre.y()) edge.ry() += rimSpace;
    const double a = middle * M_PI / 180;
    // The sine is negated because the screen's y grows downwards: a middle angle of 45 points up
    // and to the right.
    anchors.push_back({&own, i, edge, QPointF(std::cos(a), -std::sin(a))});
  }
  for (size_t i = 0; i < inner.size(); ++i) {
    if (inner[i].sweep == 0) continue;
    // The empty direction makes paintMarks centre the mark on the point, without a leader line.
    anchors.push_back({&series_.front(), i, disc.edge(inner[i].start + inner[i].sweep / 2, 0.3), {}});
  }
  anchors.erase(std::remove_if(anchors.begin(), anchors.end(),
                               [&](const Anchor& a) { return !room.contains(a.point); }),
                anchors.end());
  paintMarks(painter, room, std::move(anchors), out);
}

// The sort compares addresses, which works because the anchors point into the one list series_, in
// its order. Later marks are drawn over earlier ones, so the points' own marks stay on top of the
// comparison's.
void ChartRenderer::paintMarks(QPainter& painter, const QRectF& area, std::vector<Anchor> anchors,
                               ChartDrawing* out) const {
  // Series by series, the comparison first; points in order within each.
  std::stable_sort(anchors.begin(), anchors.end(),
                   [](const Anchor& a, const Anchor& b) { return a.series < b.series; });
  painter.setFont(markFont());
  const QFontMetricsF metrics(markFont());
  for (const Anchor& anchor : anchors) {
    const QString text = markText(*anchor.series, anchor.index);
    const QStringList lines = text.split(QLatin1Char('\n'));
    double width = 0;
    for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
    QRectF rect(0, 0, width + 6, metrics.height() * double(lines.size()) + 4);
    const QPointF away = anchor.away;
    if (away.isNull()) {
      rect.moveCenter(anchor.point);
    } else {
      const QPointF at = anchor.point + away * (model_.type == ChartType::Pie ? 14 : 5);
      if (model_.type == ChartType::Pie) {
        painter.setPen(QPen(Qt::black, 0));
        painter.drawLine(anchor.point, at);
      }
      // The larger part of the direction decides which side of the mark touches the end point:
      // (0.9, -0.4) puts the mark to the right of it, (0.4, -0.9) above it.
      if (std::abs(away.x()) >= std::abs(away.y()))
        rect.moveCenter({away.x() > 0 ? at.x() + rect.width() / 2 : at.x() - rect.width() / 2, at.y()});
      else
        rect.moveCenter({at.x(), away.y() < 0 ? at.y() - rect.height() / 2 : at.y() + rect.height() / 2});
    }
    // Marks stay readable inside the drawing.
    rect.moveLeft(std::clamp(rect.left(), area.left(), std::max(area.left(), area.right() - rect.width())));
    // The inner maximum keeps the upper bound from falling below the lower one, which std::clamp
    // does not allow. A mark higher than the area then starts at its top.
    rect.moveTop(std::clamp(rect.top(), area.top(), std::max(area.top(), area.bottom() - rect.height())));
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 0));
    painter.setBrush(QColor(0xFF, 0xFF, 0xE1));
    painter.drawRect(rect);
    painter.setPen(Qt::black);
    painter.drawText(rect, Qt::AlignCenter, text);
    out->marks.push_back({text, rect});
  }
}

}  // namespace reports
