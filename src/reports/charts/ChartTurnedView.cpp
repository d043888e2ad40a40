// The turned 3D axis chart: the scene's solids, walls and labels.
#include "reports/charts/ChartTurnedView.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVector3D>
#include <algorithm>
#include <cmath>

#include "reports/charts/ChartCamera.h"
#include "reports/charts/ChartFonts.h"
#include "reports/charts/ChartRenderer.h"
#include "reports/charts/ChartScale.h"
#include "reports/charts/ChartShapes.h"

namespace reports {

namespace {

// One face of a solid: its corners in world units and its outward normal.
// An open face (a ribbon) is seen from either side.
struct SceneFace {
  std::vector<QVector3D> corners;
  QVector3D normal;
  QColor colour;
  bool open = false;
};

// A convex solid, or a ribbon's piece: drawn whole, farthest solid first.
struct SceneSolid {
  std::vector<SceneFace> faces;
  QVector3D centre;
};

QColor faceColour(const QColor& colour, QVector3D normal) {
  if (normal.y() > 0.5f) return litColour(colour);
  if (std::abs(normal.z()) > 0.9f) return colour;
  return shadedColour(colour);
}

QVector3D centreOf(const std::vector<QVector3D>& corners) {
  QVector3D sum;
  for (const QVector3D& c : corners) sum += c;
  return sum / float(std::max<size_t>(corners.size(), 1));
}

QVector3D worldAt(QPointF xy, float z) { return QVector3D(float(xy.x()), float(xy.y()), z); }

// A prism's face at its front depth (made first of its two ends) as drawn.
QRectF frontRect(const SceneSolid& solid, const ChartCamera& camera) {
  QPolygonF face;
  for (const QVector3D& c : solid.faces[solid.faces.size() - 2].corners)
    face << camera.project(c);
  return face.boundingRect();
}

// The prism over a convex polygon of the x-y plane from depth z0 to z1.
SceneSolid solidPrism(const QPolygonF& xy, float z0, float z1, const QColor& colour) {
  SceneSolid solid;
  QPointF middle;
  for (QPointF p : xy) middle += p;
  middle /= double(std::max<qsizetype>(xy.size(), 1));
  SceneFace front{{}, {0, 0, -1}, colour}, back{{}, {0, 0, 1}, colour};
  for (qsizetype i = 0; i < xy.size(); ++i) {
    front.corners.push_back(worldAt(xy[i], z0));
    back.corners.push_back(worldAt(xy[xy.size() - 1 - i], z1));
    const QPointF a = xy[i], b = xy[(i + 1) % xy.size()];
    QVector3D normal(float(b.y() - a.y()), float(a.x() - b.x()), 0);
    if (normal.isNull()) continue;
    if (QVector3D::dotProduct(normal, worldAt(middle - a, 0)) > 0) normal = -normal;
    normal.normalize();
    solid.faces.push_back(
        {{worldAt(a, z0), worldAt(b, z0), worldAt(b, z1), worldAt(a, z1)}, normal, faceColour(colour, normal)});
  }
  solid.faces.push_back(front);
  solid.faces.push_back(back);
  solid.centre = worldAt(middle, (z0 + z1) / 2);
  return solid;
}

SceneSolid solidBox(QPointF a, QPointF b, float z0, float z1, const QColor& colour) {
  const QRectF r = QRectF(a, b).normalized();
  return solidPrism(QPolygonF{r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()}, z0, z1,
               colour);
}

// A line's piece as a band from z0 to z1, lit when its upper side shows.
SceneSolid solidRibbon(QPointF a, QPointF b, float z0, float z1, const QColor& colour) {
  QVector3D up(float(a.y() - b.y()), float(b.x() - a.x()), 0);
  if (up.y() < 0) up = -up;
  SceneFace face{{worldAt(a, z0), worldAt(b, z0), worldAt(b, z1), worldAt(a, z1)}, up.normalized(), colour, true};
  return {{face}, centreOf(face.corners)};
}

// The scene's world: the plot box [0, size] with categories and values
// laid along its front.
struct SceneWorld {
  const PlotBox& box;
  QVector3D size;

