// The entry panel's controls and their steps.
#include "dispatch/desk/DeskEntryPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "common/edit/xEdit.h"
#include "common/xModuleText.h"
#include "dispatch/reception/ReceptionEntryModel.h"
#include "platform/CodePage.h"

namespace {

// Shows the model's entry in edit controls and carries typed text back to it. readEntry() copies
// the controls into the entry, the model applies its rules, and showEntry() writes the result
// back; a handler that skips the first step would overwrite what was typed. Leaving a bound field
// reaches left() through editingFinished, while enterPressed() runs left() itself, then the
// model's step for that field, and moves the focus on. Searches and messages go out through the
// callbacks in links_, each tested before it is called.
QString panelText(const std::string& cp949Text) { return cp949::toQString(cp949Text); }
std::string panelBytes(const QString& text) { return cp949::fromQStringLossy(text); }

// The sign is put on after grouping, so GroupThousands() sees digits only: -12500 becomes
// "-12,500".
QString panelAmount(int64_t value) {
  const std::string digits = GroupThousands(std::to_string(value < 0 ? -value : value));
  return QString::fromStdString((value < 0 ? "-" : "") + digits);
}

// Amounts as typed: the digits, with a leading minus; 0 for none.
int64_t panelAmountOf(const QString& text) {
  const QString trimmed = text.trimmed();
  const std::string digits = DigitsOnly(trimmed.toStdString());
  // A field with no digits reads as 0; std::stoll would throw on the empty string.
  if (digits.empty()) return 0;
  // Fifteen digits always fit into int64_t, so the cut keeps std::stoll from throwing on a longer
  // text. "-12,500" gives 12500 here and -12500 after the sign.
  const int64_t value = std::stoll(digits.substr(0, 15));
  return trimmed.startsWith(QLatin1Char('-')) ? -value : value;
}

// Without a focus policy, a click on the button leaves the focus in the field being edited. No
// editingFinished comes from the click, so a handler has to call readEntry() itself.
QPushButton* panelButton(const char* caption, const char* name, const char* hint) {
  auto* b = new QPushButton(QString::fromUtf8(caption));
  b->setObjectName(QString::fromUtf8(name));
  b->setToolTip(QString::fromUtf8(hint));
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

}  // namespace

// Creates the controls first, then lays them out, then connects them. The object names are more
// than labels: edit() finds the line edits by them.
DeskEntryPanel::DeskEntryPanel(ReceptionEntryModel& model, Links links, QWidget* parent)
    : QGroupBox(QStringLiteral("접수정보"), parent), model_(model), links_(std::move(links)) {
  number_ = addEdit("xEditDRD30", 10);
  memberNo_ = addEdit("xEditDRD22", 14);
  name_ = addEdit("xEditDRD02", 10);
  // The mobile is typed as digits; its mask lays in the dash it is stored with.
  phone_ = new TxEdit;
  phone_->SetTextFormat("###-##########");
  bindEdit(phone_, "xEditDRD12");
  vehicle_ = addEdit("xEditDRD03", 26);
  departure_ = addEdit("xEditDRD06", 12);
  departureDetail_ = addEdit("xEditDRM01", 40);
  destination_ = addEdit("xEditDRD08", 12);
  destinationDetail_ = addEdit("xEditDRM02", 28);
  fare_ = addAmountEdit("xEditDRD11");
  deposit_ = addAmountEdit("xEditDRD14");
  minutes_ = new QComboBox;
  minutes_->setObjectName(QStringLiteral("ComboBoxDRD44"));
  minutes_->setEditable(true);
  // The empty last choice lets the minutes be cleared; readEntry() takes it as 0.
  minutes_->addItems({"2", "5", "10", "15", "20", "30", ""});
  receptionTime_ = addTimeEdit("xEditDRD15");
  receptionTime_->setToolTip(QStringLiteral("접수시간"));
  reservation_ = addTimeEdit("xEditDRD07");
  via_ = new QComboBox;
  via_->setObjectName(QStringLiteral("ComboBoxDRD25"));
  via_->setEditable(true);
  via_->addItem(QStringLiteral("운행대기"));
  via_->lineEdit()->setMaxLength(28);
  extraFare_ = addAmountEdit("xEditDRD24");
  remarks_ = addEdit("xEditDRD21", 100);
  shopName_ = addEdit("xEditDRD13", 24);
  shopPay_ = addAmountEdit("xEditDRD23");
  freeService_ = new QCheckBox(QStringLiteral("서비스(무료)제공"));
  noSms_ = new QCheckBox(QStringLiteral(" 문자해피콜제외  "));
  points_ = addEdit("xEditDRS03", 10);
  points_->setToolTip(QStringLiteral("사용가능포인트(이용실적)"));
  shopNo_ = new QLabel;
  total_ = new QLabel;
  total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  auto* grid = new QGridLayout;
  int row = 0;
  auto put = [&](const char* caption, QWidget* control, QWidget* beside = nullptr) {
    const int column = (row % 2) * 3;
    grid->addWidget(new QLabel(QString::fromUtf8(caption)), row / 2, column);
    grid->addWidget(control, row / 2, column + 1);
    if (beside) grid->addWidget(beside, row / 2, column + 2);
    ++row;
  };
  put("접수번호", number_);
  put("회원번호", memberNo_);
  put("*고객성명", name_);
  put("휴 대 폰", phone_);
  put("차량정보", vehicle_);
  put("출 발 지", departure_, departureDetail_);
  put("도 착 지", destination_, destinationDetail_);
  put("운행요금", fare_, total_);
  put("입 금 액", deposit_);
  put("소요시간", minutes_, new QLabel(QStringLiteral("(분)")));
  put("출발시간", receptionTime_);
  put("예약시간", reservation_);
  put(" 경유지/대기", via_);
  put("추가요금", extraFare_);
  put("비고/주소", remarks_);
  put("#업 소 명", shopName_, shopNo_);
  put("업소지급", shopPay_);
  put("잔여포인트", points_);
  grid->addWidget(freeService_, row / 2 + 1, 0, 1, 2);
  grid->addWidget(noSms_, row / 2 + 1, 3, 1, 2);
  lastTrip_ = new QLabel;
  referrals_ = new QLabel;
  trips_ = new QLabel;
  sum_ = new QLabel;
  auto* statistics = new QHBoxLayout;
  for (auto [caption, label] : {std::pair{"최근거래", lastTrip_},
                                {"추천실적", referrals_},
                                {"거래횟수", trips_},
                                {"누적금액", sum_}}) {
    statistics->addWidget(new QLabel(QString::fromUtf8(caption)));
    statistics->addWidget(label);
  }

  continue_ = panelButton("계속", "BitBtnContinue", "접수를 계속 입력(자동저장)할수 있습니다.");
  save_ = panelButton("저장[F12]", "BitBtnSave", "접수 자료를 저장합니다");
  cancel_ = panelButton("취소[Esc]", "BitBtnCancel", "작업을 취소합니다");
  paste_ = panelButton("붙여넣기", "BitBtnPaste", "");
  address_ = panelButton("주소적용", "BitBtnAddress", "");
  // Paste and address start disabled and stay so until setHistoryShown(true).
  setHistoryShown(false);
  connect(address_, &QPushButton::clicked, this, [this] {
    // The typed text goes into the entry first; otherwise showEntry() would replace it with the
    // older values.
    readEntry();
    model_.applyAddress();
    showEntry();
    destinationDetail_->setFocus();
  });
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {paste_, address_}) buttons->addWidget(b);
  buttons->addStretch();
  for (QPushButton* b : {continue_, save_, cancel_}) buttons->addWidget(b);
  // Installing the layouts on this group box also makes it the parent of the widgets placed in
  // them, which were created without one.
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(statistics);
  layout->addLayout(buttons);

