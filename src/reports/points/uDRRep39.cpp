// The points report dialog.
#include "reports/points/uDRRep39.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/AppContext.h"
#include "common/DialogButtons.h"
#include "common/KeyPreview.h"
#include "common/edit/xEdit.h"
#include "common/xModule.h"
#include "customers/selection/SelectionMark.h"
#include "data/tables/CustomerTables.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "reports/periods/ReportScope.h"
#include "reports/points/uDRPrt39.h"

namespace {

using Kind = reports::PointsCriterion::Kind;

// The names of the first seven orders by tag number; 8 and 9 keep the
// label's text.
const char* orderName(int tag) {
  static const char* const names[] = {"고객성명순", "고객정보순", "고객분류순", "관리번호순",
                                      "추천번호순", "추천실적순", "전체실적순"};
  // Tags start at 1 and the array at 0, so tag 5 reads names[4]. The null for other tags tells
  // showOrderName() to leave the label alone.
  return tag >= 1 && tag <= 7 ? names[tag - 1] : nullptr;
}

std::string trimmed(std::string text) {
  // A text of blanks only gives npos, which min() turns into the size, so everything is erased
  // instead of erase() getting a huge count.
  text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
  return reports::trimRight(std::move(text));
}

}  // namespace

// Builds the form, opens two cursors on the same table and selects the first criterion. The radio
// ids are the Kind values, which lets pressOk() cast the checked id back. The order label and the
// first criterion come last, because they need the cursors, buttons and fields set up before them.
TFormDRRep39::TFormDRRep39(AppContext& context, OrderPicker pickOrder, QWidget* parent)
    : QDialog(parent), context_(context) {
  passKeyReleasesToWindow(this);
  setObjectName(QStringLiteral("FormDRRep39"));
  setWindowTitle(QStringLiteral("보고서 (포인트 누적현황)"));
  auto number = [](const char* name) {
    auto* e = new TxEdit;
    e->setObjectName(QString::fromLatin1(name));
    e->SetText("      0");
    return e;
  };
  xEditP1 = number("xEditP1");
  xEditP21 = number("xEditP21");
  xEditP22 = number("xEditP22");
  criteria_ = new QButtonGroup(this);
  auto* grid = new QGridLayout;
  auto radio = [this, grid](const char* name, const QString& text, Kind kind, int row) {
    auto* b = new QRadioButton(text);
    b->setObjectName(QString::fromLatin1(name));
    criteria_->addButton(b, int(kind));
    grid->addWidget(b, row, 0);
  };
  radio("RadioButtonP1", {}, Kind::AtLeast, 0);
  grid->addWidget(xEditP1, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("포인트 이상인 고객만")), 0, 2, 1, 3);
  radio("RadioButtonP2", {}, Kind::Between, 1);
  grid->addWidget(xEditP21, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("에서")), 1, 2);
  grid->addWidget(xEditP22, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("포인트 사이의 고객만")), 1, 4);
  radio("RadioButtonP3", QStringLiteral(" 전체 고객의 포인트정보"), Kind::All, 2);
  connect(criteria_, &QButtonGroup::idClicked, this, [this](int id) { chooseCriterion(Kind(id)); });

  xEditName = new QLineEdit;
  xEditName->setObjectName(QStringLiteral("xEditName"));
  xEditName->setReadOnly(true);
  auto* table = new QPushButton(QStringLiteral("테이블"));
  // Without this a QPushButton in a dialog is an auto-default button, and Enter could press it.
  table->setAutoDefault(false);
  table->setEnabled(static_cast<bool>(pickOrder));
  if (pickOrder) {
    // The picker is captured by copy because the constructor's parameter is gone by the time of a
    // click. It works on listed_ directly, so the label is read back from that cursor's order
    // afterwards.
    connect(table, &QPushButton::clicked, this, [this, pickOrder] {
      pickOrder(this, listed_);
      showOrderName();
    });
  }
  auto* order = new QHBoxLayout;
  order->addWidget(new QLabel(QStringLiteral("정렬순서")));
  order->addWidget(xEditName);
  order->addWidget(table);
  gauge_ = new QProgressBar;
  gauge_->setValue(0);

  auto* all = new QVBoxLayout(this);
  all->addLayout(grid);
  all->addLayout(order);
  all->addWidget(gauge_);
  all->addLayout(okCancelButtons(this, [this] { pressOk(); }));

  // listed_ carries the user's order and the print's filter, while all_ stays unfiltered so that
  // referrals made by customers outside the selection still count.
  const xb::Status opened = DRSTableOpen(listed_, context.dataFolder());
  if (opened && DRSTableOpen(all_, context.dataFolder())) {
    // The list starts in order of total points until the picker changes it.
    listed_.setOrder("DRS05");
    all_.setOrder(0);
  } else if (!opened) {
    ShowError(opened.message());
  }
  showOrderName();
  keepFormPosition(this, "DRRep39", 290, 260);
  chooseCriterion(Kind::AtLeast);
}

