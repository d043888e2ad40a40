// The chart windows' common ground.
#include "reports/charts/ChartDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/CodePage.h"
#include "reports/charts/ChartCanvas.h"

using reports::ChartType;

namespace {

// The caller's text is CP949 while the fallback is a UTF-8 literal, so each takes its own
// conversion.
QString textOr(const std::string& cp949, const char* fallback) {
  return cp949.empty() ? QString::fromUtf8(fallback) : cp949::toQString(cp949);
}

// The controls' column beside the chart is narrow so the chart keeps the
// window's width for its title, legend and labels.
constexpr int kControlsWidth = 200;

}  // namespace

// Builds the controls and wires each one to model_. The look is kept by reference and must outlive
// the dialog. The caller's texts and values are not read here, since they are set after
// construction; showEvent() picks them up.
ChartDialog::ChartDialog(const ChartLook& look, QWidget* parent) : QDialog(parent), look_(look) {
  canvas_ = new ChartCanvas(model_);
  ListBox1 = new QListWidget;
  for (const char* item :
       {"1.Line / Strip", "2.Bar / Stacked", "3.Horizontal Bar/Stacked", "4.Area / Step",
        "5.Point XY / Scatter", "6.Pie", "7.Fast Line", "8.Arrow"})
    ListBox1->addItem(QString::fromLatin1(item));
  // Room for all eight rows at the first row's height, so the list needs no scrolling. The items
  // must already be in, because the hint for a row that does not exist is -1.
  ListBox1->setFixedHeight(ListBox1->sizeHintForRow(0) * reports::kChartTypes +
                           2 * ListBox1->frameWidth() + 4);
  // Selected before the signal is connected: chooseType() touches the check boxes, bars and combo
  // box, which do not exist yet.
  ListBox1->setCurrentRow(int(ChartType::Bar) - 1);
  connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) {
    // Rows count from 0 and types from 1, so row 5 is type 6, the pie. A list without a current
    // row reports -1, which changes nothing.
    if (row >= 0) chooseType(ChartType(row + 1));
  });
  auto* typeLabel = new QLabel(QStringLiteral("챠트 종류(&S):"));
  typeLabel->setBuddy(ListBox1);

  CheckBox3D = new QCheckBox(QStringLiteral("3&D:"));
  depthBar_ = new QScrollBar(Qt::Horizontal);
  depthBar_->setRange(0, 100);
  rotationBar_ = new QScrollBar(Qt::Horizontal);
  auto* rotationLabel = new QLabel(QStringLiteral("회전(&R):"));
  rotationLabel->setBuddy(rotationBar_);
  // Needs showPage() and not just a repaint, since the depth and rotation bars are enabled only in
  // 3D.
  connect(CheckBox3D, &QCheckBox::toggled, this, [this](bool on) {
    model_.setThreeD(on);
    showPage();
  });
  // Depth and rotation change no other control, so a repaint is enough for both bars.
  connect(depthBar_, &QScrollBar::valueChanged, this, [this](int v) {
    model_.setDepth(v);
    canvas_->update();
  });
  connect(rotationBar_, &QScrollBar::valueChanged, this, [this](int v) {
    model_.turn(v);
    canvas_->update();
  });

  BitBtn1 = new QPushButton(QStringLiteral("확대"));
  BitBtn2 = new QPushButton(QStringLiteral("축소"));
  Button3 = new QPushButton(QStringLiteral("기본값"));
  Button3->setEnabled(false);
  // The factors multiply up and do not cancel: one step in and one out leaves 1.2 * 0.8 = 0.96.
  // Button3 is the way back to exactly 1, and showPage() enables it after the first step.
  for (auto [button, factor] : {std::pair{BitBtn1, 1.2}, std::pair{BitBtn2, 0.8}})
    connect(button, &QPushButton::clicked, this, [this, factor] {
      model_.zoomBy(factor);
      showPage();
    });
  connect(Button3, &QPushButton::clicked, this, [this] {
    model_.reset();
    showPage();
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
  arrangementLabel_ = new QLabel(QStringLiteral("옵션"));
  arrangement_ = new QComboBox;
  // The entries stand in the order of BarArrangement, because the index is cast straight to it.
  arrangement_->addItems({QStringLiteral("기본"), QStringLiteral("가로 정렬"),
                          QStringLiteral("세로 정렬"), QStringLiteral("세로 정렬 100%")});
  // Stairs, circled and arrangement belong to the model as a whole, not to a page, so they survive
  // a change of type. showPage() does not copy them back into these controls.
  connect(stairs_, &QCheckBox::toggled, this, [this](bool on) {
    model_.stairs = on;
    canvas_->update();
  });
  connect(circled_, &QCheckBox::toggled, this, [this](bool on) {
    model_.circled = on;
    canvas_->update();
  });
  connect(arrangement_, &QComboBox::currentIndexChanged, this, [this](int i) {
    // A combo box without a selection reports -1, which counts as Plain.
    model_.arrangement = reports::BarArrangement(std::max(0, i));
    canvas_->update();
  });

  auto* side = new QVBoxLayout;
  side->addWidget(typeLabel);
  side->addWidget(ListBox1);
  side->addWidget(CheckBox3D);
  auto* depthRow = new QHBoxLayout;
  depthRow->addWidget(new QLabel(QStringLiteral("2D")));
  depthRow->addWidget(depthBar_, 1);
  depthRow->addWidget(new QLabel(QStringLiteral("3D")));
  side->addLayout(depthRow);
  side->addWidget(rotationLabel);
  side->addWidget(rotationBar_);
  side->addWidget(stairs_);
  side->addWidget(circled_);
  auto* optionRow = new QHBoxLayout;
  optionRow->addWidget(arrangementLabel_);
  optionRow->addWidget(arrangement_, 1);
  side->addLayout(optionRow);
  auto* buttons = new QGridLayout;
  buttons->addWidget(BitBtn1, 0, 0);
  buttons->addWidget(BitBtn2, 0, 1);
  buttons->addWidget(Button3, 0, 2);
  buttons->addWidget(up, 1, 1);
  buttons->addWidget(left, 2, 0);
  buttons->addWidget(right, 2, 2);
  buttons->addWidget(down, 3, 1);
  buttons->addWidget(print, 4, 0, 1, 2);
  buttons->addWidget(close, 4, 2);
  side->addLayout(buttons);
  side->addStretch(1);
  auto* sideWidget = new QWidget;
  sideWidget->setLayout(side);
  sideWidget->setFixedWidth(kControlsWidth);
  auto* all = new QHBoxLayout(this);
  all->addWidget(sideWidget);
  all->addWidget(canvas_, 1);
  // Enter acts in the focused control; no button is pressed by default.
  for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(false);
  resize(1000, 680);
}

void ChartDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A window hidden and shown again keeps its data, type and zoom; loading happens on the first
  // show only.
  if (shown_) return;
  shown_ = true;
  // load() comes first because it may change the model, including its type. Choosing that same
  // type again then brings the list, the option controls and the bars in line with it.
  load();
  canvas_->setTexts(texts());
  chooseType(model_.type);
}

