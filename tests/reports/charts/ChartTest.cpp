// The sales chart: points in order or sorted, the axis layout of each type,
// scrolling by a share of the span, the pages' 3D state through the
// chart-type step, the projection, and the drawing itself rendered
// offscreen: depth drawn only where the depth is, the rotation turning the
// drawn side, every mark present, zoom, scroll and the printed page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <set>

#include "platform/CodePage.h"
#include "reports/charts/ChartCanvas.h"
#include "reports/charts/ChartModel.h"
#include "reports/charts/ChartProjection.h"
#include "reports/charts/ChartScale.h"
#include "reports/charts/TeeBasic.h"
#include "reports/charts/TeeBasic2.h"

namespace {

using reports::ChartType;

constexpr ChartType kAllTypes[] = {ChartType::Line,     ChartType::Bar,   ChartType::HorizontalBar,
                                   ChartType::Area,     ChartType::Point, ChartType::Pie,
                                   ChartType::FastLine, ChartType::Arrow};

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
  EXPECT_DOUBLE_EQ(r.min, 80);
  EXPECT_DOUBLE_EQ(r.max, 280);
}

TEST(ChartModel, EachPageKeepsItsViewAndTheTypeStepSetsSixtyPercentDepth) {
  reports::ChartModel model;
  model.chooseType(ChartType::Bar, false);
  EXPECT_TRUE(model.page().threeD);  // every page starts in 3D
  model.setThreeD(false);
  model.setDepth(20);
  model.turn(100);
  model.zoomBy(1.2);
  EXPECT_FALSE(model.page().orthogonal);
  EXPECT_TRUE(model.resetEnabled());

  model.chooseType(ChartType::Pie, false);
  EXPECT_TRUE(model.page().threeD);
  EXPECT_TRUE(model.page().orthogonal);
  EXPECT_FALSE(model.resetEnabled());
  model.turn(70);  // the pie's bar turns its elevation
  EXPECT_EQ(model.page().elevation, 70);
  EXPECT_EQ(model.turnValue(), 70);
  EXPECT_EQ(model.turnMaximum(), 90);

  model.chooseType(ChartType::Bar, false);
  EXPECT_FALSE(model.page().threeD);
  EXPECT_EQ(model.page().depth, 60);
  EXPECT_EQ(model.turnValue(), 100);
  EXPECT_TRUE(model.resetEnabled());       // the sales chart keeps a page's zoom
  model.chooseType(ChartType::Bar, true);  // the shop chart undoes it
  EXPECT_FALSE(model.resetEnabled());
  EXPECT_DOUBLE_EQ(model.page().zoom, 1);
}

TEST(ChartProjection, DepthGoesUpRightWhileOrthogonalElseWhereTheRotationTurnsIt) {
  reports::ChartPage page;
  page.rotation = 200;
  const QPointF orthogonal = reports::depthDirection(page);
  EXPECT_NEAR(orthogonal.x(), std::sqrt(0.5), 1e-9);
  EXPECT_NEAR(orthogonal.y(), -std::sqrt(0.5), 1e-9);
  page.orthogonal = false;
  page.rotation = 135;
  EXPECT_LT(reports::depthDirection(page).x(), 0);  // the left side shows
  EXPECT_LT(reports::depthDirection(page).y(), 0);

  page.depth = 30;
  const reports::ChartProjection projection(page, 100);
  EXPECT_NEAR(std::hypot(projection.offset().x(), projection.offset().y()), 30, 1e-9);
  EXPECT_NEAR(std::hypot(projection.reserve().x(), projection.reserve().y()), 100, 1e-9);
  page.threeD = false;
  EXPECT_TRUE(reports::ChartProjection(page, 100).flat());
}

