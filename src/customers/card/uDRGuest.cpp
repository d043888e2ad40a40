// The customer card window.
#include "customers/card/uDRGuest.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/AppContext.h"
#include "common/KeyPreview.h"
#include "common/calendar/xCalendar.h"
#include "common/edit/xEdit.h"
#include "common/postcode/xPostCode.h"
#include "common/xModuleSettings.h"
#include "common/xModuleText.h"
#include "common/xTable.h"
#include "customers/card/CardSettings.h"
#include "customers/card/CustomerDelete.h"
#include "customers/card/CustomerSave.h"
#include "customers/card/DuplicateCheck.h"
#include "customers/card/uDRGuestAll.h"
#include "customers/card/uDRGuestHistory.h"
#include "customers/card/uDRGuestSeek.h"
#include "customers/card/uDRGuestSort.h"
#include "customers/card/uDRPrtA0.h"
#include "customers/ledger/CashLedger.h"
#include "customers/ledger/uLstMain.h"
#include "customers/pictures/PictureFile.h"
#include "customers/pictures/uBPImage.h"
#include "customers/pictures/uSLImage.h"
#include "customers/registers/RecordListModel.h"
#include "data/tables/CodeTables.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"

namespace {

// Shows one customer at a time and lets the operator add, change, delete, search and print
// customers. mode_ holds one of the three captions below and decides which commands run: while it
// is not the viewing one, only saving, cancelling and the entry aids act. ShowCustomer reads the
// current DRM row into view_, fills the widgets and keeps what they then hold in shownEntry_ and
// shownStats_, against which a later save finds the operator's changes. Buttons and keys lead to
// the same command methods, and most commands end by drawing the card again.
const QString kViewing = QStringLiteral("조회");
const QString kEntering = QStringLiteral("입력");
const QString kChanging = QStringLiteral("수정");

// Windows colour FAEADF (blue, green, red): the light blue of viewing.
const QColor kViewingColour(0xDF, 0xEA, 0xFA);

// Table and field texts are CP949; they pass through here wherever a plain Qt widget shows them.
QString q(const std::string& cp949Text) { return cp949::toQString(cp949Text); }

// Suggestions only: the combo box is editable, so a customer's mail site need not be among them.
const char* const kMailSites[] = {"hanmail.net", "naver.com",   "nate.com",  "gmail.com",
                                  "hotmail.com", "yahoo.co.kr", "korea.com", "empal.com"};

// Blanks the mask may leave around the number are trimmed off, so short counters carry no padding
// into the field. statsFromFields reads the text back into a number.
std::string counterText(int64_t value, const char* mask) {
  return TrimStr(NumberMaskFormat(std::to_string(value), mask));
}

// Columns of the trip list, filled from drh. The fare is the one column that is right-aligned and
// run through formatNumber; the others show their field as it is.
std::vector<TableColumn> tripColumns() {
  const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
  return {{"DRH41", QStringLiteral("서비스"), 4},
          {"DRH04", QStringLiteral("접수일자"), 10},
          {"DRH15", QStringLiteral("시간"), 5},
          {"DRH10", QStringLiteral("드라이버"), 8},
          {"DRH11", QStringLiteral("운행요금"), 9, WidthUnit::Characters, right, formatNumber},
          {"DRH06", QStringLiteral("출발지"), 12},
          {"DRH08", QStringLiteral("도착지"), 12}};
}

// Columns of the referred customers. The list is loaded from the statistics table drs, so number,
// name and vehicle here are that table's fields, not those of the customer row.
std::vector<TableColumn> referralColumns() {
  const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
  return {{"SLM05", QStringLiteral("고객번호"), 8},
          {"SLM01", QStringLiteral("고객성명"), 10},
          {"SLM02", QStringLiteral("차량번호"), 12},
          {"DRS03", QStringLiteral("이용실적"), 7, WidthUnit::Characters, right, formatNumber},
          {"DRS06", QStringLiteral("최근거래일"), 10}};
}

// Makes a text field with either a format or a length limit. A format wins: for xEditSLM05 the 10
// is ignored because a mask is given, while xEditSLM01 has no mask and gets the limit 10. A length
// of 0 sets no limit.
TxEdit* edit(const char* name, const char* format, int maxLength) {
  auto* e = new TxEdit;
  e->setObjectName(QString::fromUtf8(name));
  if (*format) e->SetTextFormat(format);
  if (maxLength > 0 && !*format) e->SetMaxLength(maxLength);
  return e;
}

// Rows of the card's groups stand close, so that the card with its lists
// keeps its client area of 1010 x 606.
constexpr int kCardRowSpacing = 3;

// Without a focus policy a click leaves the focus in the field being edited. So pressing a button
// causes no FocusOut on the number field, and the keys go on arriving at that field.
QPushButton* button(const char* text, const char* name, const char* hint) {
  auto* b = new QPushButton(QString::fromUtf8(text));
  b->setObjectName(QString::fromUtf8(name));
  if (*hint) b->setToolTip(QString::fromUtf8(hint));
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

// A caption that opens an aid when clicked (the starred labels).
QPushButton* aidLabel(const char* text, const char* name) {
  QPushButton* b = button(text, name, "");
  b->setFlat(true);
  return b;
}

// Changes the background on a copy of the field's own palette, so its other colours stay as they
// are.
void setViewingColour(TxEdit* e, bool viewing) {
  QPalette p = e->palette();
  p.setColor(QPalette::Base, viewing ? kViewingColour : QColor(Qt::white));
  e->setPalette(p);
}

// Common set-up of both lists: read-only, whole rows selected, and rows as high as the font plus 4
// pixels so that more of them fit.
void grid(QTableView* view, QAbstractItemModel* model) {
  view->setModel(model);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->verticalHeader()->hide();
  view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
}

}  // namespace

// Builds the window but opens no table; showEvent does that when the window first appears. Until
// then the commands that test isOpen() or a shown row do nothing.
TFormDRGuest::TFormDRGuest(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Tool),
      context_(context),
      card_(tables_),
      mode_(kViewing) {
  setObjectName(QStringLiteral("FormDRGuest"));
  setWindowTitle(QStringLiteral("고객자료관리"));
  buildWidgets();
  resize(1010, 606);
  FormPositionLoad(this, "DRGuest", 100, 2);
  // Has to follow buildWidgets, since a widget made later would not be watched. The search for
  // children goes down all levels, so it also reaches the fields inside the group boxes and the
  // line edit inside the mail combo box.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  LeaveEditMode();
}

TFormDRGuest::~TFormDRGuest() = default;

// Makes the widgets without a parent; the layouts hand them to the window or to a group box once
// they are installed. Which of the two owns a widget matters later, because the modes switch the
// fields by group box and the buttons by their parent.
void TFormDRGuest::buildWidgets() {
  StaticTextHead = new QLabel(kViewing);
  StaticTextHead->setObjectName(QStringLiteral("StaticTextHead"));
  StaticTextRec = new QLabel;
  StaticTextRec->setObjectName(QStringLiteral("StaticTextRec"));
  StaticTextSORT = new QLabel;
  StaticTextSORT->setObjectName(QStringLiteral("StaticTextSORT"));
  StaticTextLAST = new QLabel;
  StaticTextLAST->setObjectName(QStringLiteral("StaticTextLAST"));
  StaticTextDRS07 = new QLabel;
  StaticTextDRS07->setObjectName(QStringLiteral("StaticTextDRS07"));
  QFont big = StaticTextDRS07->font();
  big.setPointSize(big.pointSize() * 2);
  StaticTextDRS07->setFont(big);
  LabelDRS77 = new QLabel;
  LabelDRS77->setObjectName(QStringLiteral("LabelDRS77"));

  xEditSLM05 = edit("xEditSLM05", "9999999999", 10);
  xEditSLM07 = edit("xEditSLM07", "9999.99.99", 10);
  xEditSLM04 = edit("xEditSLM04", "", 10);
  xEditSLM01 = edit("xEditSLM01", "", 10);
  xEditSLM02 = edit("xEditSLM02", "", 26);
  xEditDRM05 = edit("xEditDRM05", "", 14);
  xEditSLM12 = edit("xEditSLM12", "###-##########", 14);
  xEditSLM27 = edit("xEditSLM27", "###-##########", 14);
  // Entering a telephone selects the number after its area code, so typing
  // replaces the number and keeps the area.
  xEditSLM12->SetEntrySelection(2, 10);
  // The two telephones differ only in where the selection starts: 2 for the mobile field and 4 for
  // this one.
  xEditSLM27->SetEntrySelection(4, 10);
  xEditSLM22 = edit("xEditSLM22", "", 40);
  xEditSLM23 = edit("xEditSLM23", "", 40);
  xEditSLM21 = edit("xEditSLM21", "999-999", 7);
  xEditSLM18 = edit("xEditSLM18", "", 20);
  xEditSLM51 = edit("xEditSLM51", "9999.99.99", 10);
  xEditSLM52 = edit("xEditSLM52", "9999.99.99", 10);
  xEditSLM53 = edit("xEditSLM53", "9999.99.99", 10);
  xEditDRD06 = edit("xEditDRD06", "", 12);
  xEditDRM01 = edit("xEditDRM01", "", 28);
  xEditDRD08 = edit("xEditDRD08", "", 12);
  xEditDRM02 = edit("xEditDRM02", "", 28);
  xEditDRS01 = edit("xEditDRS01", "", 10);
  xEditDRS02 = edit("xEditDRS02", "", 10);
  // The referrer's number and name are filled only by fillFields and PickReferrer, both at once,
  // so typing cannot make them name two different customers.
  xEditDRS01->setReadOnly(true);
  xEditDRS02->setReadOnly(true);
  // The counters pass 0 because their mask already limits what can be typed.
  xEditDRS03 = edit("xEditDRS03", "999,999", 0);
  xEditDRS04 = edit("xEditDRS04", "999,999", 0);
  xEditDRS05 = edit("xEditDRS05", "999,999", 0);
  xEditDRS06 = edit("xEditDRS06", "9999.99.99", 10);
  xEditDRS07 = edit("xEditDRS07", "999,999", 0);
  xEditDRS08 = edit("xEditDRS08", "99,999,999", 0);
  ComboBoxMailSite = new QComboBox;
  ComboBoxMailSite->setObjectName(QStringLiteral("ComboBoxMailSite"));
  // Being editable gives the combo box a line edit of its own, which eventFilter compares against
  // to move on after Enter.
  ComboBoxMailSite->setEditable(true);
  for (const char* site : kMailSites) ComboBoxMailSite->addItem(QString::fromLatin1(site));
  Memo88 = new QPlainTextEdit;
  Memo88->setObjectName(QStringLiteral("Memo88"));
  CheckBoxExPost = new QCheckBox(QStringLiteral("우편번호부검색제외"));
  CheckBoxExPost->setObjectName(QStringLiteral("CheckBoxExPost"));

  // These captions stand inside the customer group, so they go dead with it while viewing.
  // pickDate and pickClass test the group as well, since Enter in a field can also lead there.
  QPushButton* labelSLM07 = aidLabel("*등록일자", "LabelSLM07");
  QPushButton* labelSLM04 = aidLabel("*고객분류", "LabelSLM04");
  QPushButton* labelSLM51 = aidLabel("*기념일-1\n(본인생일)", "LabelSLM51");
  QPushButton* labelSLM52 = aidLabel("*기념일-2\n(결혼기념일)", "LabelSLM52");
  QPushButton* labelSLM53 = aidLabel("*기념일-3\n(배우자생일)", "LabelSLM53");
  connect(labelSLM04, &QPushButton::clicked, this, &TFormDRGuest::pickClass);
  connect(labelSLM07, &QPushButton::clicked, this, [this] { pickDate(xEditSLM07); });
  connect(labelSLM51, &QPushButton::clicked, this, [this] { pickDate(xEditSLM51); });
  connect(labelSLM52, &QPushButton::clicked, this, [this] { pickDate(xEditSLM52); });
  connect(labelSLM53, &QPushButton::clicked, this, [this] { pickDate(xEditSLM53); });

  GroupBoxCustomer = new QGroupBox(QStringLiteral("고객신상"));
  auto* c = new QGridLayout(GroupBoxCustomer);
  c->setVerticalSpacing(kCardRowSpacing);
  auto label = [](const char* text) { return new QLabel(QString::fromUtf8(text)); };
  auto* addressLabel = label("주    소");
  addressLabel->setToolTip(QStringLiteral(
      "주소는 동 이름만 입력하십시오 (\"서울시 성북구 창1동 \"이 아니라 \"창1동\")."));
  auto* mail = new QHBoxLayout;
  mail->addWidget(xEditSLM18);
  mail->addWidget(label("@"));
  mail->addWidget(ComboBoxMailSite);
  // The last widget of each line advances the row, so the order of these statements is the order
  // on screen. A new line has to end with its own row++.
  int row = 0;
  c->addWidget(label("고객번호"), row, 0);
  c->addWidget(xEditSLM05, row, 1);
  c->addWidget(labelSLM07, row, 2);
  c->addWidget(xEditSLM07, row++, 3);
  c->addWidget(labelSLM04, row, 0);
  c->addWidget(xEditSLM04, row, 1);
  c->addWidget(label("고객성명"), row, 2);
  c->addWidget(xEditSLM01, row++, 3);
  c->addWidget(label("차량정보"), row, 0);
  c->addWidget(xEditSLM02, row, 1);
  c->addWidget(label("회원번호"), row, 2);
  c->addWidget(xEditDRM05, row++, 3);
  c->addWidget(label("휴 대 폰"), row, 0);
  c->addWidget(xEditSLM12, row, 1);
  c->addWidget(label("전화번호"), row, 2);
  c->addWidget(xEditSLM27, row++, 3);
  c->addWidget(addressLabel, row, 0);
  // The grid has four columns; the first address line takes two of them to leave the fourth for
  // the postcode.
  c->addWidget(xEditSLM22, row, 1, 1, 2);
  c->addWidget(xEditSLM21, row++, 3);
  c->addWidget(xEditSLM23, row++, 1, 1, 3);
  c->addWidget(label("E - Mail"), row, 0);
  c->addLayout(mail, row++, 1, 1, 3);
  c->addWidget(labelSLM51, row, 0);
  c->addWidget(xEditSLM51, row, 1);
  c->addWidget(labelSLM52, row, 2);
  c->addWidget(xEditSLM52, row++, 3);
  c->addWidget(labelSLM53, row, 0);
  c->addWidget(xEditSLM53, row++, 1);
  c->addWidget(label("출 발 지"), row, 0);
  c->addWidget(xEditDRD06, row, 1);
  c->addWidget(label("(위치)"), row, 2);
  c->addWidget(xEditDRM01, row++, 3);
  c->addWidget(label("도 착 지"), row, 0);
  c->addWidget(xEditDRD08, row, 1);
  c->addWidget(label("(위치)"), row, 2);
  c->addWidget(xEditDRM02, row++, 3);
  c->addWidget(CheckBoxExPost, row++, 1, 1, 3);

  GroupBoxReferrer = new QGroupBox(QStringLiteral("당신을 추천한 고객정보"));
  auto* r = new QGridLayout(GroupBoxReferrer);
  r->setVerticalSpacing(kCardRowSpacing);
  BitBtnReferrer = button("추천고객검색", "BitBtnReferrer", "");
  QPushButton* referrerName = aidLabel(" 고객성명", "LabelDRS02");
  // Selects the name only after a customer was really picked; a cancelled search leaves the focus
  // where it was.
  connect(referrerName, &QPushButton::clicked, this, [this] {
    if (PickReferrer()) {
      xEditDRS02->selectAll();
      xEditDRS02->setFocus();
    }
  });
  connect(BitBtnReferrer, &QPushButton::clicked, this, &TFormDRGuest::PickReferrer);
  r->addWidget(referrerName, 0, 0);
  r->addWidget(xEditDRS02, 0, 1);
  r->addWidget(label("고객번호"), 1, 0);
  r->addWidget(xEditDRS01, 1, 1);
  r->addWidget(BitBtnReferrer, 2, 1);

  GroupBoxPoints = new QGroupBox(QStringLiteral("마일리지(포인트)"));
  auto* p = new QGridLayout(GroupBoxPoints);
  p->setVerticalSpacing(kCardRowSpacing);
  // The index in this list is also the row in the grid, so moving a pair moves its line on the
  // card.
  const std::pair<const char*, TxEdit*> points[] = {
      {"잔여포인트", xEditDRS03}, {"추천실적", xEditDRS04}, {"전체실적", xEditDRS05},
      {"최근거래", xEditDRS06},   {"거래횟수", xEditDRS07}, {"누적금액", xEditDRS08}};
  for (int i = 0; i < int(std::size(points)); ++i) {
    p->addWidget(label(points[i].first), i, 0);
    p->addWidget(points[i].second, i, 1);
  }

  // Both models belong to the window and must exist before grid() attaches them to their views.
  tripModel_ = new RecordListModel(tripColumns(), this);
  referralModel_ = new RecordListModel(referralColumns(), this);
  DBGridDRH = new QTableView;
  DBGridDRH->setObjectName(QStringLiteral("DBGridDRH"));
  grid(DBGridDRH, tripModel_);
  DBGridDRS = new QTableView;
  DBGridDRS->setObjectName(QStringLiteral("DBGridDRS"));
  grid(DBGridDRS, referralModel_);
  // Not among the group boxes the modes switch, so the list inside can be scrolled while a
  // customer is being edited.
  auto* referred = new QGroupBox(QStringLiteral("당신이 추천한 고객명단"));
  auto* rl = new QVBoxLayout(referred);
  rl->addWidget(DBGridDRS);
  auto* sum = new QHBoxLayout;
  sum->addWidget(label(" 당신이 추천한 고객들의 총 거래횟수 :"));
  sum->addWidget(LabelDRS77);
  rl->addLayout(sum);

  BitBtnNew = button("신규(F2)", "BitBtnNew", "새로운 고객의 등록과 거래내역을 입력합니다.");
  BitBtnRep = button("수정(F3)", "BitBtnRep", "현재 화면의 고객 신상을 변경합니다.");
  BitBtnDel = button("삭제(F4)", "BitBtnDel", "현재 화면의 고객 신상을 삭제합니다.");
  BitBtnSeek = button("검색(F5)", "BitBtnSeek",
                      "고객성명, 고객정보, 전화번호,고객주소등으로 특정고객을 검색합니다.");
  BitBtnSort = button("정렬(F6)", "BitBtnSort", "화면에 나타나는 자료의 정렬순서를 변경합니다.");
  BitBtnAll = button("전체(F7)", "BitBtnAll", "입력된 고객자료 전체를 보여줍니다.");
  BitBtnPrtOn = button("인쇄(F9)", "BitBtnPrtOn", "고객신상카드를 인쇄합니다.");
  BitBtnSaveOk = button("저장(F12)", "BitBtnSaveOk", "현재화면의 내용을 저장합니다.");
  BitBtnSaveCancel = button("취소(Esc)", "BitBtnSaveCancel", "저장하지 않고 복귀합니다.");
  BitBtnExit = button("종료(Esc)", "BitBtnExit", "");
  BitBtnImage = button("그림", "BitBtnImage", "약도등의 그림을 관리합니다.");
  BitBtnHisAll = button("과거내역", "BitBtnHisAll", "고객과 관련된 내역을 확인합니다");
  SpeedButtonLst = button("현금출납", "SpeedButtonLst", "현재 고객의 거래내역을  조회합니다.");
  BitBtnINC = button("거래횟수 증가(＋)", "BitBtnINC", "이용횟수(거래)를 강제로 변경합니다.");
  BitBtnDEC = button("거래횟수 감소(－)", "BitBtnDEC", "이용횟수(거래)를 강제로 변경합니다.");
  NavFirst = button("|<", "NavFirst", "");
  NavPrior = button("<", "NavPrior", "");
  NavNext = button(">", "NavNext", "");
  NavLast = button(">|", "NavLast", "");
  // The handlers test the mode themselves, because the function keys call the same methods without
  // passing through the enabled state of a button.
  connect(BitBtnNew, &QPushButton::clicked, this, &TFormDRGuest::NewCustomer);
  connect(BitBtnRep, &QPushButton::clicked, this, &TFormDRGuest::ChangeCustomer);
  connect(BitBtnDel, &QPushButton::clicked, this, &TFormDRGuest::DeleteCustomer);
  connect(BitBtnAll, &QPushButton::clicked, this, &TFormDRGuest::ShowAllCustomers);
  connect(BitBtnHisAll, &QPushButton::clicked, this, &TFormDRGuest::ShowHistory);
  connect(BitBtnImage, &QPushButton::clicked, this, &TFormDRGuest::ShowPicture);
  connect(BitBtnPrtOn, &QPushButton::clicked, this, &TFormDRGuest::PrintCard);
  connect(SpeedButtonLst, &QPushButton::clicked, this, &TFormDRGuest::ShowLedger);
  connect(BitBtnSeek, &QPushButton::clicked, this, &TFormDRGuest::SearchCustomer);
  connect(BitBtnSort, &QPushButton::clicked, this, &TFormDRGuest::SortCustomers);
  connect(BitBtnSaveOk, &QPushButton::clicked, this, &TFormDRGuest::SaveCustomer);
  connect(BitBtnSaveCancel, &QPushButton::clicked, this, &TFormDRGuest::CancelEntry);
  // Goes through closeEvent, which saves the settings and closes the tables, just as Escape does.
  connect(BitBtnExit, &QPushButton::clicked, this, &QWidget::close);
  connect(BitBtnINC, &QPushButton::clicked, this, [this] { ChangeTripCount(1); });
  connect(BitBtnDEC, &QPushButton::clicked, this, [this] { ChangeTripCount(-1); });
  connect(NavPrior, &QPushButton::clicked, this, [this] { StepCustomer(-1); });
  connect(NavNext, &QPushButton::clicked, this, [this] { StepCustomer(1); });
  // The two end buttons move the table directly and do not look at the mode. They rely on
  // EnterEditMode having disabled them; otherwise the redraw would overwrite an unfinished entry.
  connect(NavFirst, &QPushButton::clicked, this, [this] {
    (void)tables_.drm.goTop();
    ShowCustomer();
  });
  connect(NavLast, &QPushButton::clicked, this, [this] {
    (void)tables_.drm.goBottom();
    ShowCustomer();
  });

  auto* head = new QHBoxLayout;
  head->addWidget(StaticTextHead);
  for (QPushButton* b : {NavFirst, NavPrior, NavNext, NavLast}) head->addWidget(b);
  head->addWidget(StaticTextRec);
  head->addStretch();
  head->addWidget(StaticTextSORT);
  head->addWidget(StaticTextLAST);
  head->addWidget(StaticTextDRS07);

  auto* right = new QVBoxLayout;
  right->addWidget(GroupBoxReferrer);
  right->addWidget(GroupBoxPoints);
  right->addWidget(BitBtnINC);
  right->addWidget(BitBtnDEC);
  auto* middle = new QHBoxLayout;
  // Stretch factors: the customer group gets three parts of the width, the memo and the right
  // column one part each.
  middle->addWidget(GroupBoxCustomer, 3);
  middle->addWidget(Memo88, 1);
  middle->addLayout(right, 1);
  auto* lists = new QHBoxLayout;
  lists->addWidget(DBGridDRH, 3);
  lists->addWidget(referred, 2);
  // The commands stand in one row only as narrow as the card allows.
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b :
       {BitBtnNew, BitBtnRep, BitBtnDel, BitBtnSeek, BitBtnSort, BitBtnAll, BitBtnPrtOn,
        BitBtnImage, BitBtnHisAll, SpeedButtonLst, BitBtnSaveOk, BitBtnSaveCancel, BitBtnExit}) {
    // Sets the minimum from the caption's own width plus 16 pixels, so a larger font widens the
    // button instead of cutting its text.
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 16);
    buttons->addWidget(b);
  }
  // Installing this layout makes the command buttons direct children of the window. EnterEditMode
  // picks the buttons to disable by exactly that parent, so a button moved into a group box would
  // no longer be switched off by it.
  auto* all = new QVBoxLayout(this);
  all->addLayout(head);
  all->addLayout(middle);
  all->addLayout(lists);
  all->addLayout(buttons);
}

