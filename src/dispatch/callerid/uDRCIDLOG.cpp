// The caller-ID log window.
#include "dispatch/callerid/uDRCIDLOG.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLCDNumber>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextDocument>
#include <QTime>
#include <QVBoxLayout>
#include <optional>

#include "common/AppContext.h"
#include "common/grids/RowGrid.h"
#include "common/xModuleSettings.h"
#include "common/xModuleText.h"
#include "data/tables/ShopSalesTables.h"
#include "data/tables/TripTables.h"
#include "dispatch/callerid/CidLogModel.h"
#include "dispatch/callerid/CidPortSettings.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "platform/MessageBoxes.h"
#include "platform/table/RowEdit.h"

namespace {

// Shows the caller-ID log in a grid, with the selected call's card and number beside it, and hands
// a call on to the reception or dispatch windows. RowChanged is the centre: it reads the selected
// row through current(), lets cidLogRowState judge it and sets the card, the number and the
// buttons. The receive, reminder and dispatch commands read the row again, stamp it with a state
// and the operator's name, and then call a link. The model and the commands share log_, so its
// position moves often and a row is found again by its record number. Showing opens the tables,
// closing the window closes them.
QString q(const std::string& cp949Text) { return cp949::toQString(cp949Text); }
std::string cp(const char* utf8) { return cp949::fromUtf8Lossy(utf8); }

// The office's long time format, "오전 9:00:02", of a stored "HH:NN:SS";
// a time that does not read is shown as stored.
QString longTimeText(const std::string& stored) {
  // An afternoon time turns to the 12-hour clock: "21:05:00" is shown as "오후 9:05:00".
  QTime time = QTime::fromString(q(stored).trimmed(), QStringLiteral("HH:mm:ss"));
  if (!time.isValid()) return q(stored);
  return QLocale(QLocale::Korean, QLocale::SouthKorea).toString(time, QStringLiteral("AP h:mm:ss"));
}

// The card panel's height for a whole caller card (13 lines) without
// scrolling.
constexpr int kCardLines = 13;
int wholeCardHeight(const QPlainTextEdit& card) {
  // Frame and document margin each count twice, for top and bottom.
  const int margins = 2 * (card.frameWidth() + int(card.document()->documentMargin()));
  // One line to spare: the panel scrolls unless the last line shows whole.
  return card.fontMetrics().lineSpacing() * (kCardLines + 1) + margins;
}

QPushButton* button(const char* text, const char* name, const char* hint) {
  auto* b = new QPushButton(QString::fromUtf8(text));
  b->setObjectName(QString::fromUtf8(name));
  b->setToolTip(QString::fromUtf8(hint));
  // Disabled until RowChanged has judged a row.
  b->setEnabled(false);
  // A click leaves the focus in the grid, so the command keys go on working there.
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

}  // namespace

// Builds the widgets and connections only; the tables, the settings and the directory look-up wait
// for showEvent.
TFormDRCIDLOG::TFormDRCIDLOG(AppContext& context, CidLogLinks links, QWidget* parent)
    : QWidget(parent, Qt::Tool),
      context_(context),
      links_(std::move(links)) {
  setObjectName(QStringLiteral("FormDRCIDLOG"));
  setWindowTitle(QStringLiteral("발신자번호(Caller ID) 현황 - 인터넷 １１４ 전화번호부 제공"));

  model_ = new CidLogModel(log_, this);
  grid_ = makeRowGrid(model_);
  grid_->setToolTip(QStringLiteral("Ctrl+PageDown키 - 마지막 자료로 이동"));
  grid_->setContextMenuPolicy(Qt::CustomContextMenu);
  // The filter sees the keys before the table view does, so F2, Delete or Ctrl+PageDown run the
  // window's commands instead of the view's own handling.
  grid_->installEventFilter(this);
  connect(grid_, &QWidget::customContextMenuRequested, this, &TFormDRCIDLOG::showContextMenu);
  connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { RowChanged(); });

  led_ = new QLCDNumber(14);
  led_->setSegmentStyle(QLCDNumber::Flat);
  led_->setMinimumHeight(48);
  card_ = new QPlainTextEdit;
  card_->setReadOnly(true);
  card_->setMinimumHeight(wholeCardHeight(*card_));
  auto* cardBox = new QGroupBox(QStringLiteral(" 현재자료 고객정보 "));
  (new QVBoxLayout(cardBox))->addWidget(card_);