TEST(ChartProjection, ABoxShowsTheSideTowardsTheDepthAndItsTop) {
  struct Case {
    int rotation;
    bool right, top;
  };
  for (const Case c : {Case{45, true, true}, Case{135, false, true}, Case{225, false, false},
                       Case{315, true, false}}) {
    reports::ChartPage page;
    page.orthogonal = false;
    page.rotation = c.rotation;
    const reports::ChartProjection projection(page, 50);
    const QRectF front(100, 100, 20, 80);
    const auto sides = projection.visibleSides(QPolygonF(front), 0, 1);
    ASSERT_EQ(sides.size(), 2u) << c.rotation;
    bool right = false, top = false, lit = false;
    for (const auto& side : sides) {
      const QRectF r = side.quad.boundingRect();
      if (r.left() >= front.right() - 1e-9) right = true;
      if (r.bottom() <= front.top() + 1e-9) top = true;
      lit = lit || side.lit;
    }
    EXPECT_EQ(right, c.right) << c.rotation;
    EXPECT_EQ(top, c.top) << c.rotation;
    EXPECT_EQ(lit, c.top) << c.rotation;  // only an upper face is lit
  }
}

TEST(ChartProjection, APieTiltsWithItsElevationAndItsRimFollowsTheDepth) {
  reports::ChartPage page;
  const QRectF room(0, 0, 400, 300);
  page.elevation = 90;  // seen from above: round, no rim
  reports::PieDisc disc = reports::pieDisc(page, room, true);
  EXPECT_DOUBLE_EQ(disc.rx, disc.ry);
  EXPECT_NEAR(disc.rim, 0, 1e-9);
  page.elevation = 30;
  disc = reports::pieDisc(page, room, true);
  EXPECT_NEAR(disc.ry, disc.rx / 2, 1e-9);
  EXPECT_GT(disc.rim, 0);
  EXPECT_LE(disc.centre.y() + disc.ry + disc.rimMost, room.bottom() + 1e-9);
  page.depth = 0;
  const reports::PieDisc thin = reports::pieDisc(page, room, true);
  EXPECT_DOUBLE_EQ(thin.rim, 0);
  EXPECT_EQ(thin.centre, disc.centre);  // the top face stays where it is
}

TEST(ChartScale, AxisAndMarkTexts) {
  EXPECT_EQ(reports::axisValueText(0), QString());  // "#,###" leaves zero blank
  EXPECT_EQ(reports::axisValueText(1234567), QStringLiteral("1,234,567"));
  EXPECT_EQ(reports::markValueText(0), QStringLiteral("0"));
  EXPECT_EQ(reports::markValueText(-1000), QStringLiteral("-1,000"));
  EXPECT_EQ(reports::markValueText(999999999), QStringLiteral("999,999,999"));
  EXPECT_DOUBLE_EQ(reports::tickStep(1000, 5), 200);
  const reports::AxisRange r = reports::valueRange(-30, 930, 10);
  EXPECT_DOUBLE_EQ(r.min, -100);
  EXPECT_DOUBLE_EQ(r.max, 1000);
  reports::ChartPage page;
  page.zoom = 2;
  page.shiftH = 10;
  const reports::AxisRange v = reports::viewRange({0, 100}, page, true);
  EXPECT_DOUBLE_EQ(v.min, 30);
  EXPECT_DOUBLE_EQ(v.max, 80);
}

// The two chart windows as their callers fill them, shown offscreen.
struct Windows {
  Windows() {
    for (int i = 0; i < 40; ++i) {
      sales.Labels.push_back("(05." + std::to_string(i % 30 + 1) + ")");
      sales.Values.push_back(100000 + 1000 * i);
    }
    sales.ChartTitle = "TITLE";
    sales.ShowAllPoints = true;
    for (int i = 0; i < 10; ++i) {
      // Shop names as long as an office's: none may be cut.
      shops.Labels.push_back(cp949::fromUtf8Lossy("(주)한빛운수 강남지점 ") + std::to_string(i));
      shops.PreviousValues.push_back(500 + 10 * i);
      shops.CurrentValues.push_back(1000 + 100 * i);
    }
    shops.ChartTitle = "SHOPS";
    shops.PreviousTitle = "PREV";
    shops.CurrentTitle = "CUR";
    sales.show();
    shops.show();
  }
  std::vector<ChartDialog*> both() { return {&sales, &shops}; }
  TDemoForm sales;
  TDemoForm2 shops;
};