// Covers both entering and changing. Code that needs to tell the two apart compares mode_ itself.
bool TFormDRGuest::editing() const { return mode_ != kViewing; }

void TFormDRGuest::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A spontaneous show comes from the window system, for example when a minimised window is
  // restored, and must not move the card. As closeEvent closes the tables, showing the window
  // again after a close opens them afresh.
  if (event->spontaneous() || tables_.isOpen()) return;
  CheckBoxExPost->setChecked(loadSkipPostcodes());
  QApplication::setOverrideCursor(Qt::WaitCursor);
  xb::Status s = tables_.open(context_.dataFolder());
  if (s) {
    // A stored order of 0 or less is not applied, and the table keeps the order it was opened
    // with.
    if (const int order = loadCardOrder(context_.programLogFolder()); order > 0)
      tables_.drm.setOrder(order);
    // Starts on the last card of that order, so the order has to be set first.
    s = tables_.drm.goBottom();
  }
  QApplication::restoreOverrideCursor();
  mode_ = kViewing;
  LeaveEditMode();
  ShowCustomer();
  // Reported last, after the wait cursor is gone and the card is drawn. When the opening failed,
  // ShowCustomer draws an empty card behind the message.
  if (!s) ShowError(s.message());
}

void TFormDRGuest::closeEvent(QCloseEvent* event) {
  // The order has to be read before close(). If the opening failed there is no order to read, and
  // the stored one is left alone.
  if (tables_.isOpen()) saveCardOrder(context_.programLogFolder(), tables_.drm.order());
  tables_.close();
  mode_ = kViewing;
  FormPositionSave(this, "DRGuest", y(), x());
  saveSkipPostcodes(CheckBoxExPost->isChecked());
  event->accept();
}