  phone_->installEventFilter(this);
  // `toggled` comes from a change made by showEntry() as well as from a click. A disabled points
  // field does not get the focus.
  connect(freeService_, &QCheckBox::toggled, this, [this](bool on) {
    if (on && points_->isEnabled()) points_->setFocus();
  });
}

bool DeskEntryPanel::eventFilter(QObject* watched, QEvent* event) {
  // Entering the telephone: the caret after the proposed "01" (or after the
  // number typed so far) with what follows selected, so the rest is typed
  // over at once.
  if (watched == phone_ && event->type() == QEvent::FocusIn) {
    // Runs after the focus event has been handled, so the edit's own caret placement does not undo
    // the selection. With phone_ as the context object, the call is dropped if the edit is
    // destroyed first.
    QTimer::singleShot(0, phone_, [this] {
      const QString text = phone_->text();
      // Exactly two digits are taken as the proposed beginning: the caret then walks back over
      // everything that is not a digit, the mask's dash included. For any other number it passes
      // only the blanks at the end.
      const bool proposed = DigitsOnly(text.toStdString()).size() == 2;
      int caret = int(text.size());
      while (caret > 0 && (proposed ? !text[caret - 1].isDigit() : text[caret - 1].isSpace()))
        --caret;
      // The mask "###-##########" is 14 characters wide, so this length reaches the end from any
      // caret position.
      phone_->setSelection(caret, 14);
    });
  }
  // The event is only observed; it goes on to the base class and the edit still gets its focus.
  return QGroupBox::eventFilter(watched, event);
}

