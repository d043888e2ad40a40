// The partner-shop card window.
#include "customers/shops/uCorpMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "common/AppContext.h"
#include "common/KeyPreview.h"
#include "common/calendar/xCalendar.h"
#include "common/edit/xEdit.h"
#include "common/postcode/xPostCode.h"
#include "common/xModuleSettings.h"
#include "common/xModuleText.h"
#include "common/xTable.h"
#include "customers/card/uSLMemo.h"
#include "customers/ledger/uLstMain.h"
#include "customers/pictures/PictureFile.h"
#include "customers/pictures/uBPImage.h"
#include "customers/pictures/uSLImage.h"
#include "customers/shops/ShopAddressTidy.h"
#include "customers/shops/ShopKeys.h"
#include "customers/shops/ShopWarnings.h"
#include "customers/shops/uCorpAll.h"
#include "customers/shops/uCorpMainSet.h"
#include "customers/shops/uCorpSeek.h"
#include "customers/shops/uCorpSort.h"
#include "customers/shops/uDRCorpHistory.h"
#include "customers/shops/uSLCom.h"
#include "customers/shops/uSLCorpMember.h"
#include "customers/shops/uSLPrt21.h"
#include "data/tables/CodeTables.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"

namespace {

// RGB 223, 234, 250: the light blue of browsing.
const QColor kCorpBrowseTint(223, 234, 250);

// Table text and messages arrive as CP949 bytes, so anything handed to a plain Qt widget has to
// pass through here first. TxEdit fields take the stored bytes directly through SetText.
QString corpText(const std::string& cp949Text) { return cp949::toQString(cp949Text); }

// The length limit is applied only when there is no format. "###-##########" with 14 therefore
// sets just the format, while "" with 30 sets just the limit; a format with 0 behaves like one
// with a number. The object name matters beyond styling, because PickCode builds its lookup key
// from it. The field has no parent until a layout adopts it.
TxEdit* corpEdit(const char* name, const char* format, int maxLength) {
  auto* e = new TxEdit;
  e->setObjectName(QString::fromUtf8(name));
  if (*format) e->SetTextFormat(format);
  if (maxLength > 0 && !*format) e->SetMaxLength(maxLength);
  return e;
}

// Buttons refuse the focus, so clicking one leaves the caret in the field being typed in. The
// consequence is that a click on save sends no focus-out to the number field, and SaveShop has to
// pad the number itself.
QPushButton* corpButton(const char* text, const char* name, const char* hint) {
  auto* b = new QPushButton(QString::fromUtf8(text));
  b->setObjectName(QString::fromUtf8(name));
  if (*hint) b->setToolTip(QString::fromUtf8(hint));
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

QLabel* corpLabel(const char* text) { return new QLabel(QString::fromUtf8(text)); }

// A caption that opens an aid when clicked (the starred labels).
QPushButton* corpAid(const char* text, const char* name) {
  QPushButton* b = corpButton(text, name, "");
  b->setFlat(true);
  return b;
}

// Only the Base role is changed on a copy of the widget's own palette, so its text and other
// colours stay as they were.
void tint(QWidget* w, bool browsing) {
  QPalette p = w->palette();
  p.setColor(QPalette::Base, browsing ? kCorpBrowseTint : QColor(Qt::white));
  w->setPalette(p);
}

// A caption and its field, side by side, in the next row of `g`.
void corpRow(QGridLayout* g, int row, int column, QWidget* caption, QWidget* field, int span = 1) {
  // The caption takes one cell and the field starts in the next. With column 0 and span 3 the
  // field covers columns 1 to 3, lining up with rows that hold two caption and field pairs.
  g->addWidget(caption, row, column);
  g->addWidget(field, row, column + 1, 1, span);
}

std::string numberText(int64_t value) { return std::to_string(value); }

}  // namespace

// The order of the steps matters. The widgets must exist before the event filter can be put on
// them and before EndShopEdit sets their state. card_ is initialised from tables_, so tables_ has
// to be the earlier member. No table is opened here; that waits for the first showEvent.
TFormCorpMain::TFormCorpMain(AppContext& context, ShopCardLinks links, QWidget* parent)
    : QWidget(parent, Qt::Tool),
      context_(context),
      links_(std::move(links)),
      card_(tables_, context.programLogFolder()) {
  setObjectName(QStringLiteral("FormCorpMain"));
  setWindowTitle(QStringLiteral("업소(업체) 관리"));
  setAutoFillBackground(true);
  buildWidgets();
  // closeEvent saves the position under this same name, so the two strings must stay equal.
  FormPositionLoad(this, "SLCorpMain", 100, 12);
  // The filter reaches only widgets that exist at this moment, and the window itself is not among
  // its own children. A widget created later needs its own installEventFilter call, or Enter,
  // caret placing and the function keys will not work while it has the focus.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  EndShopEdit();
}

TFormCorpMain::~TFormCorpMain() = default;

// Creates the widgets first, then the group boxes, then the connections, and lays everything out
// last. Widgets are made without a parent and get one when their layout is attached to a group box
// or to this window, so a widget left out of the layouts would not be owned, shown or found by
// findChildren.
void TFormCorpMain::buildWidgets() {
  auto named = [](QLabel* l, const char* name) {
    l->setObjectName(QString::fromUtf8(name));
    return l;
  };
  StaticTextHead = named(new QLabel(QStringLiteral("조회")), "StaticTextHead");
  StaticTextRec = named(new QLabel, "StaticTextRec");
  StaticTextSORT = named(new QLabel, "StaticTextSORT");
  StaticTextLAST = named(new QLabel, "StaticTextLAST");
  StaticText7 = named(corpLabel("업 체 명"), "StaticText7");

  xEditSLM05 = corpEdit("xEditSLM05", "9999999999", 10);
  xEditSLM07 = corpEdit("xEditSLM07", "9999.99.99", 10);
  xEditSLM04 = corpEdit("xEditSLM04", "", 10);
  xEditSLM01 = corpEdit("xEditSLM01", "", 30);
  xEditSLC08 = corpEdit("xEditSLC08", "", 10);
  xEditSLC06 = corpEdit("xEditSLC06", "", 2);
  xEditSLC18 = corpEdit("xEditSLC18", "", 10);
  xEditSLC19 = corpEdit("xEditSLC19", "", 10);
  xEditSLM12 = corpEdit("xEditSLM12", "###-##########", 14);
  xEditSLM13 = corpEdit("xEditSLM13", "###-##########", 14);
  // Hidden, yet still listed in textEdits: its stored value is loaded with the card and read back
  // on saving, so an edit does not blank it.
  xEditSLM13->hide();
  xEditSLM22 = corpEdit("xEditSLM22", "", 40);
  xEditSLM23 = corpEdit("xEditSLM23", "", 40);
  xEditSLM21 = corpEdit("xEditSLM21", "###-###", 7);
  xEditSLM27 = corpEdit("xEditSLM27", "###-##########", 14);
  xEditSLM27B = corpEdit("xEditSLM27B", "###-##########", 14);
  xEditSLM27C = corpEdit("xEditSLM27C", "###-##########", 14);
  xEditSLM28 = corpEdit("xEditSLM28", "###-##########", 14);
  xEditSLM32 = corpEdit("xEditSLM32", "", 40);
  xEditSLM33 = corpEdit("xEditSLM33", "", 40);
  xEditSLM31 = corpEdit("xEditSLM31", "###-###", 7);
  xEditSLM34 = corpEdit("xEditSLM34", "###-##########", 14);
  xEditSLM34B = corpEdit("xEditSLM34B", "###-##########", 14);
  xEditSLM34C = corpEdit("xEditSLM34C", "###-##########", 14);
  xEditSLM35 = corpEdit("xEditSLM35", "###-##########", 14);
  xEditSLC09 = corpEdit("xEditSLC09", "9999.99.99", 10);
  xEditSLC12 = corpEdit("xEditSLC12", "9,999,999", 0);
  xEditSLC11 = corpEdit("xEditSLC11", "", 12);
  xEditSLC13 = corpEdit("xEditSLC13", "99,999", 0);
  xEditSLC14 = corpEdit("xEditSLC14", "", 40);
  xEditSLC15 = corpEdit("xEditSLC15", "", 40);
  xEditSLC41 = corpEdit("xEditSLC41", "", 30);
  xEditSLC43 = corpEdit("xEditSLC43", "", 30);
  xEditSLC42 = corpEdit("xEditSLC42", "", 30);
  xEditSLC44 = corpEdit("xEditSLC44", "", 30);
  xEditSLM53 = corpEdit("xEditSLM53", "999,999", 0);
  xEditSLM55 = corpEdit("xEditSLM55", "99", 2);
  RadioButton53 = new QRadioButton(QStringLiteral("지급액"));
  RadioButton53->setObjectName(QStringLiteral("RadioButton53"));
  RadioButton55 = new QRadioButton(QStringLiteral("지급률"));
  RadioButton55->setObjectName(QStringLiteral("RadioButton55"));
  CheckBoxDM21 = new QCheckBox(QStringLiteral("D.M"));
  CheckBoxDM21->setObjectName(QStringLiteral("CheckBoxDM21"));
  CheckBoxDM31 = new QCheckBox(QStringLiteral("D.M"));
  CheckBoxDM31->setObjectName(QStringLiteral("CheckBoxDM31"));
  Memo88 = new QPlainTextEdit;
  Memo88->setObjectName(QStringLiteral("Memo88"));

  QPushButton* aidSLM07 = corpAid("*구분일자", "StaticTextSLM07");
  QPushButton* aidSLM04 = corpAid("*고객분류", "StaticTextSLM04");
  QPushButton* aidSLC19 = corpAid("*직    책", "StaticTextSLC19");
  QPushButton* aidSLC14 = corpAid("*업    태", "StaticTextSLC14");
  QPushButton* aidSLC15 = corpAid("*종    목", "StaticTextSLC15");
  connect(aidSLM07, &QPushButton::clicked, this, &TFormCorpMain::PickDate);
  for (auto [aid, field] : {std::pair{aidSLM04, xEditSLM04}, std::pair{aidSLC19, xEditSLC19},
                            std::pair{aidSLC14, xEditSLC14}, std::pair{aidSLC15, xEditSLC15}}) {
    // The field pointer is captured by value, so each caption keeps its own field after the loop
    // ends. The caption takes no focus, so focusNextChild moves on from whichever widget had it,
    // whether or not a code was picked.
    connect(aid, &QPushButton::clicked, this, [this, field] {
      PickCode(field);
      focusNextChild();
    });
  }

  GroupBoxBasic = new QGroupBox(QStringLiteral("기본항목"));
  auto* b = new QGridLayout(GroupBoxBasic);
  corpRow(b, 0, 0, aidSLM07, xEditSLM07);
  corpRow(b, 0, 2, aidSLM04, xEditSLM04);
  corpRow(b, 1, 0, StaticText7, xEditSLM01, 3);
  corpRow(b, 2, 0, corpLabel("대표자명"), xEditSLC08);
  corpRow(b, 2, 2, corpLabel("구분코드"), xEditSLC06);
  corpRow(b, 3, 0, corpLabel("담당자명"), xEditSLC18);
  corpRow(b, 3, 2, aidSLC19, xEditSLC19);
  corpRow(b, 4, 0, corpLabel("휴 대 폰"), xEditSLM12);
  b->addWidget(xEditSLM13, 4, 3);

  // Builds one address box, used for both the branch and the head office so the two keep the same
  // arrangement. The fields are passed in because the window keeps its own pointer to each of
  // them.
  auto addressGroup = [](const char* title, TxEdit* line1, TxEdit* line2, TxEdit* zip, TxEdit* tel1,
                         TxEdit* tel2, TxEdit* tel3, TxEdit* fax, QCheckBox* dm) {
    auto* g = new QGroupBox(QString::fromUtf8(title));
    auto* l = new QGridLayout(g);
    corpRow(l, 0, 0, corpLabel("주소1"), line1, 3);
    corpRow(l, 1, 0, corpLabel("주소2"), line2, 3);
    corpRow(l, 2, 0, corpLabel("우편번호"), zip);
    l->addWidget(dm, 2, 3);
    corpRow(l, 3, 0, corpLabel("연락처 1"), tel1);
    corpRow(l, 3, 2, corpLabel("연락처 2"), tel2);
    corpRow(l, 4, 0, corpLabel("연락처 3"), tel3);
    corpRow(l, 4, 2, corpLabel("팩스번호"), fax);
    return g;
  };
  GroupBoxBranch = addressGroup("사업부주소", xEditSLM22, xEditSLM23, xEditSLM21, xEditSLM27,
                                xEditSLM27B, xEditSLM27C, xEditSLM28, CheckBoxDM21);
  GroupBoxHead = addressGroup("본사주소", xEditSLM32, xEditSLM33, xEditSLM31, xEditSLM34,
                              xEditSLM34B, xEditSLM34C, xEditSLM35, CheckBoxDM31);

  GroupBoxOther = new QGroupBox(QStringLiteral("기타항목"));
  auto* o = new QGridLayout(GroupBoxOther);
  corpRow(o, 0, 0, corpLabel("개업일자"), xEditSLC09);
  corpRow(o, 0, 2, corpLabel("년매출액"), xEditSLC12);
  corpRow(o, 1, 0, corpLabel("사업번호"), xEditSLC11);
  corpRow(o, 1, 2, corpLabel("종업원수"), xEditSLC13);
  corpRow(o, 2, 0, aidSLC14, xEditSLC14, 3);
  corpRow(o, 3, 0, aidSLC15, xEditSLC15, 3);

  GroupBoxExtra = new QGroupBox(QStringLiteral("기타사항"));
  auto* x = new QGridLayout(GroupBoxExtra);
  // The order is 41, 43, 42, 44, not numeric. applySettings repeats it to pair caption i with
  // field i, and textEdits maps the same sequence to extra1 to extra4. Changing one place alone
  // would put captions beside the wrong values.
  TxEdit* extras[] = {xEditSLC41, xEditSLC43, xEditSLC42, xEditSLC44};
  for (int i = 0; i < 4; ++i) {
    extraLabels_[i] = new QLabel;
    extraLabels_[i]->setObjectName(QStringLiteral("StaticTextFLD%1").arg(kExtraLineKeys[i]));
    corpRow(x, i, 0, extraLabels_[i], extras[i]);
  }

  GroupBoxPay = new QGroupBox(QStringLiteral("업소지급방법"));
  auto* p = new QGridLayout(GroupBoxPay);
  // Both radio buttons sit in this one group box, which makes them exclude each other without a
  // button group.
  p->addWidget(RadioButton53, 0, 0);
  p->addWidget(xEditSLM53, 0, 1);
  p->addWidget(corpLabel("(정액)"), 0, 2);
  p->addWidget(RadioButton55, 1, 0);
  p->addWidget(xEditSLM55, 1, 1);
  p->addWidget(corpLabel("% (정률)"), 1, 2);

  SpeedButtonNew = corpButton("신규(F2)", "SpeedButtonNew", "새로운 업체를 등록합니다.");
  SpeedButtonRep = corpButton("수정(F3)", "SpeedButtonRep", "현재 화면의 업체를 수정합니다.");
  SpeedButtonDel = corpButton("삭제(F4)", "SpeedButtonDel", "현재 화면의 업체를 삭제합니다.");
  SpeedButtonSeek = corpButton("검색(F5)", "SpeedButtonSeek", "업체를 검색합니다.");
  SpeedButtonSort = corpButton("정렬(F6)", "SpeedButtonSort", "정렬순서를 변경합니다.");
  SpeedButtonAll = corpButton("전체(F7)", "SpeedButtonAll", "전체 업체를 보여줍니다.");
  SpeedButtonPrnt = corpButton("인쇄(F9)", "SpeedButtonPrnt", "업체카드를 인쇄합니다.");
  SpeedButtonSet = corpButton("설정", "SpeedButtonSet", "환경을 설정합니다.");
  SpeedButtonMemo = corpButton("메모", "SpeedButtonMemo", "메모를 관리합니다.");
  SpeedButtonImage = corpButton("그림", "SpeedButtonImage", "약도등의 그림을 관리합니다.");
  SpeedButtonLst = corpButton("현금출납", "SpeedButtonLst", "현재 업체의 거래내역을 조회합니다.");
  SpeedButtonHisAll = corpButton("운행내역", "SpeedButtonHisAll", "업체의 운행내역을 확인합니다.");
  SpeedButtonSawon = corpButton("사원", "SpeedButtonSawon", "현재 업체의 사원정보를 조회합니다.");
  SpeedButtonCom = corpButton("기타", "SpeedButtonCom", "현재 업체의 기타내역을  관리합니다.");
  SpeedButtonSawon->hide();
  SpeedButtonCom->hide();
  BitBtnSaveOk = corpButton("저장(F12)", "BitBtnSaveOk", "현재화면의 내용을 저장합니다.");
  BitBtnSaveCancel = corpButton("취소(Esc)", "BitBtnSaveCancel", "저장하지 않고 복귀합니다.");
  BitBtnExit = corpButton("종료(Esc)", "BitBtnExit", "");
  NavFirst = corpButton("|<", "NavFirst", "");
  NavPrior = corpButton("<", "NavPrior", "");
  NavNext = corpButton(">", "NavNext", "");
  NavLast = corpButton(">|", "NavLast", "");
  connect(SpeedButtonNew, &QPushButton::clicked, this, &TFormCorpMain::NewShop);
  connect(SpeedButtonRep, &QPushButton::clicked, this, &TFormCorpMain::ChangeShop);
  connect(SpeedButtonDel, &QPushButton::clicked, this, &TFormCorpMain::DeleteShop);
  connect(SpeedButtonSet, &QPushButton::clicked, this, &TFormCorpMain::OpenSettings);
  connect(SpeedButtonHisAll, &QPushButton::clicked, this, &TFormCorpMain::ShowHistory);
  connect(SpeedButtonSeek, &QPushButton::clicked, this, &TFormCorpMain::SearchShop);
  connect(SpeedButtonSort, &QPushButton::clicked, this, &TFormCorpMain::SortShops);
  connect(SpeedButtonAll, &QPushButton::clicked, this, &TFormCorpMain::ShowAllShops);
  connect(SpeedButtonPrnt, &QPushButton::clicked, this, &TFormCorpMain::PrintShop);
  connect(SpeedButtonLst, &QPushButton::clicked, this, &TFormCorpMain::ShowLedger);
  connect(SpeedButtonMemo, &QPushButton::clicked, this, &TFormCorpMain::EditMemo);
  connect(SpeedButtonImage, &QPushButton::clicked, this, &TFormCorpMain::ShowPicture);
  connect(SpeedButtonCom, &QPushButton::clicked, this, &TFormCorpMain::ShowOtherDetails);
  connect(SpeedButtonSawon, &QPushButton::clicked, this, &TFormCorpMain::ShowEmployees);
  connect(BitBtnSaveOk, &QPushButton::clicked, this, &TFormCorpMain::SaveShop);
  connect(BitBtnSaveCancel, &QPushButton::clicked, this, &TFormCorpMain::CancelEntry);
  // Goes through close, so the exit button meets the same refusal during an edit, and the same
  // saving of order and position, as any other way of closing the window.
  connect(BitBtnExit, &QPushButton::clicked, this, &QWidget::close);
  connect(NavPrior, &QPushButton::clicked, this, [this] { StepShop(-1); });
  connect(NavNext, &QPushButton::clicked, this, [this] { StepShop(1); });
  // First and last move the table directly instead of going through StepShop, and test only that
  // the tables are open. What keeps them from running during an edit is that BeginShopEdit
  // disables the buttons.
  connect(NavFirst, &QPushButton::clicked, this, [this] {
    if (tables_.isOpen()) (void)tables_.slc.goTop();
    ShowShop();
  });
  connect(NavLast, &QPushButton::clicked, this, [this] {
    if (tables_.isOpen()) (void)tables_.slc.goBottom();
    ShowShop();
  });

  auto* head = new QHBoxLayout;
  head->addWidget(StaticTextHead);
  for (QPushButton* n : {NavFirst, NavPrior, NavNext, NavLast}) head->addWidget(n);
  head->addWidget(StaticTextRec);
  head->addStretch();
  head->addWidget(corpLabel("관리번호"));
  head->addWidget(xEditSLM05);
  head->addWidget(StaticTextSORT);
  head->addWidget(StaticTextLAST);
  auto* left = new QVBoxLayout;
  left->addWidget(GroupBoxBasic);
  left->addWidget(GroupBoxOther);
  left->addWidget(GroupBoxExtra);
  auto* middle = new QVBoxLayout;
  middle->addWidget(GroupBoxBranch);
  middle->addWidget(GroupBoxHead);
  middle->addWidget(GroupBoxPay);
  auto* body = new QHBoxLayout;
  body->addLayout(left);
  body->addLayout(middle);
  body->addWidget(Memo88);
  // Two rows of commands: one row of them all would be wider than the
  // office's screen.
  auto* keyed = new QHBoxLayout;
  for (QPushButton* n : {SpeedButtonNew, SpeedButtonRep, SpeedButtonDel, SpeedButtonSeek,
                         SpeedButtonSort, SpeedButtonAll, SpeedButtonPrnt})
    keyed->addWidget(n);
  keyed->addStretch();
  auto* others = new QHBoxLayout;
  for (QPushButton* n : {SpeedButtonSet, SpeedButtonMemo, SpeedButtonImage, SpeedButtonLst,
                         SpeedButtonHisAll, SpeedButtonSawon, SpeedButtonCom})
    others->addWidget(n);
  others->addStretch();
  for (QPushButton* n : {BitBtnSaveOk, BitBtnSaveCancel, BitBtnExit}) others->addWidget(n);
  auto* buttons = new QVBoxLayout;
  buttons->addLayout(keyed);
  buttons->addLayout(others);
  auto* all = new QVBoxLayout(this);
  all->addLayout(head);
  all->addLayout(body);
  all->addLayout(buttons);
}

// --- Showing and closing ---------------------------------------------------------------

void TFormCorpMain::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A spontaneous event comes from the window system, for instance when a minimised window is
  // restored. Opening again then, or while the tables are already open, would throw away the
  // operator's place in the list.
  if (event->spontaneous() || tables_.isOpen()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  xb::Status s = tables_.open(context_.dataFolder());
  // Runs before the status is looked at, so the extra lines get their captions even when the
  // tables could not be opened.
  applySettings();
  if (s) {
    // A stored order of 0 or less is not applied. The order has to be set before goBottom, because
    // the last shop depends on the order in force.
    if (const int order = loadShopOrder(context_.programLogFolder()); order > 0)
      tables_.slc.setOrder(order);
    s = tables_.slc.goBottom();
  }
  QApplication::restoreOverrideCursor();
  // The card is put in browse mode before the controls are set and the shop is drawn, so all three
  // agree. The error comes last, with the hourglass gone and the window already filled.
  card_.cancel();
  EndShopEdit();
  ShowShop();
  if (!s) ShowError(s.message());
}

void TFormCorpMain::closeEvent(QCloseEvent* event) {
  if (card_.editing()) {
    event->ignore();  // Esc and the exit button act in browse mode only
    return;
  }
  // The order is read from the open table, so it must be saved before the tables are closed. If
  // opening failed there is no order to save, and the stored one stays as it is.
  if (tables_.isOpen()) saveShopOrder(context_.programLogFolder(), tables_.slc.order());
  tables_.close();
  FormPositionSave(this, "SLCorpMain", y(), x());
  event->accept();
}

// Reads the settings from disk again each time, so it serves both the first show and an accepted
// settings dialog.
void TFormCorpMain::applySettings() {
  settings_ = loadCorpMainSettings(context_.programLogFolder());
  TxEdit* extras[] = {xEditSLC41, xEditSLC43, xEditSLC42, xEditSLC44};
  for (int i = 0; i < 4; ++i) {
    extraLabels_[i]->setText(corpText(settings_.lineCaption(i)));
    // Hangul lines ask the input method for Korean; the others for Latin
    // letters and digits.
    extras[i]->setInputMethodHints(settings_.hangul[size_t(i)] ? Qt::ImhNone : Qt::ImhPreferLatin);
  }
}

// --- Drawing -------------------------------------------------------------------------

void TFormCorpMain::ShowShop() {
  // view_ is the snapshot of what is on screen. The other commands take the shop's record number,
  // number and name from it and use hasRow to refuse when there is no shop. With the tables closed
  // it is a default ShopView, so the fields are filled from a default entry.
  view_ = tables_.isOpen() ? card_.draw() : ShopView();
  fillFields(view_.entry);
  StaticTextRec->setText(QStringLiteral("%1 / %2").arg(view_.position).arg(view_.count));
  // NewShop borrows this label and the next one to show the highest number, so both are written
  // again on each draw.
  StaticTextSORT->setText(QStringLiteral("정렬순서"));
  StaticTextLAST->setText(tables_.isOpen() ? shopOrderName(tables_.slc.order()) : QString());
}

// The one list that ties text fields to entry members. fillFields and entryFromFields both walk
// it, so a text field added here is shown and saved alike. Numbers, check boxes, radio buttons and
// the memo are not in it and must be added to both methods by hand.
std::vector<std::pair<TxEdit*, std::string ShopEntry::*>> TFormCorpMain::textEdits() const {
  return {{xEditSLM05, &ShopEntry::number},      {xEditSLM07, &ShopEntry::regDate},
          {xEditSLM04, &ShopEntry::klass},       {xEditSLM01, &ShopEntry::name},
          {xEditSLC08, &ShopEntry::boss},        {xEditSLC06, &ShopEntry::code},
          {xEditSLC18, &ShopEntry::contact},     {xEditSLC19, &ShopEntry::title},
          {xEditSLM12, &ShopEntry::mobile},      {xEditSLM13, &ShopEntry::pager},
          {xEditSLM22, &ShopEntry::branchLine1}, {xEditSLM23, &ShopEntry::branchLine2},
          {xEditSLM21, &ShopEntry::branchZip},   {xEditSLM27, &ShopEntry::branchTel1},
          {xEditSLM27B, &ShopEntry::branchTel2}, {xEditSLM27C, &ShopEntry::branchTel3},
          {xEditSLM28, &ShopEntry::branchFax},   {xEditSLM32, &ShopEntry::headLine1},
          {xEditSLM33, &ShopEntry::headLine2},   {xEditSLM31, &ShopEntry::headZip},
          {xEditSLM34, &ShopEntry::headTel1},    {xEditSLM34B, &ShopEntry::headTel2},
          {xEditSLM34C, &ShopEntry::headTel3},   {xEditSLM35, &ShopEntry::headFax},
          {xEditSLC09, &ShopEntry::opened},      {xEditSLC11, &ShopEntry::bizNo},
          {xEditSLC14, &ShopEntry::sector},      {xEditSLC15, &ShopEntry::item},
          {xEditSLC41, &ShopEntry::extra1},      {xEditSLC43, &ShopEntry::extra2},
          {xEditSLC42, &ShopEntry::extra3},      {xEditSLC44, &ShopEntry::extra4}};
}

// The counterpart of entryFromFields: whatever is written here is what a save reads back, so a
// value missing from one of the two would be lost or never shown.
void TFormCorpMain::fillFields(const ShopEntry& e) {
  for (const auto& [field, member] : textEdits()) field->SetText(e.*member);
  xEditSLC12->SetText(numberText(e.sales));
  xEditSLC13->SetText(numberText(e.staff));
  xEditSLM53->SetText(numberText(e.amount));
  xEditSLM55->SetText(numberText(e.rate));
  // Both calls are needed. Qt does not let the checked button of an exclusive pair be unchecked
  // directly, so when byRate is false and the rate button is on, this line has no effect and it is
  // the next one, checking the amount button, that switches the rate off.
  RadioButton55->setChecked(e.byRate);
  RadioButton53->setChecked(!e.byRate);
  CheckBoxDM21->setChecked(e.mailBranch);
  CheckBoxDM31->setChecked(e.mailHead);
  Memo88->setPlainText(corpText(e.memo));
}

// Builds a fresh entry from the screen alone and does not touch the table. Text fields are read
// with StoredText, but the four numbers go through Text and a loose conversion, as their formats
// can put commas between the digits.
ShopEntry TFormCorpMain::entryFromFields() const {
  ShopEntry e;
  for (const auto& [field, member] : textEdits()) e.*member = field->StoredText();
  e.sales = StrToInt64Loose(xEditSLC12->Text());
  e.staff = StrToInt64Loose(xEditSLC13->Text());
  e.amount = StrToInt64Loose(xEditSLM53->Text());
  e.rate = StrToInt64Loose(xEditSLM55->Text());
  e.byRate = RadioButton55->isChecked();
  e.mailBranch = CheckBoxDM21->isChecked();
  e.mailHead = CheckBoxDM31->isChecked();
  // The memo is typed as Unicode but kept as CP949, so characters that CP949 lacks cannot be kept
  // as they are.
  e.memo = cp949::fromQStringLossy(Memo88->toPlainText());
  return e;
}

// --- Modes ---------------------------------------------------------------------------

void TFormCorpMain::EndShopEdit() {
  StaticTextHead->setText(mode());
  for (QPushButton* n :
       {NavFirst, NavPrior, NavNext, NavLast, SpeedButtonNew, SpeedButtonRep, SpeedButtonDel,
        SpeedButtonSet, SpeedButtonHisAll, SpeedButtonSeek, SpeedButtonSort, SpeedButtonAll,
        SpeedButtonPrnt, SpeedButtonLst, SpeedButtonMemo, SpeedButtonImage, BitBtnExit})
    n->setEnabled(true);
  // Commands whose windows have not landed yet stay disabled.
  for (QPushButton* n : {SpeedButtonSawon, SpeedButtonCom, BitBtnSaveOk, BitBtnSaveCancel})
    n->setEnabled(false);
  // Disabling a group box also disables the fields and aid captions inside it, so they need no
  // handling of their own here.
  for (QGroupBox* g :
       {GroupBoxBasic, GroupBoxBranch, GroupBoxHead, GroupBoxOther, GroupBoxExtra, GroupBoxPay})
    g->setEnabled(false);
  // The memo stands outside the group boxes. It is made read-only rather than disabled, so a long
  // text can still be scrolled and copied while browsing.
  Memo88->setReadOnly(true);
  QPalette p = Memo88->palette();
  p.setColor(QPalette::Base, kCorpBrowseTint);
  p.setColor(QPalette::Text, Qt::blue);
  Memo88->setPalette(p);
  // The number field is in the top row, outside the group boxes, so it has to be locked
  // separately.
  xEditSLM05->setReadOnly(true);
  for (TxEdit* e : findChildren<TxEdit*>()) tint(e, true);
  CheckBoxDM21->setEnabled(false);
  CheckBoxDM31->setEnabled(false);
}

// Call this only after card_ has entered its mode, because the number field is locked or opened
// according to card_.mode().
void TFormCorpMain::BeginShopEdit() {
  StaticTextHead->setText(mode());
  // Turns off all buttons at once, so a command button added later is also blocked during an edit.
  // This includes the aid captions inside the group boxes, and a child disabled on its own stays
  // disabled when its parent is enabled, which is why they are switched back on one by one below.
  for (QPushButton* n : findChildren<QPushButton*>()) n->setEnabled(false);
  BitBtnSaveOk->setEnabled(true);
  BitBtnSaveCancel->setEnabled(true);
  // The entry aids inside the card (calendar, code lists, postcode) are
  // for editing: they stay usable.
  for (QGroupBox* g :
       {GroupBoxBasic, GroupBoxBranch, GroupBoxHead, GroupBoxOther, GroupBoxExtra, GroupBoxPay}) {
    g->setEnabled(true);
    for (QPushButton* aid : g->findChildren<QPushButton*>()) aid->setEnabled(true);
  }
  Memo88->setReadOnly(false);
  QPalette p = Memo88->palette();
  p.setColor(QPalette::Base, Qt::white);
  p.setColor(QPalette::Text, Qt::black);
  Memo88->setPalette(p);
  for (TxEdit* e : findChildren<TxEdit*>()) tint(e, false);
  // The number may be typed only for a new shop. A change keeps it read-only with the browsing
  // colour, so its tint has to come after the loop that turned all fields white.
  xEditSLM05->setReadOnly(card_.mode() != ShopMode::New);
  tint(xEditSLM05, card_.mode() != ShopMode::New);
  CheckBoxDM21->setEnabled(true);
  CheckBoxDM31->setEnabled(true);
}

// --- Commands ------------------------------------------------------------------------

void TFormCorpMain::NewShop() {
  if (card_.editing() || !tables_.isOpen()) return;
  ShopEntry blank;
  std::string highest;
  // beginNew supplies both the prefilled entry and the highest number. If it fails, nothing on the
  // window has changed yet, so it simply stays in browse mode.
  if (xb::Status s =
          card_.beginNew(loadShopAreaCode(), loadShopMailChoice(context_.programLogFolder()),
                         context_.now().date(), &blank, &highest);
      !s) {
    ShowError(s.message());
    return;
  }
  BeginShopEdit();
  fillFields(blank);
  // The two order labels show the highest number while a new shop is typed. ShowShop puts the
  // order back after a save or cancel.
  StaticTextSORT->setText(QStringLiteral("LastNo"));
  StaticTextLAST->setText(corpText(highest));
  xEditSLM07->setFocus();
}

// The fields are not filled again, because they already show the shop drawn by the last ShowShop.
// A refusal from beginChange leaves the window as it was.
void TFormCorpMain::ChangeShop() {
  if (!card_.beginChange()) return;
  BeginShopEdit();
  xEditSLM07->setFocus();
}

void TFormCorpMain::DeleteShop() {
  if (card_.editing() || !view_.hasRow) return;
  const bool yes = ConfirmYesNo(
      QStringLiteral("확실히 삭제하겠습니까 ?\r\r삭제를 할 경우 업체자료만 삭제되고 운행관련내역, "
                     "거래내역등의\r관련된 정보는 삭제되지 않는점에 유의하십시오.\r\r"));
  if (yes) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The question was asked before the hourglass was set, and the hourglass is taken away before
    // any error box, so the operator never answers a box under a wait cursor.
    const xb::Status s = card_.remove(context_.now());
    QApplication::restoreOverrideCursor();
    if (!s) ShowError(s.message());
  }
  // Redraws after a refusal or a failure too, so the screen follows whatever record the table
  // stands on.
  ShowShop();
}

