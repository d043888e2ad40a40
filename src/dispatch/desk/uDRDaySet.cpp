// The reception settings window.
#include "dispatch/desk/uDRDaySet.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "common/DialogButtons.h"
#include "common/KeyPreview.h"
#include "common/xModuleSettings.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"

namespace {

// Builds the reception settings window from tables and moves values between its controls and a
// DaySetValues. The tables tie each caption to a group and to a member of that struct, so the
// constructor makes the controls in one loop and records each with its member. Those recorded
// pairs then serve loading, saving and the lookups check() and edit(). Radio groups are handled
// apart, their button ids being the stored numbers. The values are read once, after all controls
// exist, and written only by OK or F12, which closes the window if the write succeeds.
const char* const kDaySetPositionKey = "DRDaySet";

using Flag = bool DaySetValues::*;
using Text = std::string DaySetValues::*;

// One check box: the group it is shown in, the DaySetValues member it edits and its UTF-8 caption.
// A new row is enough to have a flag shown, loaded and saved here. The group must be one of the
// keys in the constructor's list; otherwise no control is made and the flag keeps its default when
// OK collects the values.
struct CheckRow {
  const char* group;
  Flag flag;
  const char* caption;
};

// The check boxes, by group, in the window's order.
const CheckRow kChecks[] = {
    {"points", &DaySetValues::referrerPoints, "4. 운행요금 원당 1 포인트를 추천인에게 누적합니다."},
    {"points", &DaySetValues::roundFare,
     "5. 포인트 누적시, 요금을 천단위에서 반올림합니다. ( 2만5천 -> 3만 )"},
    {"points", &DaySetValues::noShopPoints,
     "6. 업소 접수자료인 경우 고객의 잔여포인트를 누적하지 않습니다."},
    {"reception", &DaySetValues::thousands,
     "1. 2자리이하 입력시 천단위 금액으로 처리합니다. ( 25 -> 25,000 )"},
    {"reception", &DaySetValues::overwriteRouteFare,
     "2. 기존 구간요금을 최근에 입력한 요금으로 변경합니다."},
    {"reception", &DaySetValues::driverDayTotals,
     "3. 드라이버 지정시 금일 운행횟수,운행금액을 확인합니다."},
    {"reception", &DaySetValues::allListShowsCancels,
     "4. {운행일보-전체자료}에 접수취소 자료도 표시합니다."},
    {"reception", &DaySetValues::hideCounts,
     "5. 접수시 건수(대기/운행/취소/전체)를 표시하지 않습니다."},
    {"reception", &DaySetValues::boldGrid,
     "6. {운행일보-접수자료} 제목은 빨간색, 글씨는 굵게 표시합니다."},
    {"reception", &DaySetValues::op, "7. 접수 담당자를 지정한 이름으로 설정합니다."},
    {"reception", &DaySetValues::autoCid,
     "8. 네트워크에서 발신자 현황 자동표시(팝업) 기능을 사용합니다. (상황 실장은 배차업무 "
     "우선이므로 본 기능을 체크하지 마십시오)"},
    {"reception", &DaySetValues::autoDrive,
     "9. 접수 저장시 운행으로 자동 처리합니다. (기사 배차 생략)"},
    {"reception", &DaySetValues::callInc,
     "A. 기존 고객 발신시, 거래횟수를 증가(+) 합니다.(프로그램 재시작 적용)"},
    {"notice", &DaySetValues::notice, "1. 금일 예약한 고객정보를 지정한 분 이전에 알려줍니다."},
    {"deposit", &DaySetValues::truncateDeposit,
     "5. 입금액을 백단위에서 절삭합니다. (4천5백 -> 4천)"},
    {"deposit", &DaySetValues::stampDepositDate,
     "6. 드라이버 지정시 현재 운행일자로 자동 입금처리합니다."},
    {"sms", &DaySetValues::messageCustomer,
     "1. 드라이버 문자메세지 전송시, 고객에게도 문자메세지를 전송합니다."},
    {"sms", &DaySetValues::quotePoints, "고객에게 문자메세지 전송시, 잔여포인트도 표시합니다."},
    {"sms", &DaySetValues::driverTripCount,
     "2. 드라이버 문자메세지 전송시, 금일 운행횟수(시간)도 표시합니다."}};

// The same scheme for the text settings. The constructor looks up operatorName and four amounts
// through edit() and uses the results at once, so these rows must stay.
const struct {
  const char* group;
  Text text;
  const char* caption;
} kEdits[] = {{"points", &DaySetValues::countPoints, "1회 이용시 포인트"},
              {"points", &DaySetValues::ratioPoints, "운행요금의 퍼센트(%)"},
              {"points", &DaySetValues::wonPerPoint, "1 포인트당 운행요금(원)"},
              {"points", &DaySetValues::referrerWonPerPoint, "추천인 1 포인트당 운행요금(원)"},
              {"reception", &DaySetValues::operatorName, "접수 담당자"},
              {"notice", &DaySetValues::noticeMinutes, "알림(분 이전)"},
              {"deposit", &DaySetValues::depositPercent, "입금액 퍼센트(%)"}};

// Makes one exclusive choice with ids counted from 1, so the first caption is 1 and the third is
// 3. These ids are loaded from and saved to the settings as they are; putting a caption in between
// would change the meaning of numbers already stored.
QButtonGroup* radios(QWidget* owner, QVBoxLayout* layout,
                     std::initializer_list<const char*> captions) {
  auto* group = new QButtonGroup(owner);
  int id = 1;
  for (const char* caption : captions) {
    auto* radio = new QRadioButton(QString::fromUtf8(caption));
    group->addButton(radio, id++);
    layout->addWidget(radio);
  }
  return group;
}

// Room the window manager's title bar and frame take above and below.
constexpr int kTitleBarRoom = 48;

}  // namespace