QLineEdit* DeskEntryPanel::addEdit(const char* name, int maxLength) {
  // TxEdit counts the width in CP949 bytes, so the field holds no more than
  // the row stores.
  auto* e = new TxEdit;
  e->SetMaxLength(maxLength);
  return bindEdit(e, name);
}

QLineEdit* DeskEntryPanel::addAmountEdit(const char* name) {
  auto* e = new TxEdit;
  e->SetTextFormat("9,999,999");
  e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return bindEdit(e, name);
}

// Returns the TxEdit itself, since showEntry() and readEntry() need its SetText() and Text().
TxEdit* DeskEntryPanel::addTimeEdit(const char* name) {
  auto* e = new TxEdit;
  e->SetTextFormat("99:99");
  bindEdit(e, name);
  return e;
}

// Connects the leaving step for the edits made by the add functions and for the phone. The line
// edits inside the two combo boxes do not pass through here, so losing the focus does not run
// left() for them.
QLineEdit* DeskEntryPanel::bindEdit(QLineEdit* e, const char* name) {
  e->setObjectName(QString::fromUtf8(name));
  connect(e, &QLineEdit::editingFinished, this, [this, e] { left(e); });
  return e;
}

// Null when no line edit has that name; the combo boxes' own names do not match, as they are not
// line edits.
QLineEdit* DeskEntryPanel::edit(const char* objectName) const {
  return findChild<QLineEdit*>(QString::fromUtf8(objectName));
}

// Member pointers pair each control with its field, so showEntry() and readEntry() walk the same
// list and cannot drift apart. A plain text field added here is both shown and read.
const DeskEntryPanel::TextEdit DeskEntryPanel::kTextEdits[8] = {
    {&DeskEntryPanel::name_, &ReceptionEntry::name},
    {&DeskEntryPanel::vehicle_, &ReceptionEntry::vehicle},
    {&DeskEntryPanel::departure_, &ReceptionEntry::departure},
    {&DeskEntryPanel::departureDetail_, &ReceptionEntry::departureDetail},
    {&DeskEntryPanel::destination_, &ReceptionEntry::destination},
    {&DeskEntryPanel::destinationDetail_, &ReceptionEntry::destinationDetail},
    {&DeskEntryPanel::remarks_, &ReceptionEntry::remarks},
    {&DeskEntryPanel::shopName_, &ReceptionEntry::shopName}};

// The same pairing for numbers. points_ is among them although addEdit() made it, so it has no
// amount mask but is still shown grouped and read through panelAmountOf().
const DeskEntryPanel::AmountEdit DeskEntryPanel::kAmountEdits[5] = {
    {&DeskEntryPanel::fare_, &ReceptionEntry::fare},
    {&DeskEntryPanel::deposit_, &ReceptionEntry::deposit},
    {&DeskEntryPanel::extraFare_, &ReceptionEntry::extraFare},
    {&DeskEntryPanel::shopPay_, &ReceptionEntry::shopPay},
    {&DeskEntryPanel::points_, &ReceptionEntry::points}};