ShopCard::RenumberAsk TFormCorpMain::renumberAsker() {
  // The question is asked between the save's two tries, with the hourglass
  // of the save taken away meanwhile.
  return [] {
    // Qt keeps override cursors on a stack. This removes the one set by the caller and puts one
    // back before returning, so the caller's own restore still matches. The asker must therefore
    // be used only while a wait cursor is set, as SaveShop and SeekShopNumber do.
    QApplication::restoreOverrideCursor();
    const bool yes = ConfirmYesNo(renumberQuestion());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    return yes;
  };
}

void TFormCorpMain::SaveShop() {
  if (!card_.editing()) return;
  // F12 and the save button both leave the focus where it is, so the focus-out that normally pads
  // the number may not have happened. It must run before entryFromFields reads the field.
  NumberFieldLeft();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const SaveResult r = card_.save(entryFromFields(), renumberAsker(), context_.now());
  QApplication::restoreOverrideCursor();
  // Only Saved leaves edit mode. Failed shows its message, and any other outcome returns without
  // one; in both cases the typed entry stays on screen to be corrected, saved again or cancelled.
  if (r.outcome == SaveOutcome::Failed) ShowError(r.status.message());
  if (r.outcome != SaveOutcome::Saved) return;
  EndShopEdit();
  ShowShop();
}