// The order matters: controls first, then the window's size from their size hints, then the
// values, and last the handlers that look controls up by member.
TFormDRDaySet::TFormDRDaySet(std::filesystem::path iniFile, QWidget* parent,
                             std::function<void(QWidget*)> openFareTable)
    : PlacedDialog(kDaySetPositionKey, parent), ini_(std::move(iniFile)) {
  setWindowTitle(QStringLiteral("환경설정(운행접수)"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("환경설정")));
  layout->addLayout(tickToApplyNote());
  // The groups are taller than the office's screen: they scroll, and OK
  // and cancel stay below them in sight.
  auto* content = new QWidget;
  auto* groupsLayout = new QVBoxLayout(content);
  groupsLayout->setContentsMargins(0, 0, 0, 0);
  const std::pair<const char*, const char*> groups[] = {
      {"points", " 포인트 관련 설정 "},
      {"reception", " 운행접수 관련 설정 "},
      {"notice", " 예약 통보 설정 (예약통보 Agent) "},
      {"deposit", " 사납금 처리 설정 "},
      {"sms", " 문자 메세지 서비스 "}};
  // Within a group the radios come first, then the check boxes, then the edits, whatever numbers
  // their captions carry.
  for (const auto& [key, title] : groups) {
    auto* box = new QGroupBox(QString::fromUtf8(title));
    auto* inner = new QVBoxLayout(box);
    // A std::string, so that the comparisons below go by text and not by the addresses of the
    // literals.
    const std::string group = key;
    if (group == "points")
      points_ = radios(this, inner,
                       {"1. 1회 이용시마다 포인트를 이용실적으로 누적합니다.",
                        "2. 운행요금의 퍼센트(%)를 포인트로 이용실적에 누적합니다.",
                        "3. 운행요금 원당 1 포인트를 이용실적으로 누적합니다."});
    if (group == "deposit") {
      deposits_ = radios(this, inner,
                         {"1. 정액 - 운행요금 전액(100%)을 입금액으로 처리",
                          "2. 정액 - 운행요금에 따른 입금액 테이블 금액을 적용",
                          "3. 정률 - 운행요금의  퍼센트(%)를 입금액으로 적용",
                          "4. 정률 - 드라이버별로 지정한 입금액(%)을 드라이버 지정시 적용"});
      auto* fareTable = new QPushButton(QStringLiteral("입금액 테이블"));
      fareTable->setObjectName(QStringLiteral("BitBtnCostTable"));
      // Push buttons in a QDialog are auto-default unless told otherwise, and Enter pressed in an
      // edit could then open the table.
      fareTable->setAutoDefault(false);
      fareTable->setEnabled(static_cast<bool>(openFareTable));
      // The lambda holds its own copy of the function, since the parameter is gone once the
      // constructor returns.
      if (openFareTable)
        connect(fareTable, &QPushButton::clicked, this,
                [this, openFareTable] { openFareTable(this); });
      inner->addWidget(fareTable, 0, Qt::AlignLeft);
    }
    if (group == "sms")
      sms_ = radios(this, inner,
                    {"1. 슈어엠 표준형 문자 서비스를 사용합니다.(2003.07 이후 서비스)",
                     "2. 아시안 문자 메세지 (서비스 중지)"});
    // Goes through the whole table for each group and takes the rows that match, so rows appear in
    // table order.
    for (const CheckRow& row : kChecks) {
      if (group != row.group) continue;
      auto* check = new QCheckBox(QString::fromUtf8(row.caption));
      inner->addWidget(check);
      checks_.push_back({row.flag, check});
    }
    for (const auto& row : kEdits) {
      if (group != row.group) continue;
      auto* line = new QHBoxLayout;
      auto* e = new QLineEdit;
      line->addWidget(new QLabel(QString::fromUtf8(row.caption)));
      line->addWidget(e);
      inner->addLayout(line);
      edits_.push_back({row.text, e});
    }
    groupsLayout->addWidget(box);
  }
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("ScrollBoxGroups"));
  scroll->setFrameShape(QFrame::NoFrame);
  // Lets the content widget follow the width of the scroll area instead of keeping its own size.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidget(content);
  // There is no horizontal scroll bar, so the area must be wide enough for the widest group plus
  // the vertical bar; otherwise the ends of long captions would be out of reach.
  scroll->setMinimumWidth(content->sizeHint().width() +
                          scroll->verticalScrollBar()->sizeHint().width());
  // The stretch of 1 gives spare height to the groups, while the note and the buttons keep theirs.
  layout->addWidget(scroll, 1);
  const OkCancelRow buttons = okCancelRow(this);
  connect(buttons.ok, &QPushButton::clicked, this, &TFormDRDaySet::BitBtnOKClick);
  layout->addLayout(buttons.row);
  // As tall as the groups need, at most the screen's height less a title bar.
  const int room = screen()->availableGeometry().height() - kTitleBarRoom;
  // The window's height with the scroll area's own hint replaced by the full height of its
  // content. With hints of 500 for the window, 300 for the area and 900 for the content this is
  // 1100; on a screen with 768 available the room is 720, so the window becomes 720 high and
  // scrolls.
  const int whole =
      sizeHint().height() - scroll->sizeHint().height() + content->sizeHint().height();
  resize(sizeHint().width(), std::min(whole, room));

  const DaySetValues v = readDaySetValues(IniFile(ini_));
  for (auto& [flag, box] : checks_) box->setChecked(v.*flag);
  for (auto& [text, e] : edits_) e->setText(cp949::toQString(v.*text));
  // The stored number has to be the id of a button: 1 to 3 for points, 1 to 4 for deposits, 1 or 2
  // for messages. button() returns null for anything else.
  points_->button(v.pointRadio)->setChecked(true);
  deposits_->button(v.depositRadio)->setChecked(true);
  sms_->button(v.smsRadio)->setChecked(true);
  // A radio with an amount beside it hands the focus to that amount, its
  // text selected, so the amount is typed over at once.
  const std::pair<QAbstractButton*, Text> amountRadios[] = {
      {points_->button(1), &DaySetValues::countPoints},
      {points_->button(2), &DaySetValues::ratioPoints},
      {points_->button(3), &DaySetValues::wonPerPoint},
      {deposits_->button(3), &DaySetValues::depositPercent}};
  for (const auto& [radio, text] : amountRadios) {
    QLineEdit* amount = edit(text);
    // Bound to clicked, which setChecked() does not emit, so only the user's choice moves the
    // focus. The edit is the timer's context object, so the call is dropped if the edit is
    // destroyed first.
    connect(radio, &QAbstractButton::clicked, this, [amount] {
      // After the click has done its own focusing.
      QTimer::singleShot(0, amount, [amount] {
        amount->setFocus();
        amount->selectAll();
      });
    });
  }
  edit(&DaySetValues::operatorName)->installEventFilter(this);
  loadPosition(170, 40);
  // The window opens with the focus on cancel, so keys typed before a control is entered do not
  // change a setting.
  buttons.cancel->setFocus();
}