void TFormDRGuest::SeekCustomerNumber(const std::string& number) {
  // A request that arrives during an entry is dropped, so that it cannot replace what the operator
  // is typing.
  if (editing() || !tables_.isOpen()) return;
  card_.seekCustomerNumber(number);
  ShowCustomer();
}

// --- Drawing ----------------------------------------------------------------------

void TFormDRGuest::ShowCustomer() {
  if (tables_.isOpen()) {
    // An error is reported, but the drawing goes on with whatever view_ then holds.
    if (xb::Status s = card_.draw(&view_); !s) ShowError(s.message());
  } else {
    view_ = CardView();
  }
  fillFields(view_);
  drawLists(view_);
  drawLabels(view_);
  // Read back from the fields rather than copied from view_. A mask or a trimmed counter may turn
  // a value into another text, and such a difference would otherwise look like a change by the
  // operator when the save compares shown with edited.
  shownEntry_ = entryFromFields();
  shownStats_ = statsFromFields();
}

// Puts a view into the widgets and reads no table, so ClearCustomerFields can use it with a view
// made up for a new customer. entryFromFields and statsFromFields are its reverse; a new field
// belongs in both directions.
void TFormDRGuest::fillFields(const CardView& v) {
  const CustomerEntry& e = v.entry;
  // Pairs each field with a pointer into the view. The pointers are used only within this call,
  // while the view is alive.
  const std::pair<TxEdit*, const std::string*> texts[] = {{xEditSLM05, &e.number},
                                                          {xEditSLM07, &e.regDate},
                                                          {xEditSLM04, &e.klass},
                                                          {xEditSLM01, &e.name},
                                                          {xEditSLM02, &e.vehicle},
                                                          {xEditDRM05, &e.member},
                                                          {xEditSLM12, &e.mobile},
                                                          {xEditSLM27, &e.phone},
                                                          {xEditSLM22, &e.addr1},
                                                          {xEditSLM23, &e.addr2},
                                                          {xEditSLM21, &e.postcode},
                                                          {xEditSLM18, &e.mailUser},
                                                          {xEditSLM51, &e.anniv1},
                                                          {xEditSLM52, &e.anniv2},
                                                          {xEditSLM53, &e.anniv3},
                                                          {xEditDRD06, &e.origin},
                                                          {xEditDRM01, &e.originNote},
                                                          {xEditDRD08, &e.dest},
                                                          {xEditDRM02, &e.destNote},
                                                          {xEditDRS01, &v.stats.referrerNo},
                                                          {xEditDRS02, &v.stats.referrerName},
                                                          {xEditDRS06, &v.stats.lastTrip}};
  for (const auto& [field, value] : texts) field->SetText(*value);
  // Sets the text, not an index, so a site outside the suggestions is shown as well.
  ComboBoxMailSite->setEditText(q(e.mailSite));
  Memo88->setPlainText(q(e.memo));
  const CustomerStats& s = v.stats;
  xEditDRS03->SetText(counterText(s.points, "999,999"));
  xEditDRS04->SetText(counterText(s.referrals, "999,999"));
  xEditDRS05->SetText(counterText(s.total, "999,999"));
  xEditDRS07->SetText(counterText(s.trips, "999,999"));
  xEditDRS08->SetText(counterText(s.amount, "99,999,999"));
  // Without a row the large trip count stays empty, while a customer without trips shows the
  // formatted zero.
  StaticTextDRS07->setText(v.hasRow ? q(counterText(s.trips, "999,999")) : QString());
}

