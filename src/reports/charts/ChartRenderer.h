// Draws a chart window's chart onto any painter (the window, an image, the
// printer): title, legend, the walls and axes of the plot box, the series
// as solids in the page's 3D projection (flat out of 3D), and the marks.
// It reports where it put the plot and every mark, so tests and callers
// can follow the drawing without reading pixels.
#pragma once

#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <vector>

#include "reports/charts/ChartModel.h"

class QPainter;

namespace reports {

struct ChartSeries;
struct MarkAnchor;
struct PlotLayout;

struct ChartTexts {
  QString title;
  QString categoryCaption;  // defaults already applied
  QString valueCaption;
};

struct ChartMark {
  QString text;  // lines split by '\n'
  QRectF rect;
};

struct ChartDrawing {
  QRectF front;                  // the plot's front plane; a pie's top face
  QPointF depth;                 // front to back of the plot box; down to a pie's rim bottom
  std::vector<QRectF> faces;     // front faces of bars and point cubes, as painted
  std::vector<QPolygonF> shapes; // in a turned view, every face of its bars, ribbons and cubes
  std::vector<ChartMark> marks;  // series by series, the comparison first
  std::vector<ChartMark> categoryLabels;  // the category axis's labels drawn
  std::vector<ChartMark> valueLabels;     // the value axis's labels drawn
  std::vector<ChartMark> legend;          // the legend's entries that fit its height
  QRectF title;
};

class ChartRenderer {
 public:
  ChartRenderer(const ChartModel& model, ChartTexts texts);
  ~ChartRenderer();
  ChartDrawing paint(QPainter& painter, const QRectF& area) const;

 private:
  double paintTitle(QPainter& painter, const QRectF& room) const;
  double paintLegend(QPainter& painter, const QRectF& room, ChartDrawing* out) const;
  void paintAxesChart(QPainter& painter, const QRectF& room, ChartDrawing* out) const;
  PlotLayout layOut(const QRectF& room) const;
  void paintAxes(QPainter& painter, const QRectF& room, const PlotLayout& layout,
                 ChartDrawing* out) const;
  void paintCaptions(QPainter& painter, const QRectF& room, const QRectF& front,
                     bool horizontal) const;
  void paintPieChart(QPainter& painter, const QRectF& room, ChartDrawing* out) const;
  void paintMarks(QPainter& painter, const QRectF& area, std::vector<MarkAnchor> anchors,
                  ChartDrawing* out) const;
  QString markText(const ChartSeries& series, size_t i) const;

  const ChartModel& model_;
  ChartTexts texts_;
  std::vector<ChartSeries> series_;  // comparison first
  std::vector<QString> labels_;
};

}  // namespace reports