// Setting text from code does not emit editingFinished, so this does not lead back into left().
void DeskEntryPanel::showEntry() {
  const ReceptionEntry& e = model_.entry();
  for (const TextEdit& t : kTextEdits) (this->*t.edit)->setText(panelText(e.*t.field));
  for (const AmountEdit& a : kAmountEdits) (this->*a.edit)->setText(panelAmount(e.*a.field));
  number_->setText(panelText(e.number));
  memberNo_->setText(panelText(e.memberNo));
  phone_->SetText(e.phone);
  // Zero minutes show as an empty text, which readEntry() turns back into 0.
  minutes_->setEditText(e.minutes ? QString::number(e.minutes) : QString());
  receptionTime_->SetText(e.receptionTime);
  reservation_->SetText(e.reservationTime);
  via_->setEditText(panelText(e.via));
  shopNo_->setText(panelText(TrimStr(e.shopNo)));
  freeService_->setChecked(e.freeService);
  noSms_->setChecked(e.noSms);
  points_->setEnabled(model_.pointsEnabled());
  freeService_->setEnabled(model_.pointsEnabled());
  // The deposit is closed only for a new reception whose driver fixes it; in the other modes it
  // stays open.
  deposit_->setEnabled(model_.mode() != ReceptionEntryModel::Mode::New ||
                       !model_.depositFixedByDriver());
  continue_->setVisible(model_.mode() != ReceptionEntryModel::Mode::Change);
  const CustomerStatistics& st = model_.statistics();
  lastTrip_->setText(panelText(st.lastTrip));
  referrals_->setText(panelAmount(st.referrals));
  trips_->setText(panelAmount(st.trips));
  sum_->setText(panelAmount(st.total));
  // Comes last because showTotal() adds up the texts of the fare edits, which have to be filled by
  // then.
  showTotal();
}

void DeskEntryPanel::setHistoryShown(bool shown) {
  paste_->setEnabled(shown);
  address_->setEnabled(shown);
}

// Overwrites the entry's fields with what the controls hold. The shop number is shown in a label
// and is not read back, so it keeps the value the model gave it. The phone is taken as
// StoredText(), the form with its dash, and the number and member number are upper-cased.
void DeskEntryPanel::readEntry() {
  ReceptionEntry& e = model_.entry();
  for (const TextEdit& t : kTextEdits) e.*t.field = panelBytes((this->*t.edit)->text());
  for (const AmountEdit& a : kAmountEdits) e.*a.field = panelAmountOf((this->*a.edit)->text());
  e.number = panelBytes(number_->text().trimmed().toUpper());
  e.memberNo = panelBytes(memberNo_->text().toUpper());
  e.phone = phone_->StoredText();
  e.minutes = panelAmountOf(minutes_->currentText());
  e.receptionTime = receptionTime_->Text();
  e.reservationTime = reservation_->Text();
  e.via = panelBytes(via_->currentText());
  e.freeService = freeService_->isChecked();
  e.noSms = noSms_->isChecked();
}

// Works from the edits rather than from the entry: "20,000" and "5,000" add up to 25000 before
// formatting.
void DeskEntryPanel::showTotal() {
  total_->setText(QString::fromStdString(AmountFormat(
      "#,###,###", double(panelAmountOf(fare_->text()) + panelAmountOf(extraFare_->text())))));
}

// Answers false when the model refuses the value, with the focus set back to the field. While
// browsing nothing is checked and leaving is always allowed.
bool DeskEntryPanel::left(QLineEdit* edit) {
  if (model_.mode() == ReceptionEntryModel::Mode::Browse) return true;
  std::optional<QString> refusal;
  // Only these six fields have a leaving step. For the others the entry is neither read nor shown
  // again, so their text waits in the control until the next readEntry().
  if (edit == fare_ || edit == deposit_ || edit == shopPay_ || edit == extraFare_ ||
      edit == reservation_ || edit == receptionTime_) {
    readEntry();
    if (edit == fare_) model_.fareLeft();
    if (edit == deposit_) model_.depositLeft();
    if (edit == shopPay_) refusal = model_.shopPayLeft();
    if (edit == extraFare_) model_.extraFareLeft();
    if (edit == reservation_) refusal = model_.reservationLeft();
    if (edit == receptionTime_) refusal = model_.receptionTimeLeft();
    // Runs for a refused value too, so the field shows what the model made of it before the
    // message appears.
    showEntry();
  }
  if (!refusal) return true;
  if (links_.inform) links_.inform(*refusal);
  // Set after inform() has returned, so a message shown there does not end up keeping the focus.
  edit->setFocus();
  return false;
}