void TFormCorpMain::CancelEntry() {
  if (!card_.editing()) return;
  // Cancelling first lets ShowShop draw the stored shop over the typed text.
  card_.cancel();
  EndShopEdit();
  ShowShop();
}

// A negative count goes towards the first shop and a positive one towards the last, in the current
// order. The card is redrawn even after an error.
void TFormCorpMain::StepShop(long rows) {
  if (card_.editing() || !tables_.isOpen()) return;
  if (xb::Status s = card_.step(rows); !s) ShowError(s.message());
  ShowShop();
}

void TFormCorpMain::OpenSettings() {
  if (card_.editing()) return;
  // The password question is a link supplied by the owner of the window. When it is set, a refusal
  // ends the command before the dialog is built.
  if (links_.askUserPassword && !links_.askUserPassword()) return;
  TFormCorpMainSet dialog(context_.programLogFolder(), this);
  if (dialog.exec() == QDialog::Accepted) applySettings();
  ShowShop();
}

void TFormCorpMain::ShowHistory() {
  if (card_.editing() || !view_.hasRow) return;
  TFormDRCorpHistory history(context_, xEditSLM05->Text(), xEditSLM01->Text(), this);
  history.exec();
  ShowShop();
}

void TFormCorpMain::SearchShop() {
  if (card_.editing() || !tables_.isOpen()) return;
  TFormCorpSeek seek(context_, this);
  // A cancelled search leaves the table on the shop it was on; only an accepted one moves to the
  // chosen record.
  if (seek.exec() == QDialog::Accepted) (void)tables_.slc.goTo(seek.ResultRecNo);
  ShowShop();
}