  operator_ = new QLineEdit;
  operator_->installEventFilter(this);
  auto* change = new QPushButton(QStringLiteral("변경"));
  change->setToolTip(QStringLiteral("전화담당자를 지정합니다"));
  connect(change, &QPushButton::clicked, this, [this] {
    operator_->setText(operator_->text().trimmed());
    // Writes the priority box's state along with the name, as both are saved together.
    LoadCidLogSettings(true);
  });
  auto* operatorBox = new QGroupBox(QStringLiteral(" 접수담당자 "));
  auto* operatorRow = new QHBoxLayout(operatorBox);
  operatorRow->addWidget(operator_);
  operatorRow->addWidget(change);

  receive_ =
      button("현재고객 접수입력[F2]  ", "BitBtnF2", "현재 고객으로 운행 접수처리를 입력합니다");
  reminder_ = button("접수자료이동-독촉콜[F8]", "BitBtnF8",
                     "금일 접수한 고객(독촉콜)의 접수정보로 이동합니다 ");
  showCard_ = button("고객정보 상세조회[F5]   ", "BitBtnF5", "발신고객 정보를 조회합니다");
  dispatch_ = button(
      "우선배차-접수생략[F9]  ", "BitBtnF9",
      "접수를 생략하고 바로 운행지시(문자메세지)를 처리합니다(운행상황에는 반영되지 않습니다)");
  connect(receive_, &QPushButton::clicked, this, &TFormDRCIDLOG::ReceiveCall);
  connect(reminder_, &QPushButton::clicked, this, &TFormDRCIDLOG::ReminderCall);
  connect(showCard_, &QPushButton::clicked, this, &TFormDRCIDLOG::ShowCallerCard);
  connect(dispatch_, &QPushButton::clicked, this, &TFormDRCIDLOG::PriorityDispatchCall);
  priority_ = new QCheckBox(QStringLiteral("우선배차-접수생략[F9] 사용유무"));
  // The box is one of the inputs of cidLogRowState, so the buttons must be judged anew. This also
  // runs when loading the settings changes the box.
  connect(priority_, &QCheckBox::toggled, this, [this] { RowChanged(); });
  // F8 goes to the caller's reception of the operating date, which the main
  // window's date command may move while this window shows.
  connect(&context_, &AppContext::operatingDateChanged, this, [this] { RowChanged(); });
  auto* closeButton = new QPushButton(QStringLiteral("닫기[Esc]"));
  closeButton->setToolTip(QStringLiteral("현재 창을 닫습니다"));
  connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

  auto* side = new QVBoxLayout;
  side->addWidget(led_);
  side->addWidget(cardBox, 1);
  side->addWidget(operatorBox);
  for (QWidget* w : {static_cast<QWidget*>(receive_), static_cast<QWidget*>(reminder_),
                     static_cast<QWidget*>(showCard_), static_cast<QWidget*>(dispatch_),
                     static_cast<QWidget*>(priority_), static_cast<QWidget*>(closeButton)})
    side->addWidget(w);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(grid_, 3);
  layout->addLayout(side, 2);
  resize(980, 420);
  FormPositionLoad(this, "FormDRCIDLOG", 80, 5);
}

TFormDRCIDLOG::~TFormDRCIDLOG() = default;

void TFormDRCIDLOG::setDirectoryLookup(std::unique_ptr<DirectoryLookup> lookup) {
  // The look-up held before is destroyed here, and its connection goes with it.
  lookup_ = std::move(lookup);
  // An entry that arrives later runs RowChanged again, so that the card and buttons can take it
  // in. With a null look-up RowChanged starts none.
  if (lookup_) connect(lookup_.get(), &DirectoryLookup::stored, this, [this] { RowChanged(); });
}

void TFormDRCIDLOG::openTables() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The isOpen tests let this run on every show without reopening. The order is set once per
  // opening; the seek in RowChanged relies on it. If the table does not open, RowChanged takes the
  // call as having no reception today.
  if (!drd_.isOpen() && DRDTableOpen(drd_, context_.dataFolder()).isOk()) drd_.setOrder("DRD0431");
  if (!log_.isOpen()) (void)CIDLOGTableOpen(log_, context_.dataFolder());
  QApplication::restoreOverrideCursor();
}

void TFormDRCIDLOG::closeTables() {
  drd_.close();
  log_.close();
}