void TFormDRRep39::chooseCriterion(Kind kind) {
  criteria_->button(int(kind))->setChecked(true);
  TxEdit* first = kind == Kind::AtLeast ? xEditP1 : kind == Kind::Between ? xEditP21 : nullptr;
  // The choice of all customers has no number field, so the focus stays where it is.
  if (!first) return;
  // Selecting the text lets typed digits replace the initial padded zero.
  first->selectAll();
  first->setFocus();
}

void TFormDRRep39::showOrderName() {
  // A closed table counts as order 0, which has no name.
  if (const char* name = orderName(listed_.isOpen() ? listed_.order() : 0))
    xEditName->setText(QString::fromUtf8(name));
}

// Reads the criterion, marks the matching rows with a fresh token, filters the list to that token
// and prints it. Both cursors must be open, as one supplies the rows and the other the referral
// trips. The filter stays set after printing, so each run clears it before marking; otherwise the
// walk would see only the previous selection.
void TFormDRRep39::pressOk() {
  if (!listed_.isOpen() || !all_.isOpen()) return;
  reports::PointsCriterion criterion;
  criterion.kind = Kind(criteria_->checkedId());
  std::string head;
  switch (criterion.kind) {
    case Kind::AtLeast:
      criterion.low = StrToInt64Loose(xEditP1->Text());
      // The heading repeats the typed text without its blanks, while the comparison uses the
      // parsed number: "   1000" prints as 1000.
      head = cp949::fromUtf8Lossy("포인트 누적현황 ( ") + trimmed(xEditP1->Text()) +
             cp949::fromUtf8Lossy("포인트 이상 )");
      break;
    case Kind::Between:
      // Both ends belong to the range: 100 to 500 takes in customers with exactly 100 or 500
      // points. A lower end above the upper one matches nobody.
      criterion.low = StrToInt64Loose(xEditP21->Text());
      criterion.high = StrToInt64Loose(xEditP22->Text());
      head = cp949::fromUtf8Lossy("포인트 누적현황 ( ") + trimmed(xEditP21->Text()) +
             cp949::fromUtf8Lossy(" 에서 ") + trimmed(xEditP22->Text()) +
             cp949::fromUtf8Lossy(" 포인트 사이 )");
      break;
    case Kind::All:
      head = cp949::fromUtf8Lossy("포인트 누적현황 ( 전체 )");
      break;
  }
  (void)listed_.setFilter({});  // clearing cannot be refused
  // All customers need no marking, so this choice writes nothing to the table and prints it
  // unfiltered.
  if (criterion.kind != Kind::All) {
    std::string token;
    // The token separates this run's rows from those that still carry the mark of an earlier run.
    xb::Status status = drawSelectionToken(listed_, kCustomerTokenDigits, &token);
    uint32_t marked = 0;
    if (status) {
      // The maximum is the number of keys in the current order, matching the row positions that
      // markPointsRows() reports while it chooses.
      gauge_->setMaximum(static_cast<int>(listed_.keyCount()));
      status = reports::markPointsRows(
          listed_, criterion, token, [this](uint32_t at) { gauge_->setValue(int(at)); }, &marked);
      gauge_->setValue(0);
    }
    // Each step runs only if the one before succeeded, so status holds the first failure and one
    // test below covers drawing, marking and filtering.
    if (status) status = listed_.setFilter(selectedFilter(token));
    if (!status) {
      // A list with rows missing must not print as if it were whole.
      ShowError(QStringLiteral("%1명을 표시한 뒤 중단되어 출력하지 않았습니다.\n%2")
                    .arg(marked)
                    .arg(status.message()));
      (void)listed_.setFilter({});  // clearing cannot be refused
      return;
    }
  }
  // The print object lives only for this statement, so the cursors and the heading outlast it.
  TDRPrt39(context_.dataFolder(), listed_, all_).PrintPointsList(head);
}

// F12 acts as OK on release. The constructor's passKeyReleasesToWindow() call comes first so that
// releases in the child fields reach this handler as well.
void TFormDRRep39::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F12) {
    pressOk();
    return;
  }
  QDialog::keyReleaseEvent(event);
}