void TFormDRGuest::drawLists(const CardView& v) {
  if (!tables_.isOpen()) {
    // Loading an empty list drops the record numbers of the former card, which mean nothing once
    // the table is closed.
    tripModel_->load(tables_.drh, {});
    referralModel_->load(tables_.drs, {});
    LabelDRS77->clear();
    return;
  }
  tripModel_->load(tables_.drh, v.trips);
  // The trip table stands on the last trip read: the grid's current row,
  // shown.
  if (!v.trips.empty()) {
    // Record numbers are ascending, so the last line is the newest trip. The test for an empty
    // list is needed because rowCount() - 1 would otherwise be -1.
    const QModelIndex last = tripModel_->index(tripModel_->rowCount() - 1, 0);
    DBGridDRH->setCurrentIndex(last);
    DBGridDRH->scrollTo(last);
  }
  referralModel_->load(tables_.drs, v.referrals);
  // A sum of 0 leaves the label empty instead of showing a zero.
  LabelDRS77->setText(v.referralTrips == 0 ? QString()
                                           : q(GroupThousands(std::to_string(v.referralTrips))));
}

void TFormDRGuest::drawLabels(const CardView& v) {
  StaticTextRec->setText(QStringLiteral("%1 / %2").arg(v.position).arg(v.count));
  StaticTextSORT->setText(QStringLiteral("정렬순서"));
  // Asks the table for its order, so the caption is right again after the sort dialog or after an
  // entry borrowed the label for the highest number.
  StaticTextLAST->setText(customerOrderName(tables_.drm.order()));
}