void TFormCorpMain::SortShops() {
  if (card_.editing() || !tables_.isOpen()) return;
  // The dialog is given this window's own table, so the redraw afterwards shows the order and
  // position it left behind.
  TFormCorpSort sort(tables_.slc, this);
  sort.exec();
  ShowShop();
}

void TFormCorpMain::ShowAllShops() {
  if (card_.editing() || !tables_.isOpen()) return;
  TFormCorpAll list(context_, tables_, this);
  list.exec();
  ShowShop();
}

void TFormCorpMain::EditMemo() {
  if (card_.editing() || !view_.hasRow) return;
  (void)tables_.slc.goTo(view_.recNo);
  TFormSLMemo memo(this);
  // The memo window works on the live table, so the table is first placed on the shop that is
  // drawn, and placed there again afterwards before the redraw.
  memo.MemoTable = &tables_.slc;
  memo.MemoField = "SLM88";
  memo.SourceMemo = Memo88;
  memo.exec();
  (void)tables_.slc.goTo(view_.recNo);
  ShowShop();
}

void TFormCorpMain::ShowPicture() {
  // A shop without a number has no picture of its own.
  if (card_.editing() || !view_.hasRow || TrimStr(view_.entry.number).empty()) return;
  // The key is "C" and the number without its padding, so a number stored as seven spaces and
  // "123" gives "C123". The check below looks for a picture named "MC123" with the ending .OLE; if
  // it exists the first window opens, otherwise the second.
  const std::string key = "C" + TrimStr(view_.entry.number);
  if (std::filesystem::exists(picturePath(context_.dataFolder(), "M" + key, ".OLE"))) {
    TFormSLImage older(context_, this);
    older.PictureKey = key;
    older.OwnerName = view_.entry.name;
    older.exec();
    return;
  }
  TFormBPImage picture(context_, this);
  picture.PictureKey = key;
  picture.OwnerName = view_.entry.name;
  picture.exec();
}

