// TDemoForm: the sales chart window of reports 81 and 90: one series of
// labelled values shown as a line, bar, horizontal bar, area, point, pie,
// fast line or arrow chart, with 3D look, zoom, scroll and print preview.
// Qt Charts draws flat charts: "3D" turns on the chart's shadow, the depth
// sets the bar width or the pie size, the rotation the pie's start angle.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

#include "reports/ChartModel.h"

class QChart;
class QChartView;
class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class QScrollBar;

class TDemoForm : public QDialog {
  Q_OBJECT
 public:
  explicit TDemoForm(QWidget* parent = nullptr);

  // Set by the caller before showing; texts CP949.
  std::vector<std::string> Labels;
  std::vector<int64_t> Values;
  std::string ChartTitle;
  std::string CategoryCaption;  // empty: "담당자"
  std::string ValueCaption;     // empty: "매출액"
  bool ShowAllPoints = false;   // every point is shown whatever it says
  bool SortByValue = false;

  // Switches the chart type as a click in the type list does.
  void chooseType(reports::ChartType type);
  QChart* chart() const;
  const reports::ChartModel& model() const { return model_; }
  QCheckBox* threeDBox() const { return CheckBox3D; }
  QPushButton* zoomInButton() const { return BitBtn1; }
  QPushButton* resetButton() const { return Button3; }
  // The arrows: horizontal +10 / -10 %, vertical -10 / +10 %.
  void scrollHorizontal(double percent);
  void scrollVertical(double percent);

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void rebuild();
  void apply3D();
  void printPreview();

  reports::ChartModel model_;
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