bool TFormDRDaySet::eventFilter(QObject* watched, QEvent* event) {
  // The operator's name is selected on entering: a new name replaces it.
  if (event->type() == QEvent::FocusIn) {
    auto* name = qobject_cast<QLineEdit*>(watched);
    // Put off until the event loop runs again, because a mouse press that brings the focus also
    // places the text cursor and would undo a selection made now.
    if (name) QTimer::singleShot(0, name, &QLineEdit::selectAll);
  }
  return QDialog::eventFilter(watched, event);
}

// Finds the box by comparing member pointers; null when the flag has no row in kChecks.
QCheckBox* TFormDRDaySet::check(Flag flag) const {
  for (const auto& [f, box] : checks_)
    if (f == flag) return box;
  return nullptr;
}

QLineEdit* TFormDRDaySet::edit(Text text) const {
  for (const auto& [t, e] : edits_)
    if (t == text) return e;
  return nullptr;
}

// Collects every control into a fresh DaySetValues. A member without a control here is handed to
// writeDaySetValues with its default.
void TFormDRDaySet::BitBtnOKClick() {
  DaySetValues v;
  for (const auto& [flag, box] : checks_) v.*flag = box->isChecked();
  for (const auto& [text, e] : edits_) v.*text = cp949::fromQStringLossy(e->text());
  // One button of each group is checked by the constructor, and an exclusive group cannot be
  // cleared by clicking, so this is an id and not -1.
  v.pointRadio = points_->checkedId();
  v.depositRadio = deposits_->checkedId();
  v.smsRadio = sms_->checkedId();
  IniFile ini(ini_);
  // If writing fails, the window stays open with all entries in place.
  if (writeDaySetValues(ini, v)) accept();
}

void TFormDRDaySet::keyPressEvent(QKeyEvent* event) {
  if (!runKeyAction({{Qt::Key_F12, [this] { BitBtnOKClick(); }}}, event->key()))
    QDialog::keyPressEvent(event);
}