void TFormCorpMain::ShowLedger() {
  if (card_.editing() || !view_.hasRow) return;
  TFormLstMain ledger(context_, this);
  ledger.OwnerKey = shopLedgerKey(view_.entry.number);
  ledger.OwnerName = view_.entry.name;
  ledger.exec();
  ShowShop();
}

// The sheet is opened only if its constructor left it ready; otherwise the command ends without
// opening anything.
void TFormCorpMain::ShowOtherDetails() {
  if (card_.editing() || !view_.hasRow) return;
  TFormSLCom sheet(context_, shopLedgerKey(view_.entry.number), view_.entry.name, this);
  if (sheet.ready()) sheet.exec();
}

void TFormCorpMain::ShowEmployees() {
  if (card_.editing() || !view_.hasRow) return;
  const ShopEntry& e = view_.entry;
  const EmployeeShop shop =
      e.mailHead ? EmployeeShop{e.number,    e.name,     e.headZip, e.headLine1,
                                e.headLine2, e.headTel1, e.headFax}
                 : EmployeeShop{e.number,      e.name,       e.branchZip, e.branchLine1,
                                e.branchLine2, e.branchTel1, e.branchFax};
  TFormSLCorpMember employees(context_, shop, this);
  if (employees.ready()) employees.exec();
}

