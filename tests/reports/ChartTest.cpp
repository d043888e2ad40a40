// The sales chart: points in order or sorted, the axis layout of each type,
// scrolling by a share of the span, zoom and its reset, and the 3D controls.
#include <gtest/gtest.h>

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCheckBox>
#include <QPieSeries>
#include <QPushButton>
#include <QValueAxis>

#include "ChartAxes.h"
#include "reports/ChartModel.h"
#include "reports/TeeBasic.h"

namespace {

using reports::ChartType;

// Tests the chart at two levels. ChartModel and the free functions for axis layout and scrolling
// are checked on plain data without a window. The rest drives a shown TDemoForm through
// chooseType(), its buttons and the 3D box, and reads the series, axes and enabled states back;
// its labels, values and title are filled in before show().
TEST(ChartModel, SortsLargestFirstKeepingEqualValuesInOrder) {
  reports::ChartModel model;
  model.points = {{"a", 5}, {"b", 9}, {"c", 5}, {"d", 7}};
  model.sortDescending();
  std::string order;
  for (const auto& p : model.points) order += p.label;
  EXPECT_EQ(order, "bdac");
  EXPECT_EQ(model.total(), 26);
}

TEST(ChartModel, SortMovesTheComparisonValueWithItsPoint) {
  reports::ChartModel model;
  model.points = {{"a", 5}, {"b", 9}, {"c", 7}};
  // Comparison values belong to points by index: 90 is b's, so it has to move to the front
  // together with b.
  model.comparison = {50, 90, 70};
  model.sortDescending();
  EXPECT_EQ(model.comparison, (std::vector<int64_t>{90, 70, 50}));
}

TEST(ChartModel, AxisLayoutPerType) {
  EXPECT_TRUE(reports::axisLayout(ChartType::HorizontalBar).categoriesOnRight);
  EXPECT_TRUE(reports::axisLayout(ChartType::HorizontalBar).valuesAtBottom);
  for (ChartType t : {ChartType::Line, ChartType::Bar, ChartType::Area, ChartType::Point,
                      ChartType::FastLine, ChartType::Arrow}) {
    EXPECT_FALSE(reports::axisLayout(t).categoriesOnRight) << int(t);
    EXPECT_FALSE(reports::axisLayout(t).valuesAtBottom) << int(t);
  }
  EXPECT_FALSE(reports::axisLayout(ChartType::Pie).hasAxes);
}

TEST(ChartModel, ScrollMovesBothEndsByAShareOfTheSpan) {
  const reports::AxisRange r = reports::scrollAxis({100, 300}, -10);
  // The span is 200 and -10 percent of it is -20, so both ends move down by 20 and the span keeps
  // its width.
  EXPECT_DOUBLE_EQ(r.min, 80);
  EXPECT_DOUBLE_EQ(r.max, 280);
}

class ChartWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 40; ++i) {
      // The day runs from 1 to 30 and then starts again, so ten labels occur twice. A count of 40
      // in the tests therefore also shows that points with equal labels are not merged.
      form.Labels.push_back("(05." + std::to_string(i % 30 + 1) + ")");
      form.Values.push_back(100000 + i);
    }
    form.ChartTitle = "TITLE";
    form.ShowAllPoints = true;
    form.show();
  }
  // The leading :: is needed: without it the name would find this member, which takes no argument,
  // instead of the function in ChartAxes.h.
  Qt::Alignment categoryAlignment() { return ::categoryAlignment(form.chart()); }
  TDemoForm form;
};

TEST_F(ChartWindowTest, OpensAsBarsWithEveryPointAndMovesTheCategoriesForHorizontalBars) {
  ASSERT_EQ(form.chart()->series().size(), 1);
  auto* bars = qobject_cast<QAbstractBarSeries*>(form.chart()->series()[0]);
  ASSERT_NE(bars, nullptr);
  EXPECT_EQ(bars->barSets()[0]->count(), 40);
  EXPECT_EQ(categoryAlignment(), Qt::AlignBottom);
  form.chooseType(ChartType::HorizontalBar);
  EXPECT_EQ(categoryAlignment(), Qt::AlignRight);
  form.chooseType(ChartType::Line);
  EXPECT_EQ(categoryAlignment(), Qt::AlignBottom);
  form.chooseType(ChartType::Pie);
  ASSERT_NE(qobject_cast<QPieSeries*>(form.chart()->series()[0]), nullptr);
  EXPECT_EQ(qobject_cast<QPieSeries*>(form.chart()->series()[0])->count(), 40);
  // The axes of the line chart before it must be gone, not just hidden.
  EXPECT_TRUE(form.chart()->axes().isEmpty());
}

TEST_F(ChartWindowTest, ZoomEnablesTheResetWhichRestoresAndDisablesItself) {
  EXPECT_FALSE(form.resetButton()->isEnabled());
  form.zoomInButton()->click();
  EXPECT_TRUE(form.resetButton()->isEnabled());
  form.resetButton()->click();
  EXPECT_FALSE(form.resetButton()->isEnabled());
  // Scrolling alone also counts as a changed view, so the reset becomes available again without a
  // zoom.
  form.scrollVertical(10);
  EXPECT_TRUE(form.resetButton()->isEnabled());
}

TEST_F(ChartWindowTest, ThreeDEnablesDepthAndRotation) {
  EXPECT_FALSE(form.model().depthEnabled());
  form.threeDBox()->setChecked(true);
  EXPECT_TRUE(form.model().depthEnabled());
  EXPECT_TRUE(form.chart()->isDropShadowEnabled());
  form.chooseType(ChartType::Area);
  EXPECT_TRUE(form.threeDBox()->isChecked());  // the state carries over types
}

}  // namespace
