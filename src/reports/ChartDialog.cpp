// The chart windows' common ground.
#include "reports/ChartDialog.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHorizontalBarSeries>
#include <QHorizontalPercentBarSeries>
#include <QHorizontalStackedBarSeries>
#include <QKeyEvent>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QPainter>
#include <QPercentBarSeries>
#include <QPieSeries>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScatterSeries>
#include <QScrollBar>
#include <QStackedBarSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include "platform/CodePage.h"

using reports::ChartType;

namespace {

// Draws a ChartModel with Qt Charts and lets the operator change its type, look, zoom and scroll
// position. Input from the controls goes into model_ or stays in the option widgets; rebuild()
// then makes series and axes anew from both, and apply3D() sets shadow, sizes and angles on the
// series already there. The first show calls the derived class's load() before the first drawing.
// Scrolling and zooming act on the live chart alone, until Button3 resets it.
QString text(const std::string& cp949, const char* fallback) {
  return cp949.empty() ? QString::fromUtf8(fallback) : cp949::toQString(cp949);
}

// A bar series of the arrangement chosen in "옵션": 0 plain, 1 side by
// side (the plain series draws its sets side by side), 2 stacked, 3 to 100 %.
QAbstractBarSeries* barSeries(bool horizontal, int arrangement) {
  if (horizontal) {
    if (arrangement == 2) return new QHorizontalStackedBarSeries;
    if (arrangement == 3) return new QHorizontalPercentBarSeries;
    // Every value but 2 and 3 ends here, so 0, 1 and a combo box without a selection (-1) give the
    // same series.
    return new QHorizontalBarSeries;
  }
  if (arrangement == 2) return new QStackedBarSeries;
  if (arrangement == 3) return new QPercentBarSeries;
  return new QBarSeries;
}

}  // namespace