void TFormCorpMain::PrintShop() {
  if (card_.editing() || !view_.hasRow) return;
  TSLPrt21 print;
  // Printing runs on this window's table and may move it, so the record on screen is sought again
  // afterwards. The final setFocus puts the focus on the window itself, where keyReleaseEvent
  // receives the function keys.
  print.Table = &tables_.slc;
  print.DataFolder = context_.dataFolder();
  print.Execute(QStringLiteral("업체카드 인쇄"));
  (void)tables_.slc.goTo(view_.recNo);
  ShowShop();
  setFocus();
}

// The pending entry and the question are handed over so that card_ can settle an open edit before
// moving. Afterwards there are three cases: still editing, so nothing on screen is touched; the
// edit ended, so the controls go back to browsing and the card is redrawn even without a move; or
// there was no edit, and only a real move redraws.
void TFormCorpMain::SeekShopNumber(const std::string& number) {
  if (!tables_.isOpen()) return;
  const bool wasEditing = card_.editing();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool moved =
      card_.seekShopNumber(number, entryFromFields(), renumberAsker(), context_.now());
  QApplication::restoreOverrideCursor();
  if (card_.editing()) return;  // the pending entry stays on screen
  if (wasEditing) EndShopEdit();
  if (moved || wasEditing) ShowShop();
}