// The order matters: GotoLastRow ends in RowChanged, which needs the open tables, the loaded
// priority box and the look-up.
void TFormDRCIDLOG::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  openTables();
  LoadCidLogSettings(false);
  // Made on the first show unless one was set before, and kept when the window closes.
  if (!lookup_) setDirectoryLookup(std::make_unique<DirectoryLookup>(cache_, directoryBaseUrl()));
  GotoLastRow();
}

bool TFormDRCIDLOG::event(QEvent* event) {
  // Calls may have come in, here or on another PC, while the window was in
  // the background: coming forward shows the newest.
  if (event->type() == QEvent::WindowActivate && log_.isOpen()) GotoLastRow();
  return QWidget::event(event);
}

void TFormDRCIDLOG::closeEvent(QCloseEvent* event) {
  closeTables();
  // The top comes before the left here: y() first, then x().
  FormPositionSave(this, "FormDRCIDLOG", y(), x());
  // Saves a name that was typed without pressing the change button, too.
  LoadCidLogSettings(true);
  QWidget::closeEvent(event);
}

void TFormDRCIDLOG::ShowOrRefresh() { ShowLastRow(); }

void TFormDRCIDLOG::ShowLastRow() {
  if (!isVisible())
    show();  // showing moves to the last row
  else
    GotoLastRow();
  // The call comes to the front, over the windows opened since; the keys
  // stay with a question or dialog the operator is answering.
  raise();
  // With a modal dialog open the window is raised but not activated.
  if (!QApplication::activeModalWidget()) activateWindow();
}

void TFormDRCIDLOG::LoadCidLogSettings(bool write) {
  IniFile ini(cidSettingsFile());
  if (write) {
    ini.writeString("SET", "DRS_CIDORD", priority_->isChecked() ? "Y" : "N");
    ini.writeString("SET", "DRS_OPNAME", operatorName());
    return;
  }
  // Only an exact "Y" ticks the box; a missing entry reads as "N".
  priority_->setChecked(ini.readString("SET", "DRS_CIDORD", "N") == "Y");
  operator_->setText(q(ini.readString("SET", "DRS_OPNAME", cp("접수자"))));
}

// Also the way to see calls added to the log since the last refresh, as the model is reloaded
// first.
void TFormDRCIDLOG::GotoLastRow() {
  model_->refresh();
  if (model_->rowCount() > 0) grid_->selectRow(model_->rowCount() - 1);
  // Called directly because the selection signal comes only when the current row changes. If the
  // same row stays current, or the log is empty, the panel would otherwise keep its old content.
  RowChanged();
  grid_->setFocus();
}

std::optional<CidLogRow> TFormDRCIDLOG::current() {
  // The grid row is only a position in the model; the record number is what names the record. With
  // nothing selected the row is -1, and a record number of 0 means no row.
  uint32_t recNo = model_->recNo(grid_->currentIndex().row());
  // The tests run in this order because end of file and the deletion mark tell something about
  // this record only after goTo has succeeded.
  if (recNo == 0 || !log_.goTo(recNo).isOk() || log_.eof() || log_.deleted()) return std::nullopt;
  return readCidLogRow(log_);
}

std::string TFormDRCIDLOG::operatorName() const {
  return TrimStr(cp949::fromQStringLossy(operator_->text()));
}

QString TFormDRCIDLOG::cardText() const { return card_->toPlainText(); }

QString TFormDRCIDLOG::numberText() const { return led_->property("shownText").toString(); }

// Runs on a new selection, a toggled priority box, a new operating date, a stored directory entry
// and each reload by GotoLastRow. With no row, the panel is set from a default-made state.
void TFormDRCIDLOG::RowChanged() {
  std::optional<CidLogRow> row = current();
  CidLogRowState state;
  if (row) {
    bool today = false;
    // A withheld call has no number to search receptions by, so it never counts as received today.
    if (!row->withheld && drd_.isOpen())
      today =
          drd_.seek(receptionKey(context_.operatingDate(), row->tel), false).isOk() && drd_.found();
    state = cidLogRowState(*row, cache_, today, priority_->isChecked());
    // Does not fill the card at once: when the look-up has stored an entry, its signal brings the
    // selected row back through this method.
    if (state.lookUp && lookup_) lookup_->start(TrimStr(row->tel));
  }
  // A caller is known when the row carries a code; this picks the link that F2 will use.
  bool known = row && !TrimStr(row->code).empty();
  std::string db = row ? TrimStr(row->dbName) : "";
  // The card separates its lines with "\r", the text panel expects "\n".
  card_->setPlainText(q(ReplaceAll(state.card, "\r", "\n")));
  QString led = q(state.led).trimmed();
  led_->display(led);
  // QLCDNumber does not give back the text it was handed, so numberText() reads it from this
  // property.
  led_->setProperty("shownText", led);
  // Each command needs both the row's state to allow it and its link to be set. The commands test
  // only the button, so this is also what keeps them from calling an unset link.
  receive_->setEnabled(state.receive && (known ? bool(links_.startKnownCallerReception)
                                               : bool(links_.startUnknownCallerReception)));
  reminder_->setEnabled(state.reminder && bool(links_.gotoReception));
  // The link must fit the table the code comes from: "DRM" needs showCustomer, "SLC" needs
  // showShop. With another name the button stays disabled.
  showCard_->setEnabled(state.showCard &&
                        ((db == "DRM" && links_.showCustomer) || (db == "SLC" && links_.showShop)));
  dispatch_->setEnabled(state.dispatch && bool(links_.priorityDispatch));
}