// Keeps a reference to look, not a copy, so the caller's ChartLook must outlive the dialog.
ChartDialog::ChartDialog(const ChartLook& look, QWidget* parent) : QDialog(parent), look_(look) {
  view_ = new QChartView(new QChart);
  view_->setRenderHint(QPainter::Antialiasing);
  ListBox1 = new QListWidget;
  for (const char* item :
       {"1.Line / Strip", "2.Bar / Stacked", "3.Horizontal Bar/Stacked", "4.Area / Step",
        "5.Point XY / Scatter", "6.Pie", "7.Fast Line", "8.Arrow"})
    ListBox1->addItem(QString::fromLatin1(item));
  // A list row is the ChartType value minus 1. The row is set before the signal is connected,
  // because chooseType() uses option widgets that are created further down.
  ListBox1->setCurrentRow(int(ChartType::Bar) - 1);
  connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) {
    // Qt reports row -1 when the list has no current item, which is no chart type.
    if (row >= 0) chooseType(ChartType(row + 1));
  });
  CheckBox3D = new QCheckBox(QStringLiteral("3&D:"));
  depthBar_ = new QScrollBar(Qt::Horizontal);
  depthBar_->setRange(0, 100);
  rotationBar_ = new QScrollBar(Qt::Horizontal);
  rotationBar_->setRange(0, 360);
  connect(CheckBox3D, &QCheckBox::toggled, this, [this](bool on) {
    model_.threeD = on;
    apply3D();
  });
  connect(depthBar_, &QScrollBar::valueChanged, this, [this](int v) {
    model_.depth = v;
    apply3D();
  });
  connect(rotationBar_, &QScrollBar::valueChanged, this, [this](int v) {
    model_.rotation = v;
    apply3D();
  });
  BitBtn1 = new QPushButton(QStringLiteral("확대"));
  BitBtn2 = new QPushButton(QStringLiteral("축소"));
  Button3 = new QPushButton(QStringLiteral("기본값"));
  Button3->setEnabled(false);
  connect(BitBtn1, &QPushButton::clicked, this, [this] {
    view_->chart()->zoom(1.2);
    model_.zoomed();
    Button3->setEnabled(true);
  });
  connect(BitBtn2, &QPushButton::clicked, this, [this] {
    // 0.8 is not the inverse of 1.2: one step in and one step out leave 1.2 * 0.8 = 0.96 of the
    // starting scale.
    view_->chart()->zoom(0.8);
    model_.zoomed();
    Button3->setEnabled(true);
  });
  connect(Button3, &QPushButton::clicked, this, [this] {
    view_->chart()->zoomReset();
    rebuild();  // the ranges the points gave, before any scroll
    model_.reset();
    Button3->setEnabled(false);
  });
  auto arrow = [this](const QString& caption, auto step) {
    auto* b = new QPushButton(caption);
    connect(b, &QPushButton::clicked, this, step);
    return b;
  };
  auto* left = arrow(QStringLiteral("◀"), [this] { scrollHorizontal(-10); });
  auto* right = arrow(QStringLiteral("▶"), [this] { scrollHorizontal(10); });
  auto* up = arrow(QStringLiteral("▲"), [this] { scrollVertical(10); });
  auto* down = arrow(QStringLiteral("▼"), [this] { scrollVertical(-10); });
  auto* print = new QPushButton(QStringLiteral("인쇄"));
  print->setToolTip(QStringLiteral("챠트를 인쇄합니다."));
  connect(print, &QPushButton::clicked, this, &ChartDialog::printPreview);
  auto* close = new QPushButton(QStringLiteral("닫기"));
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  stairs_ = new QCheckBox(QStringLiteral("계단식"));
  circled_ = new QCheckBox(QStringLiteral("Circled"));
  arrangement_ = new QComboBox;
  arrangement_->addItems({QStringLiteral("기본"), QStringLiteral("가로 정렬"),
                          QStringLiteral("세로 정렬"), QStringLiteral("세로 정렬 100%")});
  // These options have no copy in model_; the drawing code reads the widgets each time it runs.
  for (QCheckBox* box : {stairs_, circled_})
    connect(box, &QCheckBox::toggled, this, &ChartDialog::rebuild);
  // Connected after addItems(), which already makes entry 0 current and would otherwise start a
  // rebuild in the middle of construction.
  connect(arrangement_, &QComboBox::currentIndexChanged, this, &ChartDialog::rebuild);

  auto* controls = new QGridLayout;
  controls->addWidget(new QLabel(QStringLiteral("챠트 종류(&S):")), 0, 0);
  controls->addWidget(ListBox1, 1, 0, 6, 1);
  controls->addWidget(CheckBox3D, 0, 1);
  controls->addWidget(depthBar_, 1, 1);
  controls->addWidget(new QLabel(QStringLiteral("회전(&R):")), 2, 1);
  controls->addWidget(rotationBar_, 3, 1);
  controls->addWidget(stairs_, 4, 1);
  controls->addWidget(circled_, 5, 1);
  controls->addWidget(arrangement_, 6, 1);
  auto* buttons = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{BitBtn1, BitBtn2, Button3, left, right, up,
                                                    down, print, close})
    buttons->addWidget(w);
  // The controls were created without a parent. Putting their layouts under this one, which
  // belongs to the dialog, makes the dialog their parent and owner.
  auto* all = new QHBoxLayout(this);
  auto* side = new QVBoxLayout;
  side->addLayout(controls);
  side->addLayout(buttons);
  all->addLayout(side);
  all->addWidget(view_, 1);
  resize(1000, 600);
}

QChart* ChartDialog::chart() const { return view_->chart(); }

// load() is pure virtual and cannot run from the base constructor, so it waits for the first show.
// shown_ keeps a later show from loading again and losing the operator's choices.
void ChartDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  load();
  rebuild();
}

void ChartDialog::chooseType(ChartType type) {
  model_.type = type;
  // Moving the row emits currentRowChanged, which calls chooseType() once more. There the row
  // already matches, so the recursion stops after one level. A click in the list arrives with the
  // row already set.
  if (ListBox1->currentRow() != int(type) - 1) ListBox1->setCurrentRow(int(type) - 1);
  stairs_->setVisible(type == ChartType::Area);
  circled_->setVisible(type == ChartType::Pie);
  arrangement_->setVisible(type == ChartType::HorizontalBar ||
                           (look_.optionsOnBars && type == ChartType::Bar));
  rebuild();
}