// Right-aligns a typed number in ten places: "123" becomes seven spaces and "123". The text is
// trimmed first, so running it on focus-out and again on save gives the same result. Outside New
// the field is read-only and left alone.
void TFormCorpMain::NumberFieldLeft() {
  if (card_.mode() != ShopMode::New) return;
  xEditSLM05->SetText(PadLeft(TrimStr(xEditSLM05->Text()), 10, ' '));
}

// --- Keys ----------------------------------------------------------------------------

bool TFormCorpMain::eventFilter(QObject* watched, QEvent* event) {
  // The filter only looks on here: returning false lets the field handle the focus change itself.
  if (event->type() == QEvent::FocusOut && watched == xEditSLM05) {
    NumberFieldLeft();
    return false;
  }
  if (event->type() == QEvent::FocusIn) {
    placeCaret(watched);
    return false;
  }
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  // A key a field leaves unhandled travels on to its parents: act once.
  if (watched != QApplication::focusWidget()) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  // Enter is handled in two halves. The press gives the duplicate warnings and opens a code list
  // for an empty coded field; the release opens the postcode lookup. Auto-repeat is ignored in
  // both, so holding the key down does not repeat them. The press is always passed on to the
  // field.
  if (event->type() == QEvent::KeyPress) {
    if (enter && !key->isAutoRepeat()) {
      warnDuplicate(watched);
      for (TxEdit* coded : {xEditSLM04, xEditSLC19, xEditSLC14, xEditSLC15}) {
        if (watched == coded && TrimStr(coded->Text()).empty()) PickCode(coded);
      }
    }
    return false;
  }
  if (enter && !key->isAutoRepeat()) {
    // Enter in the postcode field searches by code, and Enter in the first address line searches
    // by address. So xEditSLM21 gives (false, true) and xEditSLM32 gives (true, false).
    if (watched == xEditSLM21 || watched == xEditSLM22)
      LookUpPostcode(false, watched == xEditSLM21);
    if (watched == xEditSLM31 || watched == xEditSLM32) LookUpPostcode(true, watched == xEditSLM31);
  }
  // Function keys act on release. A handled key returns true and stops here; otherwise the release
  // could travel up to keyReleaseEvent and run the same command a second time.
  return handleKey(key->key(), key->modifiers());
}

// Only informs: the operator may keep the value. The name check depends on the dupCheck setting,
// the telephone checks do not, and the two fax fields are not checked. With dupCheck off, the name
// falls into the loop, matches no telephone and gives no message.
void TFormCorpMain::warnDuplicate(QObject* field) {
  if (card_.mode() != ShopMode::New || !tables_.isOpen()) return;
  std::string text;
  if (field == xEditSLM01 && settings_.dupCheck) {
    text = shopNameWarning(tables_.slc, xEditSLM01->Text());
  } else {
    for (TxEdit* phone :
         {xEditSLM12, xEditSLM27, xEditSLM27B, xEditSLM27C, xEditSLM34, xEditSLM34B, xEditSLM34C}) {
      if (field == phone) text = shopPhoneWarning(tables_.slc, phone->Text());
    }
  }
  if (!text.empty()) ShowInfo(corpText(text));
}