// Gathers the card as it would be stored. ShowCustomer and SaveCustomer both use it, so shown and
// edited values have passed through the same conversion; a field missing here would compare equal
// and its change would not be saved.
CustomerEntry TFormDRGuest::entryFromFields() const {
  CustomerEntry e;
  e.number = xEditSLM05->StoredText();
  e.regDate = xEditSLM07->StoredText();
  e.klass = xEditSLM04->StoredText();
  e.name = xEditSLM01->StoredText();
  e.vehicle = xEditSLM02->StoredText();
  e.member = xEditDRM05->StoredText();
  e.mobile = xEditSLM12->StoredText();
  e.phone = xEditSLM27->StoredText();
  e.addr1 = xEditSLM22->StoredText();
  e.addr2 = xEditSLM23->StoredText();
  e.postcode = xEditSLM21->StoredText();
  e.mailUser = xEditSLM18->StoredText();
  // The lossy conversion replaces characters CP949 lacks. SaveCustomer runs freeTextStorable
  // first, so such a text does not get as far as the save.
  e.mailSite = cp949::fromQStringLossy(ComboBoxMailSite->currentText());
  e.anniv1 = xEditSLM51->StoredText();
  e.anniv2 = xEditSLM52->StoredText();
  e.anniv3 = xEditSLM53->StoredText();
  e.origin = xEditDRD06->StoredText();
  e.originNote = xEditDRM01->StoredText();
  e.dest = xEditDRD08->StoredText();
  e.destNote = xEditDRM02->StoredText();
  e.memo = cp949::fromQStringLossy(Memo88->toPlainText());
  return e;
}

// The counters come back as numbers from texts that carry thousands commas, hence the loose
// conversion. The date of the last trip is taken in its stored form.
CustomerStats TFormDRGuest::statsFromFields() const {
  CustomerStats s;
  s.referrerNo = xEditDRS01->Text();
  s.referrerName = xEditDRS02->Text();
  s.points = StrToInt64Loose(xEditDRS03->Text());
  s.referrals = StrToInt64Loose(xEditDRS04->Text());
  s.total = StrToInt64Loose(xEditDRS05->Text());
  s.lastTrip = xEditDRS06->StoredText();
  s.trips = StrToInt64Loose(xEditDRS07->Text());
  s.amount = StrToInt64Loose(xEditDRS08->Text());
  return s;
}

// --- Modes -------------------------------------------------------------------------