QImage drawn(ChartDialog* window, QSize size = {}) {
  return window->canvas()->image(size.isEmpty() ? window->canvas()->size() : size);
}

// The chart as the window shows it, and in a window made as small as an
// operator might.
const QSize kSmall(560, 400);

// The expected marks: the shop chart's previous period shows values, the
// points' own series label and value.
std::vector<std::string> expectedMarks(ChartDialog* window) {
  const reports::ChartModel& model = window->model();
  std::vector<std::string> out;
  const QString gap =
      model.type == ChartType::HorizontalBar ? QStringLiteral(" ") : QStringLiteral("\n");
  for (int64_t v : model.comparison) out.push_back(reports::markValueText(v).toStdString());
  for (const auto& p : model.points)
    out.push_back(
        (cp949::toQString(p.label) + gap + reports::markValueText(p.value)).toStdString());
  return out;
}

TEST(ChartWindows, EveryMarkIsDrawnInsideTheChartForEveryTypeIn3DAndFlat) {
  Windows w;
  for (ChartDialog* window : w.both()) {
    for (ChartType type : kAllTypes) {
      window->chooseType(type);
      for (auto [threeD, size] : {std::pair{true, QSize()}, std::pair{false, QSize()},
                                  std::pair{true, kSmall}, std::pair{false, kSmall}}) {
        window->threeDBox()->setChecked(threeD);
        const QImage image = drawn(window, size);
        const reports::ChartDrawing& d = window->canvas()->drawing();
        std::vector<std::string> texts;
        for (const reports::ChartMark& m : d.marks) {
          texts.push_back(m.text.toStdString());
          EXPECT_TRUE(QRectF(image.rect()).contains(m.rect)) << m.text.toStdString();
        }
        EXPECT_EQ(texts, expectedMarks(window))
            << int(type) << threeD << image.width() << window->objectName().toStdString();
        EXPECT_TRUE(QRectF(image.rect()).contains(d.title));
      }
    }
  }
}

TEST(ChartWindows, EachTypeStepSetsTheControlsFromItsPage) {
  Windows w;
  for (ChartDialog* window : w.both()) {
    for (ChartType type : kAllTypes) {
      window->chooseType(type);
      const bool pie = type == ChartType::Pie;
      EXPECT_TRUE(window->threeDBox()->isChecked()) << int(type);
      EXPECT_EQ(window->depthBar()->value(), 60);
      EXPECT_TRUE(window->depthBar()->isEnabled());
      EXPECT_TRUE(window->rotationBar()->isEnabled());
      EXPECT_EQ(window->rotationBar()->value(), pie ? 40 : 45);
      EXPECT_EQ(window->rotationBar()->maximum(), pie ? 90 : 359);
      window->depthBar()->setValue(15);
      window->rotationBar()->setValue(30);
      EXPECT_FALSE(window->model().page().orthogonal);
      window->threeDBox()->setChecked(false);
      EXPECT_FALSE(window->depthBar()->isEnabled());
      EXPECT_FALSE(window->rotationBar()->isEnabled());
    }
    for (ChartType type : kAllTypes) {  // back on each page: its own 3D state, depth 60 again
      window->chooseType(type);
      EXPECT_FALSE(window->threeDBox()->isChecked()) << int(type);
      EXPECT_EQ(window->depthBar()->value(), 60);
      EXPECT_EQ(window->rotationBar()->value(), 30);
      EXPECT_FALSE(window->depthBar()->isEnabled());
      window->threeDBox()->setChecked(true);
      EXPECT_TRUE(window->depthBar()->isEnabled());
      EXPECT_TRUE(window->rotationBar()->isEnabled());
    }
  }
}

// Pixels that differ between two drawings of the same size.
QRegion differences(const QImage& a, const QImage& b) {
  QRegion out;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) out += QRect(x, y, 1, 1);
  return out;
}