void TFormCorpMain::TidyBranchAddresses() {
  if (card_.editing() || !tables_.isOpen()) return;
  if (!AskYesNo(QStringLiteral("사업부 주소를 정리하시겠습니까?"))) return;
  // The run writes its progress into the window title, for example "12 / 340", and works through
  // the table, so caption, order and record are noted before it starts.
  const QString caption = windowTitle();
  const int order = tables_.slc.order();
  const uint32_t recNo = tables_.slc.recNo();
  TidyRun run;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const xb::Status s = tidyBranchAddresses(
      tables_,
      [this](const TidyRun& r) {
        setWindowTitle(QStringLiteral("%1 / %2").arg(r.position).arg(r.total));
      },
      &run);
  QApplication::restoreOverrideCursor();
  // The card comes back as the operator left it: same order, same shop.
  setWindowTitle(caption);
  // The order is set before the record is sought, so that the last move is the one to the
  // operator's shop. This happens after a failed run as well, and the message comes only once the
  // card is back.
  tables_.slc.setOrder(order);
  (void)tables_.slc.goTo(recNo);
  ShowShop();
  if (!s) ShowError(tidyStoppedText(run, s));
}

// The caption can be clicked only while its group box is enabled, but the mode is tested here too.
// Closing the calendar without a choice leaves the date as it was.
void TFormCorpMain::PickDate() {
  if (!card_.editing()) return;
  TxCalendar calendar;
  if (calendar.Execute(this)) xEditSLM07->SetText(calendar.sDate);
}

void TFormCorpMain::PickCode(TxEdit* field) {
  if (!card_.editing()) return;
  // The position field takes its list from the employees' positions.
  const bool position = field == xEditSLC19;
  // Dropping the first five characters, "xEdit", from the object name leaves the key: "xEditSLM04"
  // gives "SLM04". Renaming a coded field would therefore make it ask for another list.
  const std::string key = position ? "SLM26" : cp949::fromQStringLossy(field->objectName().mid(5));
  TxTable picker(context_, SLWITHTableOpen);
  if (!picker.Execute(key, this)) return;
  // A position is cut to 10 bytes without splitting a character, which in CP949 is room for five
  // Hangul syllables. Other values go in as picked.
  field->SetText(position ? LeftBytesMbcs(picker.Value, 10) : picker.Value);
}

// headOffice chooses which address box is filled, and byZip which of its two fields is searched
// by. If nothing is chosen, no telephone field is touched either.
void TFormCorpMain::LookUpPostcode(bool headOffice, bool byZip) {
  if (!card_.editing()) return;
  TxEdit* zip = headOffice ? xEditSLM31 : xEditSLM21;
  TxEdit* line1 = headOffice ? xEditSLM32 : xEditSLM22;
  TxPostCode directory(context_, POSTCODETableOpen, this);
  if (!directory.LookUpInto(zip, line1, byZip)) return;
  // A telephone or fax not typed yet starts with the area's code.
  for (TxEdit* tel : {headOffice ? xEditSLM34 : xEditSLM27, headOffice ? xEditSLM35 : xEditSLM28}) {
    // Fewer than five digits counts as not typed yet. "051-" has three and is replaced, while
    // "051-12" has five and is kept. With an area code of "02" the field becomes "02-". Only the
    // first telephone and the fax are filled, not the second and third telephones.
    if (DigitsOnly(tel->Text()).size() < 5) tel->SetText(TrimStr(directory.DDD) + "-");
  }
}

void TFormCorpMain::placeCaret(QObject* field) {
  // The prefilled "01" or area code and its dash stay; the caret waits
  // behind them with the rest selected for typing over.
  int kept = 0, selected = 0;
  // Both cases add up to 14, the width of "###-##########": 2 kept and 12 selected for these two
  // fields, 4 kept and 10 selected for the telephones and faxes below.
  if (field == xEditSLM12 || field == xEditSLM13) {
    kept = 2;
    selected = 12;
  }
  for (TxEdit* phone : {xEditSLM27, xEditSLM27B, xEditSLM27C, xEditSLM28, xEditSLM34, xEditSLM34B,
                        xEditSLM34C, xEditSLM35}) {
    if (field == phone) {
      kept = 4;
      selected = 10;
    }
  }
  // Zero means the widget matched none of the fields above. Past this point it is known to be one
  // of them, which is what makes the cast to TxEdit valid.
  if (kept == 0) return;
  auto* edit = static_cast<TxEdit*>(field);
  // The filter runs before the field has handled its own focus-in, which could move the caret
  // again. A zero timer sets the selection once that is done, and naming the field as context
  // drops the call if the field is destroyed first.
  QTimer::singleShot(0, edit, [edit, kept, selected] { edit->setSelection(kept, selected); });
}

// Receives releases while the window itself has the focus, since the event filter is installed on
// its children only.
void TFormCorpMain::keyReleaseEvent(QKeyEvent* event) {
  if (!handleKey(event->key(), event->modifiers())) QWidget::keyReleaseEvent(event);
}

bool TFormCorpMain::handleKey(int key, Qt::KeyboardModifiers modifiers) {
  // Tested before the mode so that Alt+F12 is never taken for a save. During an edit it is
  // swallowed and does nothing.
  if (key == Qt::Key_F12 && (modifiers & Qt::AltModifier)) {
    if (!card_.editing()) TidyBranchAddresses();
    return true;
  }
  // While editing, only F12 and Esc are taken. Everything else returns false and stays with the
  // field, so the paging and command keys cannot leave a half-typed entry.
  if (card_.editing()) {
    if (key == Qt::Key_F12 && !(modifiers & Qt::AltModifier))
      SaveShop();
    else if (key == Qt::Key_Escape)
      CancelEntry();
    else
      return false;
    return true;
  }
  // Reached only in browse mode, where Esc closes the window. During an edit the same key was
  // taken above, so one Esc cancels the entry and the next one closes. Plain F12 has no action
  // here.
  return runKeyAction({{Qt::Key_F2, [this] { NewShop(); }},
                       {Qt::Key_F3, [this] { ChangeShop(); }},
                       {Qt::Key_F4, [this] { DeleteShop(); }},
                       {Qt::Key_F5, [this] { SearchShop(); }},
                       {Qt::Key_F6, [this] { SortShops(); }},
                       {Qt::Key_F7, [this] { ShowAllShops(); }},
                       {Qt::Key_F9, [this] { PrintShop(); }},
                       {Qt::Key_PageUp, [this] { StepShop(-1); }},
                       {Qt::Key_PageDown, [this] { StepShop(1); }},
                       {Qt::Key_Escape, [this] { close(); }}},
                      key);
}