// Discards the drawn series and axes and makes new ones from model_ and the option widgets. Ranges
// changed by scrolling go with the old axes, which is why the reset button calls this too.
void ChartDialog::rebuild() {
  QChart* c = view_->chart();
  c->removeAllSeries();
  // axes() returns a list of its own, so removing inside the loop does not disturb it.
  // removeAxis() hands ownership back to the caller, hence the delete.
  for (QAbstractAxis* axis : c->axes()) {
    c->removeAxis(axis);
    delete axis;
  }
  c->setAnimationOptions(look_.animated ? QChart::SeriesAnimations : QChart::NoAnimation);
  c->setTitle(cp949::toQString(title_));
  QFont titleFont = c->titleFont();
  titleFont.setPointSize(16);
  c->setTitleFont(titleFont);
  c->setTitleBrush(QBrush(Qt::blue));
  c->setLocalizeNumbers(true);
  c->setLocale(QLocale(QLocale::Korean, QLocale::SouthKorea));

  // The comparison series first, then the points' own.
  std::vector<std::pair<QString, std::vector<int64_t>>> series;
  if (model_.compared)
    series.emplace_back(cp949::toQString(model_.comparisonTitle), model_.comparison);
  std::vector<int64_t> own;
  QStringList labels;
  for (const reports::ChartPoint& p : model_.points) {
    own.push_back(p.value);
    labels << cp949::toQString(p.label);
  }
  // The points' own series must stay last: the pie labels, the name of the bars and the ring sizes
  // in apply3D() all find it by that position.
  series.emplace_back(cp949::toQString(model_.seriesTitle), own);

  const ChartType type = model_.type;
  std::vector<QAbstractSeries*> drawn;
  if (type == ChartType::Pie) {
    // Each series a ring of its own, the comparison inside.
    for (size_t k = 0; k < series.size(); ++k) {
      auto* pie = new QPieSeries;
      pie->setName(series[k].first);
      for (size_t i = 0; i < series[k].second.size(); ++i) {
        // value() gives an empty label when the comparison holds more entries than there are
        // points, where an index would run past the list.
        QPieSlice* slice = pie->append(labels.value(int(i)), double(series[k].second[i]));
        // Only the last series, the outer ring, shows its labels.
        slice->setLabelVisible(k + 1 == series.size());
      }
      drawn.push_back(pie);
    }
  } else if (type == ChartType::Bar || type == ChartType::HorizontalBar) {
    QAbstractBarSeries* bars =
        barSeries(type == ChartType::HorizontalBar, arrangement_->currentIndex());
    // All series become sets of one bar series, since stacking and the 100 % arrangement work only
    // among the sets of the same series.
    for (const auto& [title, values] : series) {
      auto* set = new QBarSet(title);
      for (int64_t v : values) *set << double(v);
      bars->append(set);
    }
    bars->setLabelsVisible(true);
    bars->setName(series.back().first);
    drawn.push_back(bars);
  } else {
    for (const auto& [title, values] : series) {
      QXYSeries* xy = nullptr;
      if (type == ChartType::Point || type == ChartType::Arrow) {
        auto* scatter = new QScatterSeries;
        if (type == ChartType::Arrow) scatter->setMarkerShape(QScatterSeries::MarkerShapeTriangle);
        xy = scatter;
      } else {
        xy = new QLineSeries;
      }
      // Each stepped value spans its whole category. Values 3 and 5 give the points (-0.5, 3),
      // (0.5, 3), (0.5, 5), (1.5, 5): two flat treads with the riser at the border between them.
      const bool steps = type == ChartType::Area && stairs_->isChecked();
      for (size_t i = 0; i < values.size(); ++i) {
        const double v = double(values[i]);
        if (steps) xy->append(double(i) - 0.5, v);
        xy->append(steps ? double(i) + 0.5 : double(i), v);
      }
      xy->setPointLabelsVisible(true);
      xy->setPointLabelsFormat(QStringLiteral("@yPoint"));
      // The line becomes the upper edge of the area. Only the area goes into drawn, so the line is
      // not added to the chart a second time.
      QAbstractSeries* one =
          type == ChartType::Area
              ? static_cast<QAbstractSeries*>(new QAreaSeries(static_cast<QLineSeries*>(xy)))
              : xy;
      one->setName(title);
      drawn.push_back(one);
    }
  }
  // The series must be in the chart before the axes are attached, because attachAxis() needs both
  // to belong to the same chart.
  for (QAbstractSeries* one : drawn) c->addSeries(one);

  const reports::AxisLayout layout = reports::axisLayout(type);
  if (layout.hasAxes) {
    auto* categories = new QBarCategoryAxis;
    categories->append(labels);
    categories->setTitleText(text(categoryCaption_, look_.categoryDefault));
    auto* values = new QValueAxis;
    values->setLabelFormat(QStringLiteral("%.0f"));
    values->setTitleText(text(valueCaption_, "매출액"));
    c->addAxis(categories, layout.categoriesOnRight ? Qt::AlignRight : Qt::AlignBottom);
    c->addAxis(values, layout.valuesAtBottom ? Qt::AlignBottom : Qt::AlignLeft);
    for (QAbstractSeries* one : drawn) {
      one->attachAxis(categories);
      one->attachAxis(values);
    }
  }
  // The new series still have Qt's default widths and angles, so this has to follow addSeries().
  apply3D();
}