TEST(ChartWindows, TheDepthChangesOnlyTheDrawingBehindTheFrontPlane) {
  Windows w;
  for (ChartDialog* window : w.both()) {
    for (ChartType type : {ChartType::Bar, ChartType::Pie}) {
      window->chooseType(type);
      std::vector<QImage> images;
      std::vector<reports::ChartDrawing> drawings;
      for (int depth : {0, 30, 60}) {
        window->depthBar()->setValue(depth);
        images.push_back(drawn(window, window == &w.shops ? kSmall : QSize()));
        drawings.push_back(window->canvas()->drawing());
      }
      const reports::ChartDrawing& deepest = drawings.back();
      for (size_t k = 1; k < images.size(); ++k) {
        const QRegion changed = differences(images[0], images[k]);
        EXPECT_FALSE(changed.isEmpty()) << int(type);
        EXPECT_EQ(drawings[k].front, drawings[0].front);
        // Where the depth may be drawn: the box from the front plane to its
        // back at 100 percent; a pie's rim under its disc.
        QRectF box;
        if (type == ChartType::Pie) {
          box = deepest.front.adjusted(0, 0, 0, deepest.depth.y() + 2);
        } else {
          box = deepest.front.united(deepest.front.translated(deepest.depth * 100 / 60));
        }
        // (Two pixels of edge smoothing around it.)
        EXPECT_TRUE(changed.subtracted(box.toAlignedRect().adjusted(-2, -2, 2, 2)).isEmpty())
            << int(type) << " " << window->objectName().toStdString();
        for (const QRectF& face : deepest.faces)
          EXPECT_FALSE(changed.intersects(face.toAlignedRect().adjusted(1, 1, -1, -1)));
        for (const reports::ChartMark& mark : deepest.marks)
          EXPECT_FALSE(changed.intersects(mark.rect.toAlignedRect().adjusted(1, 1, -1, -1)));
      }
    }
  }
}

// The rotation bar turns the whole scene about its vertical axis: seen
// from the back (180) the first shop stands right of the last; side on (90,
// 270) the shops stand one behind another; the box stays in the chart.
TEST(ChartWindows, TheRotationBarTurnsTheWholeScene) {
  Windows w;
  w.shops.chooseType(ChartType::Bar);
  auto spread = [&](int rotation) {
    w.shops.rotationBar()->setValue(rotation);
    const QImage image = drawn(&w.shops);
    const reports::ChartDrawing& d = w.shops.canvas()->drawing();
    EXPECT_TRUE(QRectF(image.rect()).contains(d.front)) << rotation;
    EXPECT_EQ(d.faces.size(), 20u) << rotation;  // two bars a shop
    return d.faces.back().center().x() - d.faces.front().center().x();
  };
  const double front = spread(0);
  EXPECT_GT(front, 0);
  EXPECT_LT(spread(180), -front * 0.8);
  EXPECT_LT(std::abs(spread(90)), front * 0.6);
  EXPECT_LT(std::abs(spread(270)), front * 0.6);
  EXPECT_GT(spread(30), 0);
  EXPECT_LT(spread(200), 0);
  w.sales.chooseType(ChartType::Pie);
  w.sales.rotationBar()->setValue(80);
  drawn(&w.sales);
  const double tall = w.sales.canvas()->drawing().front.height();
  w.sales.rotationBar()->setValue(20);
  drawn(&w.sales);
  EXPECT_LT(w.sales.canvas()->drawing().front.height(), tall);  // the disc tilts away
}

// Checks that no mark covers another mark or an axis label, that every mark
// is drawn and inside the chart; `what` names the view.
void expectMarksClear(ChartDialog* window, const QImage& image, const std::string& what) {
  const reports::ChartDrawing& d = window->canvas()->drawing();
  std::vector<std::string> texts;
  for (const reports::ChartMark& m : d.marks) texts.push_back(m.text.toStdString());
  EXPECT_EQ(texts, expectedMarks(window)) << what;
  for (size_t i = 0; i < d.marks.size(); ++i) {
    const QRectF& mark = d.marks[i].rect;
    EXPECT_TRUE(QRectF(image.rect()).contains(mark)) << what << " " << texts[i];
    for (size_t j = i + 1; j < d.marks.size(); ++j)
      EXPECT_FALSE(mark.intersects(d.marks[j].rect)) << what << ": " << texts[i] << " / "
                                                     << texts[j];
    for (const auto* labels : {&d.categoryLabels, &d.valueLabels})
      for (const reports::ChartMark& label : *labels)
        EXPECT_FALSE(mark.intersects(label.rect))
            << what << ": " << texts[i] << " covers " << label.text.toStdString();
  }
}

