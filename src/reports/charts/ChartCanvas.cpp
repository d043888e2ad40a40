// The chart windows' drawing surface.
#include "reports/charts/ChartCanvas.h"

#include <QPainter>

// Keeps only a reference to the model, so the model must outlive the canvas, and whoever changes
// it calls update().
ChartCanvas::ChartCanvas(const reports::ChartModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
  setMinimumSize(320, 240);
}

void ChartCanvas::setTexts(reports::ChartTexts texts) {
  texts_ = std::move(texts);
  update();
}

QImage ChartCanvas::image(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  QPainter painter(&image);
  // Replaces the result of the last paint, so drawing() describes this image until the widget
  // paints again.
  drawing_ = reports::ChartRenderer(model_, texts_).paint(painter, QRectF(QPointF(0, 0), size));
  return image;
}

void ChartCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  drawing_ = reports::ChartRenderer(model_, texts_).paint(painter, QRectF(rect()));
}