void TFormDRGuest::LeaveEditMode() {
  // Set before the widgets are switched. The constructor also calls this, to bring the new window
  // into its viewing state.
  mode_ = kViewing;
  StaticTextHead->setText(mode_);
  for (QPushButton* b :
       {NavFirst, NavPrior, NavNext, NavLast, BitBtnINC, BitBtnDEC, BitBtnNew, BitBtnRep, BitBtnDel,
        BitBtnSeek, BitBtnSort, BitBtnHisAll, BitBtnImage, BitBtnPrtOn, SpeedButtonLst, BitBtnExit})
    b->setEnabled(true);
  // The list of all customers is offered only if an administrator check has been supplied;
  // ShowAllCustomers then runs that check on each call.
  BitBtnAll->setEnabled(bool(adminCheck_));
  for (QPushButton* b : {BitBtnReferrer, BitBtnSaveOk, BitBtnSaveCancel}) b->setEnabled(false);
  // Disabling a group disables everything in it, the aid captions included.
  for (QGroupBox* g : {GroupBoxCustomer, GroupBoxReferrer, GroupBoxPoints}) g->setEnabled(false);
  // The memo lies outside the groups. It is made read-only instead of disabled, so a long one can
  // still be scrolled and copied.
  Memo88->setReadOnly(true);
  QPalette p = Memo88->palette();
  p.setColor(QPalette::Base, kViewingColour);
  p.setColor(QPalette::Text, Qt::blue);
  Memo88->setPalette(p);
  xEditSLM05->setEnabled(false);
  for (TxEdit* e : findChildren<TxEdit*>()) setViewingColour(e, true);
}

// Opens the card for input. `mode` is kEntering for a new customer or kChanging for an existing
// one, and SaveCustomer later chooses the kind of save by it.
void TFormDRGuest::EnterEditMode(const QString& mode) {
  mode_ = mode;
  StaticTextHead->setText(mode_);
  // Switches off the buttons that lie directly on the window, save and cancel among them, so those
  // two have to be enabled after this loop. The captions inside the groups are not touched.
  for (QPushButton* b : findChildren<QPushButton*>()) {
    if (b->parentWidget() == this) b->setEnabled(false);
  }
  BitBtnSaveOk->setEnabled(true);
  BitBtnSaveCancel->setEnabled(true);
  BitBtnReferrer->setEnabled(true);
  for (QGroupBox* g : {GroupBoxCustomer, GroupBoxReferrer, GroupBoxPoints}) g->setEnabled(true);
  Memo88->setReadOnly(false);
  QPalette p = Memo88->palette();
  p.setColor(QPalette::Base, Qt::white);
  p.setColor(QPalette::Text, Qt::black);
  Memo88->setPalette(p);
  // The number can be typed for a new customer only. A change keeps the number of the row, which
  // saveChangedCustomer also uses to see whether the customer is still the same.
  xEditSLM05->setEnabled(mode_ == kEntering);
  for (TxEdit* e : findChildren<TxEdit*>()) setViewingColour(e, false);
}

// Fills the card for a new customer through a view of its own. view_ stays on the customer shown
// before, which is what CancelEntry goes back to.
void TFormDRGuest::ClearCustomerFields() {
  const std::string today = DateToDateStr(context_.now().date());
  CardView blank;
  blank.entry.regDate = today;
  // Only the beginning of a number; with two characters it is well below the length at which
  // mobileWarning starts to search.
  blank.entry.mobile = "01";
  blank.stats.lastTrip = today;
  fillFields(blank);
  StaticTextDRS07->clear();
}

// --- Commands -----------------------------------------------------------------------

void TFormDRGuest::NewCustomer() {
  if (editing() || !tables_.isOpen()) return;
  std::string highest, next;
  // Asked before the mode changes, so a failure leaves the card on display as it was.
  if (xb::Status s = card_.proposeNumber(&highest, &next); !s) {
    ShowError(s.message());
    return;
  }
  EnterEditMode(kEntering);
  ClearCustomerFields();
  // Borrows the two sort labels to show the highest number in use; drawLabels puts the sort order
  // back with the next drawing.
  StaticTextSORT->setText(QStringLiteral("LastNo"));
  StaticTextLAST->setText(q(highest));
  // Has to come after ClearCustomerFields, which blanks the number. It is only a proposal: no lock
  // is held while the operator types, so another PC may use the number first, and the save checks
  // it again.
  xEditSLM05->SetText(next);
  tripModel_->load(tables_.drh, {});
  referralModel_->load(tables_.drs, {});
  LabelDRS77->clear();
  xEditSLM07->setFocus();
}

void TFormDRGuest::ChangeCustomer() {
  if (editing() || !view_.hasRow) return;
  // The card may have stood a while: the operator changes the customer as the
  // other PCs left it, and the save compares against that, not an old drawing.
  if (tables_.isOpen() && tables_.drm.goTo(view_.recNo)) ShowCustomer();
  // Tested a second time because the redraw has replaced view_, and the customer may be gone by
  // now.
  if (!view_.hasRow) return;
  EnterEditMode(kChanging);
  xEditSLM07->setFocus();
}

void TFormDRGuest::DeleteCustomer() {
  if (editing() || !view_.hasRow) return;
  const bool yes = ConfirmYesNo(
      QStringLiteral("확실히 삭제하겠습니까 ?\r\r삭제를 할 경우 고객신상과 \r과거의 거래내역도 "
                     "같이 삭제됩니다(운행자료는 제외).\r단, 추천인의 마일리지내역은 변동이 "
                     "없습니다.\r\r"));
  if (yes) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Deletes by the record and number shown on the card. Trips are passed as Unlink, in keeping
    // with the question above, which says that the trip records are not deleted.
    const xb::Status s = deleteCustomer(tables_, view_.recNo, view_.entry.number,
                                        TripHandling::Unlink, context_.now());
    QApplication::restoreOverrideCursor();
    if (!s) ShowError(s.message());
    (void)tables_.drm.goTo(view_.recNo);
    // The deleted row can still be reached by its record number, so the card moves on to the next
    // one, or back to the last when there is none behind it. After a failed deletion the row is
    // not deleted and the same card is drawn again.
    if (tables_.drm.deleted()) {
      (void)tables_.drm.skip(1);
      if (tables_.drm.eof()) (void)tables_.drm.goBottom();
    }
  }
  ShowCustomer();
}

// Tries the strict conversion on the memo and the mail site before a save. The first text that
// cannot be stored is named, its field gets the focus and the save does not start.
bool TFormDRGuest::freeTextStorable() {
  // The other fields refuse such characters as they are typed; these two
  // plain widgets would otherwise store them as "?".
  const std::pair<QWidget*, QString> fields[] = {
      {Memo88, QStringLiteral("메모")},
      {ComboBoxMailSite, QStringLiteral("이메일 도메인")},
  };
  for (const auto& [widget, name] : fields) {
    const QString text = widget == Memo88 ? Memo88->toPlainText() : ComboBoxMailSite->currentText();
    std::string bytes;
    if (!cp949::fromQString(text, &bytes)) {
      ShowError(QStringLiteral("%1: %2").arg(name, cp949::unencodableMessage()));
      widget->setFocus();
      return false;
    }
  }
  return true;
}

