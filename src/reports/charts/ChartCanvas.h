// The chart windows' drawing surface: paints the model's chart with the
// chart renderer whenever it is shown or changed, and keeps what it drew
// last (plot and marks) for the window's callers and tests.
#pragma once

#include <QImage>
#include <QWidget>

#include "reports/charts/ChartRenderer.h"

class ChartCanvas : public QWidget {
  Q_OBJECT
 public:
  explicit ChartCanvas(const reports::ChartModel& model, QWidget* parent = nullptr);

  void setTexts(reports::ChartTexts texts);
  const reports::ChartTexts& texts() const { return texts_; }
  const reports::ChartDrawing& drawing() const { return drawing_; }
  // The chart drawn at `size` into an image, as the window would show it
  // at that size; `drawing()` then tells where it put things.
  QImage image(QSize size);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const reports::ChartModel& model_;
  reports::ChartTexts texts_;
  reports::ChartDrawing drawing_;
};