// Setting the controls from model_ can emit their signals and so re-enter this method. That ends
// by itself: the handlers store the value just set, and Qt emits nothing when a value stays the
// same.
void ChartDialog::apply3D() {
  CheckBox3D->setChecked(model_.threeD);
  depthBar_->setEnabled(model_.depthEnabled());
  rotationBar_->setEnabled(model_.rotationEnabled());
  depthBar_->setValue(model_.depth);
  rotationBar_->setValue(model_.rotation);
  QChart* c = view_->chart();
  c->setDropShadowEnabled(model_.threeD);
  for (QAbstractSeries* s : c->series()) {
    // The width is a share of the category: depth 60 gives 0.6, and without 3D it is 0.5.
    if (auto* bars = qobject_cast<QAbstractBarSeries*>(s))
      bars->setBarWidth(model_.threeD ? model_.depth / 100.0 : 0.5);
    if (auto* pie = qobject_cast<QPieSeries*>(s)) {
      // The "Circled" choice counts only without 3D; with 3D the depth alone sets the size.
      const double size =
          model_.threeD ? model_.depth / 100.0 : (circled_->isChecked() ? 0.9 : 0.7);
      // With two rings the comparison takes the inner half.
      const bool inner = s != c->series().back();
      // Sizes are shares of the plot area. With two series and size 0.8, the inner pie gets 0.4
      // and the outer one 0.8 with a hole of 0.4, so the rings meet without overlapping.
      pie->setPieSize(inner ? size / 2 : size);
      pie->setHoleSize(c->series().size() > 1 && !inner ? size / 2 : 0);
      pie->setPieStartAngle(model_.threeD ? model_.rotation : 0);
      // The end stays 360 degrees past the start to keep the pie whole: rotation 90 runs from 90
      // to 450.
      pie->setPieEndAngle((model_.threeD ? model_.rotation : 0) + 360);
    }
  }
}

// A value axis gets a new range from scrollAxis(), while a category axis has no numeric range to
// shift, so the chart is scrolled by pixels: 10 % of a plot 600 wide is 60. A chart without
// horizontal axes does not move, yet still counts as scrolled.
void ChartDialog::scrollHorizontal(double percent) {
  QChart* c = view_->chart();
  for (QAbstractAxis* axis : c->axes(Qt::Horizontal)) {
    if (auto* values = qobject_cast<QValueAxis*>(axis)) {
      const reports::AxisRange r = reports::scrollAxis({values->min(), values->max()}, percent);
      values->setRange(r.min, r.max);
    } else {
      c->scroll(c->plotArea().width() * percent / 100.0, 0);
    }
  }
  model_.scrolled();
  Button3->setEnabled(true);
}

// Works as scrollHorizontal() does, with the vertical axes and the plot's height. In a chart with
// its values at the bottom, these arrows therefore move the categories.
void ChartDialog::scrollVertical(double percent) {
  QChart* c = view_->chart();
  for (QAbstractAxis* axis : c->axes(Qt::Vertical)) {
    if (auto* values = qobject_cast<QValueAxis*>(axis)) {
      const reports::AxisRange r = reports::scrollAxis({values->min(), values->max()}, percent);
      values->setRange(r.min, r.max);
    } else {
      c->scroll(0, c->plotArea().height() * percent / 100.0);
    }
  }
  model_.scrolled();
  Button3->setEnabled(true);
}

// F12 is taken here on the key press; the other keys go to QDialog, so Escape still closes the
// window.
void ChartDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F12) {
    printPreview();
    return;
  }
  QDialog::keyPressEvent(event);
}

void ChartDialog::printPreview() {
  QPrintPreviewDialog preview(this);
  preview.setWindowTitle(QStringLiteral("인쇄 미리보기"));
  // The preview emits this each time it needs its pages, for example after a change of page setup,
  // so the handler must be able to run repeatedly. It renders the live view, and the print
  // therefore shows the current zoom and scroll position.
  connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) {
    QPainter painter(printer);
    view_->render(&painter);
  });
  preview.exec();
}