// Turned through the whole circle, every type's scene keeps its marks clear
// of each other and of the axis labels; ten shops with both periods' marks,
// and a fortnight of daily sales.
TEST(ChartWindows, NoMarkCoversAnotherOrAnAxisLabelAtAnyRotation) {
  TDemoForm2 shops;
  TDemoForm days;
  for (int i = 0; i < 10; ++i) {
    shops.Labels.push_back(cp949::fromUtf8Lossy("(주)한빛운수 강남지점 ") + std::to_string(i));
    shops.PreviousValues.push_back(900000 - i * 61000 + (i % 3) * 90000);
    shops.CurrentValues.push_back(1000000 - i * 73000 + (i % 4) * 55000);
  }
  for (int i = 0; i < 14; ++i) {
    days.Labels.push_back("(05." + std::to_string(i + 1) + ")");
    days.Values.push_back(380000 + (i * 7919 % 23) * 21000);
  }
  days.ShowAllPoints = true;
  shops.show();
  days.show();
  for (ChartDialog* window : std::vector<ChartDialog*>{&shops, &days}) {
    for (ChartType type : kAllTypes) {
      window->chooseType(type);
      const int last = type == ChartType::Pie ? 90 : 359;
      for (int turn = 0; turn <= last; turn += type == ChartType::Pie ? 10 : 15) {
        window->rotationBar()->setValue(turn);
        for (QSize size : {QSize(), kSmall}) {
          const QImage image = drawn(window, size);
          expectMarksClear(window, image,
                           window->objectName().toStdString() + " type " +
                               std::to_string(int(type)) + " at " + std::to_string(turn) + " " +
                               std::to_string(image.width()));
        }
      }
    }
  }
}