// Takes `state` as a UTF-8 literal and converts it to CP949 for the log. A failed write is
// reported to the operator, but the calling command still goes on to its link.
void TFormDRCIDLOG::stamp(const CidLogRow& row, const char* state) {
  xb::Status status = stampCidLogRow(log_, row.recNo, cp(state), operatorName());
  if (!status.isOk()) ShowError(status.message());
  model_->refresh();
  // The reload may have moved the row, so its new place is looked up by record number; a negative
  // answer means it is no longer listed, and the selection is left alone.
  int index = model_->rowOf(row.recNo);
  if (index >= 0) grid_->selectRow(index);
}

void TFormDRCIDLOG::ReceiveCall() {
  // The keys call this directly, without the button, so its enabled state has to be tested here.
  if (!receive_->isEnabled() || !current()) return;
  // A copy taken before the question, so the answer applies to this call even if the selection
  // moves meanwhile.
  CidLogRow row = *current();
  if (!TrimStr(row.stat).empty() &&
      !AskYesNo(QStringLiteral("접수처리한 자료입니다. 확인요망\r\r다시 접수처리 하시겠습니까?")))
    return;
  // The code decides the path: with one, the reception starts from code, table name and number;
  // without one, from the number and what the directory cache holds.
  if (!TrimStr(row.code).empty()) {
    stamp(row, "고객접수");
    links_.startKnownCallerReception(row.code, TrimStr(row.dbName), row.tel);
    return;
  }
  stamp(row, "신규접수");
  // A number missing from the cache gives an entry with empty texts, and the reception then starts
  // with little more than the number.
  DirectoryEntry entry = cache_.find(TrimStr(row.tel), true).value_or(DirectoryEntry{});
  links_.startUnknownCallerReception(row.tel, entry.name, entry.category, entry.address);
}

void TFormDRCIDLOG::ReminderCall() {
  if (!reminder_->isEnabled() || !current()) return;
  CidLogRow row = *current();
  stamp(row, "금일자료");
  auto target = findTodaysReception(drd_, receptionKey(context_.operatingDate(), row.tel));
  // Without a matching reception the link still runs, with an empty text and -1 for the row.
  links_.gotoReception(target ? target->cancelled : "", target ? int64_t(target->recNo) : -1);
}

// Only shows the card: unlike the other commands that call a link, it leaves the log row
// unstamped.
void TFormDRCIDLOG::ShowCallerCard() {
  if (!showCard_->isEnabled() || !current()) return;
  CidLogRow row = *current();
  std::string db = TrimStr(row.dbName);
  if (db == "DRM")
    links_.showCustomer(row.code);
  else if (db == "SLC")
    links_.showShop(row.code);
}

void TFormDRCIDLOG::PriorityDispatchCall() {
  if (!dispatch_->isEnabled() || !current()) return;
  // An unset deskIdle counts as idle. The test comes before the question and the stamp, so a busy
  // desk leaves the row as it was.
  if (links_.deskIdle && !links_.deskIdle()) {
    ShowInfo(QStringLiteral(
        "현재 운행 입력/수정 작업을 먼저 완료하신후\r\r본 작업을 처리하시기 바랍니다."));
    grid_->setFocus();
    return;
  }
  CidLogRow row = *current();
  if (!TrimStr(row.stat).empty() &&
      !AskYesNo(
          QStringLiteral("배차 처리된 자료입니다. 확인요망\r\r운행지시를 하실 경우, 중복 접수가 "
                         "될수 있습니다.\r그래도 운행지시를 하시겠습니까?")))
    return;
  stamp(row, "운행지시");
  // Cuts trailing blanks only: in "1234  " the last other character is at 3, so 4 characters stay.
  // For an all-blank number npos + 1 wraps to 0 and the text is empty.
  links_.priorityDispatch(TrimStr(row.dbName), row.code,
                          row.tel.substr(0, row.tel.find_last_not_of(' ') + 1));
}