// False means that the target is no widget of this panel and the key is left to the caller. True
// means that Enter was handled, even if the focus stays where it was.
bool DeskEntryPanel::enterPressed(QObject* target) {
  auto* control = qobject_cast<QWidget*>(target);
  if (!control || !isAncestorOf(control)) return false;
  // Enter leaves the field: its leaving step runs now, whether or not the
  // focus moves on.
  auto* edit = qobject_cast<QLineEdit*>(control);
  bool stay = edit && !left(edit);
  // Needed although left() may have read already: it does so for six fields only, and the steps
  // below work on the entry.
  readEntry();
  std::optional<QString> warning;
  if (control == memberNo_) warning = model_.memberNoEntered();
  if (control == phone_) warning = model_.phoneEntered();
  if (control == vehicle_) warning = model_.vehicleEntered();
  // The search opens only when the model asks for it. If it ends without a number, the entry stays
  // as typed.
  if (control == name_ && model_.wantsCustomerSearch() && links_.searchCustomer) {
    if (std::optional<std::string> number = links_.searchCustomer()) model_.customerChosen(*number);
  }
  if (control == departure_ || control == destination_ || control == departureDetail_ ||
      control == destinationDetail_)
    model_.routeEntered();
  // With a shop name typed, Enter keeps the focus here whatever the outcome; an empty name lets it
  // move on.
  if (control == shopName_ && !TrimStr(model_.entry().shopName).empty()) {
    stay = true;
    // A name the model cannot settle goes to the shop search. If nothing is chosen there, name and
    // number are cleared together, so the entry does not keep a number that belongs to another
    // name.
    if (!model_.shopNameEntered()) {
      std::optional<uint32_t> chosen;
      if (links_.searchShop) chosen = links_.searchShop(model_.entry().shopName);
      if (chosen) {
        model_.shopChosen(*chosen);
      } else {
        model_.entry().shopName.clear();
        model_.entry().shopNo.clear();
      }
    }
  }
  // Shows the results of all the steps above before a warning comes up.
  showEntry();
  if (warning) {
    if (links_.inform) links_.inform(*warning);
    stay = true;
  }
  if (!stay) moveOn(control);
  return true;
}

// Moves the focus to the next usable field of this panel, or leaves it alone when there is none.
void DeskEntryPanel::moveOn(QWidget* from) {
  // The combo boxes' line edits stand for their boxes in the focus chain.
  QWidget* w = from->nextInFocusChain();
  // The focus chain is a ring, so arriving at `from` again means that no field was found; the
  // guard bounds the walk if the ring does not lead back.
  for (int guard = 0; w && w != from && guard < 200; ++guard, w = w->nextInFocusChain()) {
    // A combo box's own edit steps past the box it belongs to.
    if (w == from->parentWidget() || w->focusProxy() == from) continue;
    // The chain runs through the whole window, hence the test for widgets inside this panel.
    // Labels fall out for want of Qt::TabFocus, and a disabled points or deposit field is passed
    // over.
    if (isAncestorOf(w) && w->isEnabled() && w->isVisible() && (w->focusPolicy() & Qt::TabFocus) &&
        !qobject_cast<QPushButton*>(w)) {
      w->setFocus();
      return;
    }
  }
}

void DeskEntryPanel::focusNumber() {
  number_->setFocus();
  // With everything selected, the next typed character replaces the old number.
  number_->selectAll();
}

void DeskEntryPanel::focusDeparture() { departure_->setFocus(); }

void DeskEntryPanel::focusMemberNo() { memberNo_->setFocus(); }