// Turned at every 5 degrees, the axes' names stand clear of each other, of
// the values up the axis and of every bar, ribbon and cube as painted: near
// 90 and 270 degrees the category axis runs under the bars towards the
// viewer, and names drawn there stood on the bars and on each other.
TEST(ChartWindows, AxisNamesMeetNoOtherNameAndNoBarAtEveryFiveDegrees) {
  Windows w;
  for (ChartDialog* window : w.both()) {
    for (ChartType type : {ChartType::Bar, ChartType::HorizontalBar, ChartType::Line, ChartType::Area}) {
      window->chooseType(type);
      for (int turn = 0; turn < 360; turn += 5) {
        window->rotationBar()->setValue(turn);
        drawn(window);
        const reports::ChartDrawing& d = window->canvas()->drawing();
        const std::string what = window->objectName().toStdString() + " type " +
                                 std::to_string(int(type)) + " at " + std::to_string(turn);
        std::vector<reports::ChartMark> labels = d.categoryLabels;
        labels.insert(labels.end(), d.valueLabels.begin(), d.valueLabels.end());
        for (size_t i = 0; i < labels.size(); ++i) {
          for (size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_FALSE(labels[i].rect.intersects(labels[j].rect))
                << what << ": " << labels[i].text.toStdString() << " / " << labels[j].text.toStdString();
        }
        for (const reports::ChartMark& name : d.categoryLabels)
          for (const QPolygonF& shape : d.shapes)
            EXPECT_FALSE(shape.intersects(QPolygonF(name.rect)))
                << what << ": " << name.text.toStdString() << " stands on a bar";
      }
    }
  }
}

// However low the ten shops' pie is seen, its marks stand by the disc and
// its rim, never off in the room below it.
TEST(ChartWindows, PieMarksStayByTheDiscAtEveryElevation) {
  Windows w;
  for (ChartDialog* window : {static_cast<ChartDialog*>(&w.shops)}) {
    window->chooseType(ChartType::Pie);
    for (int elevation = 0; elevation <= 90; elevation += 10) {
      window->rotationBar()->setValue(elevation);
      for (QSize size : {QSize(), kSmall}) {
        drawn(window, size);
        const reports::ChartDrawing& d = window->canvas()->drawing();
        const QRectF disc = d.front.united(d.front.translated(0, d.depth.y()));
        for (const reports::ChartMark& m : d.marks) {
          const double dx = std::max({0.0, disc.left() - m.rect.right(), m.rect.left() - disc.right()});
          const double dy = std::max({0.0, disc.top() - m.rect.bottom(), m.rect.top() - disc.bottom()});
          // Crowded marks step aside, at most a few marks' height.
          EXPECT_LE(std::hypot(dx, dy), 3 * m.rect.height())
              << m.text.toStdString() << " at " << elevation;
        }
      }
    }
  }
}

// The upright default views keep their marks clear too: the shop chart's
// previous period is no longer hidden under this period's marks.
TEST(ChartWindows, TheUprightViewsKeepMarksClear) {
  Windows w;
  for (ChartDialog* window : w.both()) {
    for (ChartType type : kAllTypes) {
      window->chooseType(type);
      for (bool threeD : {true, false}) {
        window->threeDBox()->setChecked(threeD);
        const QImage image = drawn(window);
        expectMarksClear(window, image, std::to_string(int(type)) + (threeD ? " 3D" : " flat"));
      }
    }
  }
}

// An empty chart's value axis names no value twice.
TEST(ChartWindows, AnEmptyChartsAxisNamesEachValueOnce) {
  TDemoForm form;
  form.show();
  for (ChartType type : {ChartType::Bar, ChartType::HorizontalBar, ChartType::Line}) {
    form.chooseType(type);
    for (int turn : {45, 120}) {
      form.rotationBar()->setValue(turn);
      drawn(&form);
      std::set<QString> seen;
      for (const reports::ChartMark& label : form.canvas()->drawing().valueLabels)
        EXPECT_TRUE(seen.insert(label.text).second) << label.text.toStdString();
    }
    form.threeDBox()->setChecked(false);
    drawn(&form);
    std::set<QString> seen;
    for (const reports::ChartMark& label : form.canvas()->drawing().valueLabels)
      EXPECT_TRUE(seen.insert(label.text).second) << label.text.toStdString();
  }
}

TEST(ChartWindows, ZoomAndScrollWorkIn3DAsInTheFlatChart) {
  Windows w;
  for (bool threeD : {true, false}) {
    w.shops.chooseType(ChartType::Bar);
    w.shops.threeDBox()->setChecked(threeD);
    const QImage before = drawn(&w.shops);
    const reports::ChartDrawing first = w.shops.canvas()->drawing();
    w.shops.zoomInButton()->click();
    EXPECT_TRUE(w.shops.resetButton()->isEnabled());
    drawn(&w.shops);
    const QRectF zoomed = w.shops.canvas()->drawing().faces.front();
    EXPECT_NEAR(zoomed.width(), first.faces.front().width() * 1.2, 0.5) << threeD;
    w.shops.resetButton()->click();
    EXPECT_FALSE(w.shops.resetButton()->isEnabled());
    EXPECT_TRUE(drawn(&w.shops) == before) << threeD;
    w.shops.scrollHorizontal(10);  // the categories' axis moves up by a tenth: bars go left
    EXPECT_TRUE(w.shops.resetButton()->isEnabled());
    drawn(&w.shops);
    const reports::ChartDrawing scrolled = w.shops.canvas()->drawing();
    EXPECT_NEAR(scrolled.faces.back().left(), first.faces.back().left() - first.front.width() / 10,
                0.5)
        << threeD;
    w.shops.resetButton()->click();
  }
}

TEST(ChartWindows, TheHorizontalBarsPutTheShopNamesOnTheRightWhole) {
  Windows w;
  for (ChartType type : {ChartType::HorizontalBar, ChartType::Line, ChartType::Pie}) {
    w.shops.chooseType(type);
    drawn(&w.shops);
    const reports::ChartDrawing& d = w.shops.canvas()->drawing();
    if (type == ChartType::Pie) {
      EXPECT_TRUE(d.categoryLabels.empty());
      continue;
    }
    ASSERT_EQ(d.categoryLabels.size(), 10u) << int(type);
    for (size_t i = 0; i < 10; ++i)
      EXPECT_EQ(d.categoryLabels[i].text, cp949::toQString(w.shops.Labels[i]));
    for (const reports::ChartMark& label : d.categoryLabels) {
      if (type == ChartType::HorizontalBar)
        EXPECT_GE(label.rect.left(), d.front.right());
      else
        EXPECT_GE(label.rect.top(), d.front.bottom());
    }
  }
}

TEST(ChartWindows, TheChartTakesTheWindowsWidthAndItsLegendStaysWhole) {
  Windows w;
  for (ChartDialog* window : w.both()) {
    EXPECT_GE(window->canvas()->width(), window->width() * 3 / 4)
        << window->objectName().toStdString();
    drawn(window);
    const reports::ChartDrawing& d = window->canvas()->drawing();
    ASSERT_FALSE(d.legend.empty());
    const reports::ChartModel& model = window->model();
    for (size_t i = 0; i < d.legend.size(); ++i) {
      const std::string& whole = model.compared
                                     ? (i == 0 ? model.comparisonTitle : model.seriesTitle)
                                     : model.points[i].label;
      EXPECT_EQ(d.legend[i].text, cp949::toQString(whole));
      EXPECT_LE(d.legend[i].rect.right(), window->canvas()->width());
    }
  }
}

TEST(ChartWindows, TheLongDailyTitleWrapsInsideTheChart) {
  Windows w;
  w.sales.ChartTitle.clear();
  TDemoForm narrow;
  narrow.ChartTitle =
      "2024.09.01 ~ 2024.09.30 DAILY SALES   TOTAL SALES : 123,456,789   TOTAL PAID : 120,000,000";
  narrow.Labels = {"A"};
  narrow.Values = {1};
  narrow.resize(640, 480);
  narrow.show();
  drawn(&narrow);
  const reports::ChartDrawing& d = narrow.canvas()->drawing();
  EXPECT_GE(d.title.left(), 0);
  EXPECT_LE(d.title.right(), narrow.canvas()->width());
  EXPECT_GT(d.title.height(), 40);  // two lines rather than a cut one
}

TEST(ChartWindows, ThePrintedPageIsTheSameDrawing) {
  Windows w;
  w.sales.chooseType(ChartType::Pie);
  drawn(&w.sales);
  const reports::ChartDrawing shown = w.sales.canvas()->drawing();
  QImage page(QSize(1600, 2200), QImage::Format_RGB32);
  QPainter painter(&page);
  const reports::ChartDrawing printed = w.sales.paintPage(painter, QRectF(100, 100, 1400, 2000));
  ASSERT_EQ(printed.marks.size(), shown.marks.size());
  for (size_t i = 0; i < shown.marks.size(); ++i) {
    EXPECT_EQ(printed.marks[i].text, shown.marks[i].text);
    EXPECT_EQ(printed.marks[i].rect, shown.marks[i].rect);  // in the window's units
  }
}

TEST(ChartWindows, F12OpensThePrintPreview) {
  Windows w;
  QString title;
  QTimer::singleShot(0, [&] {
    if (QWidget* preview = QApplication::activeModalWidget()) {
      title = preview->windowTitle();
      preview->close();
    }
  });
  QTest::keyClick(&w.sales, Qt::Key_F12);
  EXPECT_EQ(title, QStringLiteral("인쇄 미리보기"));
}

TEST(ChartWindows, AnEmptyChartShowsItsTitleAndNoMarks) {
  TDemoForm form;
  form.ChartTitle = "EMPTY";
  form.show();
  for (ChartType type : kAllTypes) {
    form.chooseType(type);
    drawn(&form);
    EXPECT_TRUE(form.canvas()->drawing().marks.empty());
    EXPECT_FALSE(form.canvas()->drawing().title.isEmpty());
  }
}

}  // namespace