void TFormDRCIDLOG::DeleteCall() {
  // A row with a blank date is not offered for deletion.
  if (!current() || TrimStr(current()->date).empty()) return;
  CidLogRow row = *current();
  std::string number = TrimStr(PhoneFormat(row.tel));
  QString question = QStringLiteral("발신일자 : ") + q(row.date) + QStringLiteral("\r발신시간 : ") +
                     longTimeText(row.time) + QStringLiteral("\r발신번호 : ") + q(number) +
                     QStringLiteral("\r처리상태 : ") + q(row.stat) +
                     QStringLiteral("\r처리담당 : ") + q(row.opname) +
                     QStringLiteral("\r\r현재 발신자 번호를 삭제하시겠습니까?");
  if (!AskYesNo(question)) return;
  // The log may have been moved while the question was open, for instance by the reload when the
  // window comes forward again, so the table goes back to the record that was asked about.
  xb::Status status = log_.goTo(row.recNo);
  // Removes only after goTo succeeded; otherwise another record could be hit.
  if (status) status = xb::RowEdit(log_).remove();
  if (!status) ShowError(status.message());
  int index = grid_->currentIndex().row();
  model_->refresh();
  // The upper limit keeps the selection inside the list: index 4 with four rows left becomes 3.
  if (model_->rowCount() > 0) grid_->selectRow(std::min(index, model_->rowCount() - 1));
  RowChanged();
}

void TFormDRCIDLOG::showContextMenu(const QPoint& pos) {
  std::optional<CidLogRow> row = current();
  if (!row) return;
  // The entries have no action behind them; the menu only displays the call's date, time and
  // number.
  QMenu menu;
  menu.addAction(QStringLiteral("발신일자 : ") + q(row->date));
  menu.addAction(QStringLiteral("발신시간 : ") + longTimeText(row->time));
  std::string number = TrimStr(PhoneFormat(row->tel));
  menu.addAction(number.empty() ? QStringLiteral("발신번호 :")
                                : QStringLiteral("발신번호 : ") + q(ToFullWidth(number)));
  // A scroll area reports the position relative to its viewport, not to the grid's outer frame.
  menu.exec(grid_->viewport()->mapToGlobal(pos));
}

// Shared by the grid's event filter and keyPressEvent. True means the key is used up; false lets
// Qt handle it as usual.
bool TFormDRCIDLOG::handleKey(int key, Qt::KeyboardModifiers modifiers) {
  switch (key) {
    case Qt::Key_F2:
      ReceiveCall();
      return true;
    case Qt::Key_F8:
      ReminderCall();
      return true;
    case Qt::Key_F5:
      ShowCallerCard();
      return true;
    case Qt::Key_F9:
      PriorityDispatchCall();
      return true;
    case Qt::Key_Delete:
      DeleteCall();
      return true;
    case Qt::Key_Escape:
      close();
      return true;
    case Qt::Key_PageDown:
      // Plain PageDown is left to the grid, which scrolls by a page.
      if (!(modifiers & Qt::ControlModifier)) return false;
      GotoLastRow();
      return true;
    default:
      return false;
  }
}

bool TFormDRCIDLOG::eventFilter(QObject* watched, QEvent* event) {
  // Selecting is queued until the current event is done, because the mouse press that brings the
  // focus would clear a selection made right now.
  if (watched == operator_ && event->type() == QEvent::FocusIn)
    QMetaObject::invokeMethod(operator_, &QLineEdit::selectAll, Qt::QueuedConnection);
  if (watched == grid_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Returning true keeps the key from the table view, so that a command does not run twice.
    if (handleKey(key->key(), key->modifiers())) return true;
  }
  return QWidget::eventFilter(watched, event);
}

// Keys that the focused child does not use arrive here, so the commands also work while the focus
// is outside the grid.
void TFormDRCIDLOG::keyPressEvent(QKeyEvent* event) {
  if (!handleKey(event->key(), event->modifiers())) QWidget::keyPressEvent(event);
}