void TFormDRGuest::SaveCustomer() {
  if (!editing() || !freeTextStorable()) return;
  // Read once and used for both attempts below, so the second save stores exactly what the first
  // one tried to.
  const CustomerEntry entry = entryFromFields();
  const CustomerStats stats = statsFromFields();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // A new customer is first tried under the number in the field (allocate is false). A change
  // passes the values shown when it began along with the edited ones, so that only the differences
  // are written.
  SaveResult r = mode_ == kEntering
                     ? saveNewCustomer(tables_, entry, stats, false, context_.now())
                     : saveChangedCustomer(tables_, view_.recNo, shownEntry_, shownStats_, entry,
                                           stats, context_.now());
  // Restored before any question or message, which would otherwise stand under the wait cursor.
  QApplication::restoreOverrideCursor();
  if (r.outcome == SaveOutcome::NumberTaken) {
    // Asked only now, with the table lock let go: other PCs' writes to the
    // customer table must not wait on the operator.
    if (!ConfirmYesNo(QStringLiteral("고객번호는\r중복되어서는 안됩니다.!\r\r새로운 고객번호를 "
                                     "자동으로 부여한 후\r저장하겠습니까 ?\r")))
      return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // With allocate set, the number in the entry no longer counts; the next free one is taken
    // under the lock, so this attempt does not depend on the earlier proposal.
    r = saveNewCustomer(tables_, entry, stats, true, context_.now());
    QApplication::restoreOverrideCursor();
  }
  // The mode is left as it is, so after a failed save the typed values are still in the fields and
  // the operator can correct them or try again.
  if (r.outcome != SaveOutcome::Saved) {
    ShowError(r.status.message());
    return;
  }
  (void)tables_.drm.goTo(r.recNo);
  LeaveEditMode();
  // Draws from the table rather than from the fields. The card thus shows the number actually
  // given and whatever other PCs changed in the meantime.
  ShowCustomer();
}

void TFormDRGuest::CancelEntry() {
  if (!editing()) return;
  LeaveEditMode();
  // The duplicate checks and the number proposal work on the same table, so the row is set again
  // from view_, which still describes the card shown before the entry.
  if (tables_.isOpen() && view_.hasRow) (void)tables_.drm.goTo(view_.recNo);
  ShowCustomer();
}

void TFormDRGuest::StepCustomer(long rows) {
  if (editing() || !tables_.isOpen()) return;
  // Negative steps go backwards. After an error the card is still drawn, so it shows the row the
  // table really stands on.
  if (xb::Status s = card_.step(rows); !s) ShowError(s.message());
  ShowCustomer();
}

// Adds `delta`, +1 or -1 from the two buttons, to the stored count instead of writing the number
// on display. The redraw then brings the new count into the card.
void TFormDRGuest::ChangeTripCount(int delta) {
  if (editing() || !view_.hasRow) return;
  if (xb::Status s = card_.bumpTripCount(view_.entry.number, delta); !s) ShowError(s.message());
  (void)tables_.drm.goTo(view_.recNo);
  ShowCustomer();
  BitBtnNew->setFocus();
}

void TFormDRGuest::SearchCustomer() {
  if (editing() || !tables_.isOpen()) return;
  TFormDRGuestSeek seek(context_, this);
  // Only an accepted search moves the table; after a cancelled one the current card is simply
  // drawn again.
  if (seek.exec() == QDialog::Accepted) (void)tables_.drm.goTo(seek.SelectedRecNo);
  ShowCustomer();
}

void TFormDRGuest::SortCustomers() {
  if (editing() || !tables_.isOpen()) return;
  TFormDRGuestSort sort(context_, tables_.drm, this);
  // No result is needed: the dialog works on the table itself, and the redraw shows the position
  // and the name of whatever order it left.
  sort.exec();
  ShowCustomer();
}

void TFormDRGuest::ShowAllCustomers() {
  // The check is first tested for being present and then called, in that order, as calling an
  // empty std::function would throw.
  if (editing() || !tables_.isOpen() || !adminCheck_ || !adminCheck_()) return;
  TFormDRGuestAll list(context_, tables_, this);
  list.exec();
  ShowCustomer();
}

void TFormDRGuest::ShowPicture() {
  // A card without a number has no picture of its own.
  if (editing() || !view_.hasRow || TrimStr(view_.entry.number).empty()) return;
  const std::string number = TrimStr(xEditSLM05->Text());
  // A picture file of the older kind takes precedence. For number 1234 the name is built from
  // "M1234" and ".OLE"; if it exists, its own window opens with the key 1234, otherwise the other
  // picture window opens with the key "M1234".
  if (std::filesystem::exists(picturePath(context_.dataFolder(), "M" + number, ".OLE"))) {
    TFormSLImage older(context_, this);
    older.PictureKey = number;
    older.OwnerName = xEditSLM01->Text();
    older.exec();
    return;
  }
  TFormBPImage picture(context_, this);
  picture.PictureKey = "M" + number;
  picture.OwnerName = xEditSLM01->Text();
  picture.exec();
}

void TFormDRGuest::ShowLedger() {
  // A card without a number has no ledger of its own.
  if (editing() || !view_.hasRow || TrimStr(view_.entry.number).empty()) return;
  TFormLstMain ledger(context_, this);
  // The ledger is found through a key made from the customer's number, so cards without a number
  // were turned away above.
  ledger.OwnerKey = customerLedgerKey(view_.entry.number);
  ledger.OwnerName = view_.entry.name;
  ledger.exec();
}

void TFormDRGuest::PrintCard() {
  if (editing() || !view_.hasRow) return;
  // The print runs on the card's own tables. The order of the statistics table is put back
  // afterwards, as is the customer row before the redraw.
  const int order = tables_.drs.order();
  TDRPrtA0 print(tables_);
  print.PrintCustomerCard(QStringLiteral("고객카드 인쇄"));
  tables_.drs.setOrder(order);
  (void)tables_.drm.goTo(view_.recNo);
  ShowCustomer();
}

void TFormDRGuest::ShowHistory() {
  if (editing() || !tables_.isOpen()) return;
  // Uses the trips already collected for the card, so it shows the same trips as the list and does
  // not search for them again.
  TFormDRGuestHistory history(xEditSLM01->Text(), tables_.drh, view_.trips, this);
  history.exec();
}

