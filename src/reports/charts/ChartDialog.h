// The ground of the two chart windows (the sales chart and the shop sales
// chart): the type list, the 3D view with its depth and rotation bars,
// zoom, scroll and print preview over a ChartModel, drawn by the chart
// renderer on screen and on paper alike. A derived window loads the model
// when it is first shown.
#pragma once

#include <QDialog>
#include <QString>
#include <string>
#include <vector>

#include "common/WindowForwards.h"
#include "reports/charts/ChartModel.h"
#include "reports/charts/ChartRenderer.h"

class ChartCanvas;
class QListWidget;
class QScrollBar;

// What a chart window's derived class tells the drawing.
struct ChartLook {
  const char* categoryDefault;  // the category axis caption when none is given (UTF-8)
  bool optionsOnBars;           // "옵션" also on the bar page, not only the horizontal one
  bool undoZoomOnTypeStep;      // each type step returns the page to its default view
};

class ChartDialog : public QDialog {
  Q_OBJECT
 public:
  // Set by the caller before showing; texts CP949. The values a derived
  // window takes are parallel to Labels.
  std::vector<std::string> Labels;
  std::string ChartTitle;
  std::string CategoryCaption;  // empty: the look's category default
  std::string ValueCaption;     // empty: "매출액"

  // Switches the chart type as a click in the type list does.
  void chooseType(reports::ChartType type);
  const reports::ChartModel& model() const { return model_; }
  ChartCanvas* canvas() const { return canvas_; }
  QCheckBox* threeDBox() const { return CheckBox3D; }
  QScrollBar* depthBar() const { return depthBar_; }
  QScrollBar* rotationBar() const { return rotationBar_; }
  QPushButton* zoomInButton() const { return BitBtn1; }
  QPushButton* zoomOutButton() const { return BitBtn2; }
  QPushButton* resetButton() const { return Button3; }
  QComboBox* arrangementBox() const { return arrangement_; }
  QCheckBox* stairsBox() const { return stairs_; }
  QCheckBox* circledBox() const { return circled_; }
  // The arrows: horizontal +10 / -10 %, vertical -10 / +10 %.
  void scrollHorizontal(double percent);
  void scrollVertical(double percent);
  // The printed page: the chart as the window shows it, scaled into `page`.
  reports::ChartDrawing paintPage(QPainter& painter, const QRectF& page) const;

 protected:
  ChartDialog(const ChartLook& look, QWidget* parent);
  // Fills model_ from the caller's values.
  virtual void load() = 0;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

  reports::ChartModel model_;

 private:
  // Puts the current page's state into the controls and redraws.
  void showPage();
  reports::ChartTexts texts() const;
  void printPreview();

  const ChartLook& look_;
  bool shown_ = false;
  ChartCanvas* canvas_;
  QListWidget* ListBox1;
  QCheckBox* CheckBox3D;
  QScrollBar* depthBar_;
  QScrollBar* rotationBar_;
  QPushButton* BitBtn1;
  QPushButton* BitBtn2;
  QPushButton* Button3;
  QCheckBox* stairs_;
  QCheckBox* circled_;
  QLabel* arrangementLabel_;
  QComboBox* arrangement_;
};
