// The ground of the two chart windows (the sales chart and the shop sales
// chart): the type list, 3D look, zoom, scroll and print preview over a
// ChartModel, drawn with Qt Charts. Qt Charts draws flat charts: "3D" turns
// on the chart's shadow, the depth sets the bar width or the pie size, the
// rotation the pie's start angle. A derived window loads the model when it
// is first shown.
#pragma once

#include <QDialog>
#include <QString>

#include "reports/ChartModel.h"

class QChart;
class QChartView;
class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class QScrollBar;

// What a chart window's derived class tells the drawing.
struct ChartLook {
  const char* categoryDefault;  // the category axis caption when none is given (UTF-8)
  bool optionsOnBars;           // "옵션" also on the bar page, not only the horizontal one
  bool animated;                // zoom animated, else no animation
};

class ChartDialog : public QDialog {
  Q_OBJECT
 public:
  // Switches the chart type as a click in the type list does.
  void chooseType(reports::ChartType type);
  QChart* chart() const;
  const reports::ChartModel& model() const { return model_; }
  QCheckBox* threeDBox() const { return CheckBox3D; }
  QPushButton* zoomInButton() const { return BitBtn1; }
  QPushButton* resetButton() const { return Button3; }
  QComboBox* arrangementBox() const { return arrangement_; }
  // The arrows: horizontal +10 / -10 %, vertical -10 / +10 %.
  void scrollHorizontal(double percent);
  void scrollVertical(double percent);

 protected:
  ChartDialog(const ChartLook& look, QWidget* parent);
  // Fills model_ and the texts (CP949) from the caller's fields.
  virtual void load() = 0;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

  reports::ChartModel model_;
  std::string title_, categoryCaption_, valueCaption_;

 private:
  void rebuild();
  void apply3D();
  void printPreview();

  const ChartLook& look_;
  bool shown_ = false;
  QChartView* view_;
  QListWidget* ListBox1;
  QCheckBox* CheckBox3D;
  QScrollBar* depthBar_;
  QScrollBar* rotationBar_;
  QPushButton* BitBtn1;
  QPushButton* BitBtn2;
  QPushButton* Button3;
  QCheckBox* stairs_;
  QCheckBox* circled_;
  QComboBox* arrangement_;
};