// Returns true only when a customer was chosen, in which case number and name are both replaced.
// Nothing is stored yet; the two fields are saved with the rest of the card.
bool TFormDRGuest::PickReferrer() {
  if (!editing()) return false;
  TFormDRGuestSeek seek(context_, this);
  if (seek.exec() != QDialog::Accepted) return false;
  xEditDRS01->SetText(seek.SelectedNumber);
  xEditDRS02->SetText(seek.SelectedName);
  return true;
}

void TFormDRGuest::NumberFieldLeft() {
  if (mode_ != kEntering) return;
  // Pads to the width of the stored number: "123" becomes seven blanks and 123. Without this the
  // seek would not match the key.
  const std::string number = PadLeft(TrimStr(xEditSLM05->Text()), 10, ' ');
  xEditSLM05->SetText(number);
  if (!card_.seekCustomerNumber(number)) return;
  // The number is somebody's already: the entry gives way to that card.
  LeaveEditMode();
  ShowCustomer();
}

void TFormDRGuest::pickDate(TxEdit* target) {
  // The Enter key and the caption both lead here, so the enabled group box stands for "input is
  // open" in either case.
  if (!GroupBoxCustomer->isEnabled()) return;
  TxCalendar calendar;
  if (calendar.Execute(this)) target->SetText(calendar.sDate);
}

void TFormDRGuest::pickClass() {
  // Guarded like pickDate: while viewing, a picked class would appear on the card without ever
  // being saved.
  if (!GroupBoxCustomer->isEnabled()) return;
  TxTable picker(context_, SLWITHTableOpen);
  if (picker.Execute("SLM04", this)) xEditSLM04->SetText(picker.Value);
}

void TFormDRGuest::lookUpPostcode(bool byZip) {
  // `byZip` tells which field the operator left with Enter: the postcode field when true, the
  // address field when false. The check box turns both look-ups off.
  if (!editing() || CheckBoxExPost->isChecked()) return;
  TxPostCode directory(context_, POSTCODETableOpen, this);
  // A look-up that ends without a choice also leaves the telephone alone.
  if (!directory.LookUpInto(xEditSLM21, xEditSLM22, byZip)) return;
  // A telephone not typed yet starts with the area's code.
  if (DigitsOnly(xEditSLM27->Text()).size() < 5) xEditSLM27->SetText(TrimStr(directory.DDD) + "-");
}

// Each Enter leads here twice, on the press and on the release, and every field answers to just
// one of them, so a warning does not appear twice. The telephones answer to the press, the other
// fields to the release.
void TFormDRGuest::warnDuplicate(QObject* field, bool pressed) {
  if (mode_ != kEntering) return;
  std::string text;
  if (pressed && field == xEditSLM27) {
    text = phoneWarning(tables_.drm, xEditSLM27->Text());
  } else if (pressed && field == xEditSLM12) {
    text = mobileWarning(tables_.drm, xEditSLM12->Text());
  } else if (!pressed && field == xEditSLM01) {
    text = nameWarning(tables_.drm, xEditSLM01->Text());
  } else if (!pressed && field == xEditSLM02) {
    text = vehicleWarning(tables_.drm, xEditSLM02->Text());
  } else if (!pressed && (field == xEditDRM05 || field == xEditDRD06 || field == xEditDRD08)) {
    // The member number is what gets checked, also when the Enter was released in one of the two
    // place fields.
    text = memberWarning(tables_.drm, xEditDRM05->Text());
  }
  // Only informs; the entry goes on and the number may still be saved.
  if (!text.empty()) ShowInfo(q(text));
}

// --- Keys ----------------------------------------------------------------------------

bool TFormDRGuest::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && watched == xEditSLM05) {
    // Runs on every way of leaving the field, be it Tab, Enter or a click into another field.
    // Returning false lets the field handle its own loss of focus too.
    NumberFieldLeft();
    return false;
  }
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  // A key a field leaves unhandled travels on to its parents: act once.
  if (watched != QApplication::focusWidget()) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  // Repeats of a held Enter are left out, since they would bring up the same warning or aid over
  // and over.
  if (enter && !key->isAutoRepeat()) {
    warnDuplicate(watched, event->type() == QEvent::KeyPress);
    // The mail field moves on at the release and swallows it, so nothing else acts on the same
    // Enter.
    if (event->type() == QEvent::KeyRelease && watched == ComboBoxMailSite->lineEdit()) {
      focusNextChild();
      return true;
    }
    const bool dateField = watched == xEditSLM07 || watched == xEditSLM51 ||
                           watched == xEditSLM52 || watched == xEditSLM53;
    // The aids open on the release. Opened on the press, a dialog would receive the release of
    // that same Enter.
    if (event->type() == QEvent::KeyRelease && editing()) {
      if (dateField && xEditSLM07->Text() == "    .  .  ") pickDate(xEditSLM07);
      if (watched == xEditSLM04 && IsBlankDate(xEditSLM04->Text())) pickClass();
      if (watched == xEditSLM22) lookUpPostcode(false);
      if (watched == xEditSLM21) lookUpPostcode(true);
    }
    return false;
  }
  // Returning true stops the event here. Otherwise it would travel up to the window, and
  // keyReleaseEvent would run the command a second time.
  if (event->type() == QEvent::KeyRelease) return handleKey(key->key());
  return false;
}

// Catches keys released while the window itself has the focus, as the event filter is installed on
// its children only.
void TFormDRGuest::keyReleaseEvent(QKeyEvent* event) {
  if (!handleKey(event->key())) QWidget::keyReleaseEvent(event);
}

// Tells whether a command ran for the key. The mode is looked at once, before the command, so the
// Escape that cancels an entry does not also close the window.
bool TFormDRGuest::handleKey(int key) {
  if (editing()) {
    return runKeyAction(
        {{Qt::Key_F12, [this] { SaveCustomer(); }}, {Qt::Key_Escape, [this] { CancelEntry(); }}},
        key);
  }
  // Escape closes the window only from this list; during an entry it cancels and F12 saves. A key
  // in neither list gives false and is handled as usual.
  return runKeyAction({{Qt::Key_F2, [this] { NewCustomer(); }},
                       {Qt::Key_F3, [this] { ChangeCustomer(); }},
                       {Qt::Key_F4, [this] { DeleteCustomer(); }},
                       {Qt::Key_F5, [this] { SearchCustomer(); }},
                       {Qt::Key_F6, [this] { SortCustomers(); }},
                       {Qt::Key_F7, [this] { ShowAllCustomers(); }},
                       {Qt::Key_F9, [this] { PrintCard(); }},
                       {Qt::Key_PageUp, [this] { StepCustomer(-1); }},
                       {Qt::Key_PageDown, [this] { StepCustomer(1); }},
                       {Qt::Key_Escape, [this] { close(); }}},
                      key);
}