reports::ChartTexts ChartDialog::texts() const {
  return {cp949::toQString(ChartTitle), textOr(CategoryCaption, look_.categoryDefault),
          textOr(ValueCaption, "매출액")};
}

// Serves both the list's signal and direct calls. The model changes first, because showPage()
// reads the page that belongs to the model's current type.
void ChartDialog::chooseType(ChartType type) {
  model_.chooseType(type, look_.undoZoomOnTypeStep);
  if (ListBox1->currentRow() != int(type) - 1) {
    // On a direct call the list has to follow; unblocked, its signal would run chooseType() a
    // second time.
    const QSignalBlocker quiet(ListBox1);
    ListBox1->setCurrentRow(int(type) - 1);
  }
  stairs_->setVisible(type == ChartType::Area);
  circled_->setVisible(type == ChartType::Pie);
  const bool options =
      type == ChartType::HorizontalBar || (look_.optionsOnBars && type == ChartType::Bar);
  arrangement_->setVisible(options);
  arrangementLabel_->setVisible(options);
  showPage();
}

// Copies from the model to the controls, the reverse of the signal handlers. Call it after any
// change that can affect a control's value or enabled state.
void ChartDialog::showPage() {
  const reports::ChartPage& page = model_.page();
  {
    // Without the blockers, setting the rotation bar would call turn(), which ends the orthogonal
    // view though nobody turned the chart, and setting the check box would re-enter showPage().
    const QSignalBlocker quiet3D(CheckBox3D), quietDepth(depthBar_), quietTurn(rotationBar_);
    CheckBox3D->setChecked(page.threeD);
    depthBar_->setValue(page.depth);
    // The range goes before the value, since a scroll bar clamps to its current range: coming from
    // a pie (0 to 90), a rotation of 270 would otherwise end up as 90.
    rotationBar_->setRange(model_.turnMinimum(), model_.turnMaximum());
    rotationBar_->setValue(model_.turnValue());
  }
  depthBar_->setEnabled(model_.depthEnabled());
  rotationBar_->setEnabled(model_.rotationEnabled());
  Button3->setEnabled(model_.resetEnabled());
  canvas_->update();
}

// The first scroll also makes the page resettable, hence showPage() for Button3.
void ChartDialog::scrollHorizontal(double percent) {
  model_.scrollHorizontal(percent);
  showPage();
}

void ChartDialog::scrollVertical(double percent) {
  model_.scrollVertical(percent);
  showPage();
}

void ChartDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F12) {
    printPreview();
    return;
  }
  // Other keys keep QDialog's handling, such as Esc closing the window.
  QDialog::keyPressEvent(event);
}

reports::ChartDrawing ChartDialog::paintPage(QPainter& painter, const QRectF& page) const {
  // The window's picture, scaled to the page with its proportions kept.
  const QSizeF shown = canvas_->size();
  // The smaller ratio wins so that nothing is cut off: an 800 x 600 canvas on a 4000 x 6000 page
  // gives min(5, 10) = 5 and fills 4000 x 3000 from the page's top left.
  const double scale = std::min(page.width() / shown.width(), page.height() / shown.height());
  painter.save();
  painter.translate(page.topLeft());
  painter.scale(scale, scale);
  // Laid out at the canvas's size and enlarged by the painter, so line breaks and proportions
  // match the window. The canvas's own drawing() is left untouched.
  reports::ChartDrawing drawing =
      reports::ChartRenderer(model_, canvas_->texts()).paint(painter, QRectF(QPointF(0, 0), shown));
  painter.restore();
  return drawing;
}

void ChartDialog::printPreview() {
  QPrintPreviewDialog preview(this);
  preview.setWindowTitle(QStringLiteral("인쇄 미리보기"));
  // The preview can ask for the page repeatedly, for instance after a change of paper or
  // orientation, so each request paints afresh with its own painter.
  connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) {
    QPainter painter(printer);
    paintPage(painter, QRectF(painter.viewport()));
  });
  preview.exec();
}