  // A category and a value on the x-y plane, held inside the box.
  QPointF at(double category, double value) const {
    const double c = std::clamp(
        (category - box.categories.min) / (box.categories.max - box.categories.min), 0.0, 1.0);
    const double v =
        std::clamp((value - box.values.min) / (box.values.max - box.values.min), 0.0, 1.0);
    if (box.horizontal) return {v * double(size.x()), c * double(size.y())};
    return {c * double(size.x()), v * double(size.y())};
  }
};

QPointF markSide(bool horizontal, double value) {
  if (horizontal) return {value < 0 ? -1.0 : 1.0, 0};
  return {0, value < 0 ? 1.0 : -1.0};
}

void addBars(const TurnedChart& chart, const SceneWorld& world, std::vector<SceneSolid>* solids,
             std::vector<MarkAnchor>* anchors, std::vector<QRectF>* fronts,
             const ChartCamera& camera) {
  const bool stacked = chart.arrangement == BarArrangement::Stacked ||
                       chart.arrangement == BarArrangement::Stacked100;
  const bool percent = chart.arrangement == BarArrangement::Stacked100;
  const size_t n = chart.series.size();
  const double width = stacked ? 0.7 : 0.7 / double(n);
  const float depth = world.size.z(), z0 = depth * 0.1f, z1 = depth * 0.9f;
  const double base = world.box.base();
  const PlotLayout& layout = chart.layout;
  for (size_t i = layout.first; i < layout.last; ++i) {
    double up = 0, down = 0;
    for (size_t slot = 0; slot < n; ++slot) {
      const ChartSeries& series = chart.series[slot];
      if (i >= series.values.size()) continue;
      const double v = shownValue(chart.series, series, i, percent);
      double start = base, end = v;
      if (stacked) {
        double& level = v >= 0 ? up : down;
        start = level;
        end = level += v;
      }
      const double left = double(i) - 0.35 + (stacked ? 0 : width * double(slot));
      const QPointF a = world.at(left, start), b = world.at(left + width, end);
      solids->push_back(solidBox(a, b, z0, z1, series.colourAt(i)));
      const QPointF top = world.at(left + width / 2, end);
      anchors->push_back({&series, i, camera.project(worldAt(top, (z0 + z1) / 2)),
                          markSide(world.box.horizontal, v)});
      fronts->push_back(frontRect(solids->back(), camera));
    }
  }
}

void addLines(const TurnedChart& chart, const SceneWorld& world, std::vector<SceneSolid>* solids,
              std::vector<MarkAnchor>* anchors, std::vector<QRectF>* fronts,
              const ChartCamera& camera) {
  const size_t n = chart.series.size();
  const float depth = world.size.z();
  const bool steps = chart.type == ChartType::Area && chart.stairs;
  const double base = world.box.base();
  const double cube = 0.012 * double(world.size.x());
  const size_t from = chart.layout.first > 0 ? chart.layout.first - 1 : 0;
  // The first series furthest back, each in a slot of the depth.
  for (size_t k = 0; k < n; ++k) {
    const ChartSeries& series = chart.series[k];
    const float z0 = depth * float(n - 1 - k) / float(n), z1 = z0 + depth / float(n);
    const float middle = (z0 + z1) / 2;
    const size_t end = std::min(chart.layout.last + 1, series.values.size());
    QPolygonF line;
    std::vector<size_t> owner;  // the point each vertex of the line belongs to
    for (size_t i = from; i < end; ++i) {
      const double v = double(series.values[i]);
      if (steps) {
        line << world.at(double(i) - 0.5, v) << world.at(double(i) + 0.5, v);
        owner.insert(owner.end(), {i, i});
      } else {
        line << world.at(double(i), v);
        owner.push_back(i);
      }
      if (i >= chart.layout.first && i < chart.layout.last)
        anchors->push_back({&series, i, camera.project(worldAt(world.at(double(i), v), z0)),
                            markSide(world.box.horizontal, v)});
    }
    for (qsizetype p = 0; p + 1 < line.size(); ++p) {
      const QColor colour = series.colourAt(owner[size_t(p)]);
      const QPointF a = line[p], b = line[p + 1];
      if (chart.type == ChartType::Area) {
        const QPointF a0 = world.at(double(owner[size_t(p)]), base);
        const QPointF b0(b.x(), a0.y());
        solids->push_back(solidPrism(QPolygonF{QPointF(a.x(), a0.y()), a, b, b0}, z0, z1, colour));
      } else if (chart.type == ChartType::Line || chart.type == ChartType::FastLine) {
        solids->push_back(solidRibbon(a, b, z0, z1, colour));
      }
    }
    for (size_t i = chart.layout.first; i < std::min(chart.layout.last, series.values.size());
         ++i) {
      const double v = double(series.values[i]);
      const QPointF p = world.at(double(i), v);
      if (chart.type == ChartType::Point) {
        const float half = float(std::min(cube, double(z1 - z0) / 2));
        solids->push_back(solidBox(p - QPointF(cube, cube), p + QPointF(cube, cube), middle - half,
                              middle + half, series.colourAt(i)));
        fronts->push_back(frontRect(solids->back(), camera));
      } else if (chart.type == ChartType::Arrow) {
        const QPointF from0 = world.at(double(i), base);
        const QPointF along = p - from0;
        const double length = std::hypot(along.x(), along.y());
        if (length <= 0) continue;
        const QPointF unit = along / length, across(-unit.y(), unit.x());
        const double head = std::min(length, 3 * cube);
        const QPointF neck = p - unit * head;
        const float half = float(std::min(cube, double(z1 - z0) / 2)) * 0.6f;
        solids->push_back(solidPrism(QPolygonF{from0 + across * cube * 0.3, neck + across * cube * 0.3,
                                          neck - across * cube * 0.3, from0 - across * cube * 0.3},
                                middle - half, middle + half, series.colourAt(i)));
        solids->push_back(solidPrism(QPolygonF{neck + across * cube, p, neck - across * cube},
                                middle - half, middle + half, series.colourAt(i)));
      }
    }
  }
}

QPolygonF fillPolygon(QPainter& painter, const ChartCamera& camera,
                      const std::vector<QVector3D>& corners, const QColor& colour) {
  QPolygonF shown;
  for (const QVector3D& c : corners) shown << camera.project(c);
  painter.setPen(QPen(colour.darker(130), 0));
  painter.setBrush(colour);
  painter.drawPolygon(shown);
  return shown;
}

// The floor, one back wall and one side wall: of each pair, the one whose
// inner side turns towards the viewer; and the grid across them.
void paintSceneWalls(QPainter& painter, const ChartCamera& camera, const SceneWorld& world,
                const std::vector<double>& ticks) {
  const QVector3D s = world.size;
  const float x0 = 0, y0 = 0, z0 = 0, x1 = s.x(), y1 = s.y(), z1 = s.z();
  struct Wall {
    std::vector<QVector3D> corners;
    QVector3D inward;
    QColor colour;
  };
  const Wall walls[] = {
      {{{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}}, {0, 1, 0}, QColor(0xD6, 0xD6, 0xD6)},
      {{{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}}, {0, 0, -1}, QColor(0xFA, 0xFA, 0xFA)},
      {{{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}}, {0, 0, 1}, QColor(0xFA, 0xFA, 0xFA)},
      {{{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}}, {1, 0, 0}, QColor(0xE6, 0xE6, 0xE6)},
      {{{x1, y0, z0}, {x1, y0, z1}, {x1, y1, z1}, {x1, y1, z0}}, {-1, 0, 0}, QColor(0xE6, 0xE6, 0xE6)}};
  for (const Wall& wall : walls) {
    if (!camera.faces(centreOf(wall.corners), wall.inward)) continue;
    fillPolygon(painter, camera, wall.corners, wall.colour);
    painter.setPen(QPen(QColor(0xC8, 0xC8, 0xC8), 0));
    for (double t : ticks) {
      // The tick's plane: a height for upright charts, a place across for
      // horizontal ones; drawn where it meets the wall.
      const QPointF p = world.at(world.box.categories.min, t);
      const float level = float(world.box.horizontal ? p.x() : p.y());
      std::vector<QVector3D> line;
      for (size_t c = 0; c < wall.corners.size(); ++c) {
        const QVector3D a = wall.corners[c], b = wall.corners[(c + 1) % wall.corners.size()];
        const float ka = world.box.horizontal ? a.x() : a.y();
        const float kb = world.box.horizontal ? b.x() : b.y();
        if ((ka - level) * (kb - level) > 0 || ka == kb) continue;
        line.push_back(a + (b - a) * ((level - ka) / (kb - ka)));
      }
      if (line.size() >= 2) painter.drawLine(camera.project(line[0]), camera.project(line[1]));
    }
  }
}

// Of the box's four vertical edges, the one drawn furthest left or right.
QVector3D sideEdge(const ChartCamera& camera, const QVector3D& size, bool right) {
  QVector3D best;
  double bestX = right ? -1e18 : 1e18;
  for (int corner = 0; corner < 4; ++corner) {
    const QVector3D edge(corner & 1 ? size.x() : 0, size.y() / 2, corner & 2 ? size.z() : 0);
    const double x = camera.project(edge).x();
    if (right ? x > bestX : x < bestX) bestX = x, best = edge;
  }
  return best;
}

// Of the floor's two edges along x, the one drawn lower.
float nearFloorEdge(const ChartCamera& camera, const QVector3D& size) {
  const double front = camera.project({size.x() / 2, 0, 0}).y();
  const double back = camera.project({size.x() / 2, 0, size.z()}).y();
  return front >= back ? 0 : size.z();
}

bool overlapsAny(const QRectF& rect, const std::vector<ChartMark>& marks) {
  return std::any_of(marks.begin(), marks.end(),
                     [&](const ChartMark& m) { return m.rect.intersects(rect); });
}

bool meetsAnyShape(const QRectF& rect, const std::vector<QPolygonF>& shapes) {
  const QPolygonF box(rect);
  return std::any_of(shapes.begin(), shapes.end(), [&](const QPolygonF& shape) {
    return shape.boundingRect().intersects(rect) && shape.intersects(box);
  });
}

void paintSceneLabels(QPainter& painter, const TurnedChart& chart, const SceneWorld& world,
                 const ChartCamera& camera, const QRectF& room, ChartDrawing* out) {
  const QFontMetricsF labels(chartFonts().label), categories(chartFonts().category);
  const bool horizontal = world.box.horizontal;
  const QVector3D size = world.size;
  painter.setFont(chartFonts().label);
  painter.setPen(Qt::black);
  const QVector3D left = sideEdge(camera, size, false), right = sideEdge(camera, size, true);
  const float floorZ = nearFloorEdge(camera, size);
  const double h = labels.height();
  // Values: up the left edge, or along the near floor edge of horizontal bars.
  for (double t : chart.layout.valueTicks) {
    const QString text = axisValueText(t);
    if (text.isEmpty()) continue;
    const QPointF w = world.at(world.box.categories.min, t);
    const double width = labels.horizontalAdvance(text);
    QRectF rect;
    if (horizontal) {
      const QPointF p = camera.project({float(w.x()), 0, floorZ});
      rect = QRectF(p.x() - width / 2, p.y() + 4, width, h);
    } else {
      const QPointF p = camera.project({left.x(), float(w.y()), left.z()});
      rect = QRectF(p.x() - 6 - width, p.y() - h / 2, width, h);
    }
    if (overlapsAny(rect, out->valueLabels)) continue;
    painter.drawText(rect.adjusted(-1, 0, 1, 0), Qt::AlignCenter, text);
    out->valueLabels.push_back({text, rect});
  }
  // Categories: along the near floor edge, or up the right edge of
  // horizontal bars; one that would cover a label drawn is left out.
  const PlotLayout& layout = chart.layout;
  for (size_t i = layout.first; i < layout.last; ++i) {
    const QPointF w = world.at(double(i), world.box.base());
    QString text = chart.labels[i];
    QRectF rect;
    if (horizontal) {
      const QPointF p = camera.project({right.x(), float(w.y()), right.z()});
      const double x = p.x() + 6;
      text = labels.elidedText(text, Qt::ElideRight, room.right() - x - categories.height());
      rect = QRectF(x, p.y() - h / 2, labels.horizontalAdvance(text), h);
    } else {
      const QPointF p = camera.project({float(w.x()), 0, floorZ});
      if (layout.upright) {
        const double most = std::min(layout.widest, room.height() * 0.25);
        text = labels.elidedText(text, Qt::ElideLeft, most);
        rect = QRectF(p.x() - h / 2, p.y() + 4, h, labels.horizontalAdvance(text));
      } else {
        const double width = labels.horizontalAdvance(text);
        rect = QRectF(p.x() - width / 2, p.y() + 4, width, h);
      }
    }
    // Turned towards its end, the category axis runs under the bars and its
    // names crowd onto them: a name that would meet a bar, a name or a
    // value is left out.
    if (overlapsAny(rect, out->categoryLabels) || overlapsAny(rect, out->valueLabels) ||
        meetsAnyShape(rect, out->shapes))
      continue;
    if (!horizontal && layout.upright) {
      painter.save();
      painter.translate(rect.center().x(), rect.top());
      painter.rotate(-90);
      painter.drawText(QRectF(-rect.height(), -h / 2, rect.height(), h),
                       Qt::AlignRight | Qt::AlignVCenter, text);
      painter.restore();
    } else {
      painter.drawText(rect.adjusted(-1, 0, 2, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    out->categoryLabels.push_back({text, rect});
  }
}

}  // namespace

void paintTurnedChart(QPainter& painter, const TurnedChart& chart, const QRectF& plot,
                      const QRectF& room, ChartDrawing* out, std::vector<MarkAnchor>* anchors) {
  const PlotBox& plotBox = chart.layout.box;
  // As deep as a few categories are wide at full depth, so bars stay
  // columns rather than walls however many there are.
  const double category = 1 / std::max(plotBox.categories.max - plotBox.categories.min, 1.0);
  const float depth = float(std::clamp(2.5 * category * chart.depth / 100, 0.04, 0.5));
  const SceneWorld world{plotBox, QVector3D(1, 0.62f, depth)};
  const ChartCamera camera(world.size, chart.rotation, kTurnedElevation, plot);
  QPolygonF outline;
  for (int corner = 0; corner < 8; ++corner)
    outline << camera.project({corner & 1 ? world.size.x() : 0, corner & 2 ? world.size.y() : 0,
                               corner & 4 ? world.size.z() : 0});
  out->front = outline.boundingRect();
  out->depth = camera.project({0, 0, world.size.z()}) - camera.project({0, 0, 0});

  paintSceneWalls(painter, camera, world, chart.layout.valueTicks);
  std::vector<SceneSolid> solids;
  std::vector<QRectF> fronts;  // the front faces of bars and cubes as drawn
  if (chart.type == ChartType::Bar || chart.type == ChartType::HorizontalBar)
    addBars(chart, world, &solids, anchors, &fronts, camera);
  else
    addLines(chart, world, &solids, anchors, &fronts, camera);
  // The farthest solid first; of a solid, the faces that turn to the
  // viewer. Solids stand apart on the categories and the depth, so their
  // order is that of where they stand: a taller bar's centre is no nearer.
  std::vector<size_t> order(solids.size());
  std::vector<double> distance(solids.size());
  for (size_t i = 0; i < solids.size(); ++i) {
    order[i] = i;
    QVector3D stands = solids[i].centre;
    if (plotBox.horizontal)
      stands.setX(world.size.x() / 2);
    else
      stands.setY(0);
    distance[i] = camera.distance(stands);
  }
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return distance[a] > distance[b]; });
  for (size_t i : order) {
    for (const SceneFace& face : solids[i].faces) {
      const QVector3D centre = centreOf(face.corners);
      const bool seen = camera.faces(centre, face.normal);
      if (!seen && !face.open) continue;
      const QColor colour =
          face.open ? (seen ? litColour(face.colour) : shadedColour(face.colour)) : face.colour;
      out->shapes.push_back(fillPolygon(painter, camera, face.corners, colour));
    }
  }
  out->faces.insert(out->faces.end(), fronts.begin(), fronts.end());
  paintSceneLabels(painter, chart, world, camera, room, out);
}

}  // namespace reports
