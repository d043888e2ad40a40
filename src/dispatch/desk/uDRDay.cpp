// The reception desk window: its lists, counts and commands. TFormDRDay is one
// class in two files; its entry panel lives in uDRDayEntry.cpp.
#include "dispatch/desk/uDRDay.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/AppContext.h"
#include "common/KeyPreview.h"
#include "common/grids/RowGrid.h"
#include "common/xModuleSettings.h"
#include "customers/shops/uCorpSeek.h"
#include "customers/card/uDRGuestSeek.h"
#include "dispatch/callerid/CidPortSettings.h"
#include "dispatch/desk/DeskClock.h"
#include "dispatch/desk/DeskEntryPanel.h"
#include "dispatch/desk/DeskListModel.h"
#include "dispatch/desk/DeskSession.h"
#include "dispatch/reception/ReceptionCancel.h"
#include "dispatch/reception/ReceptionHistory.h"
#include "dispatch/desk/uDRDayCancel.h"
#include "dispatch/drivers/uDRDayCostInTable.h"
#include "dispatch/desk/uDRDaySeek.h"
#include "dispatch/desk/uDRDaySet.h"
#include "dispatch/desk/uDRDaySort.h"
#include "dispatch/desk/uDRStat.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"

namespace {

// Drives the reception desk: buttons, menu items and keys lead to the same methods, which work
// through DeskSession and then redraw the grid and counts. A command first checks that no entry is
// being edited and the tables are open, holds a Pause while dialogs run, and calls takeGridRow()
// so the list cursor stands on the selected row. Commands supplied through links_ mostly pass
// through runCommand(). Showing the window opens the session, and closing it closes the session
// again.
const char* const kDeskPositionKey = "DRDay";

}  // namespace

// Holds the desk still for a scope. running_ is read before the clock is stopped, so Pauses can
// nest: the outer one finds the clock running and restarts it, while an inner one finds it stopped
// and leaves it so. The pauses_ count keeps window activation from refreshing the list meanwhile.
TFormDRDay::Pause::Pause(TFormDRDay& desk) : desk_(desk), running_(desk.clock_->running()) {
  ++desk_.pauses_;
  desk_.clock_->stop();
  desk_.context_.setPopupEnabled(false);
}

TFormDRDay::Pause::~Pause() {
  --desk_.pauses_;
  if (running_) desk_.clock_->start();
  // Popups come back only when no entry is open, since the paused command may itself have started
  // one.
  desk_.context_.setPopupEnabled(desk_.idle());
}

// True means failure, already shown to the user, so callers write "if (told(...)) return" to stop;
// a caller that ignores the result carries on after the message.
bool TFormDRDay::told(const xb::Status& s) {
  if (s) return false;
  ShowError(s.message());
  return true;
}

std::string TFormDRDay::nowHHMM() const {
  return context_.now().toString(QStringLiteral("HH:mm")).toStdString();
}

TFormDRDay::TFormDRDay(AppContext& context, DeskLinks links, QWidget* parent)
    : QWidget(parent, Qt::Window),
      context_(context),
      links_(std::move(links)),
      session_(std::make_unique<DeskSession>(cidSettingsFile())) {
  setObjectName(QStringLiteral("FormDRDay"));
  setWindowTitle(QStringLiteral("운행일보 접수처리"));
  // Must exist before the first Pause, whose constructor reads and stops it.
  clock_ = new DeskClock(context_, this);
  connect(clock_, &DeskClock::ticked, this, &TFormDRDay::showDate);
  buildWidgets();
  // The result of handleKey tells the preview whether the key was taken.
  installKeyPreview(this, [this](QObject* target, QKeyEvent* key) {
    return handleKey(target, key->key(), key->modifiers());
  });
  resize(1010, 640);
  FormPositionLoad(this, kDeskPositionKey, 100, 2);
  context_.setPopupEnabled(true);
  clock_->start();
}

// Defined where DeskSession is a complete type, as destroying the unique_ptr that holds it
// requires.
TFormDRDay::~TFormDRDay() = default;

// Builds a button that never takes the focus, so a click leaves it in the grid or the field being
// typed in. An unavailable button is disabled and not connected at all, and buttons_ remembers
// that flag beside the button. The button has no parent until a layout adopts it.
QPushButton* TFormDRDay::addButton(const char* caption, const char* hint, std::function<void()> run,
                                   bool available) {
  auto* b = new QPushButton(QString::fromUtf8(caption));
  b->setToolTip(QString::fromUtf8(hint));
  b->setFocusPolicy(Qt::NoFocus);
  b->setEnabled(available);
  if (available) connect(b, &QPushButton::clicked, this, std::move(run));
  buttons_.emplace_back(b, available);
  return b;
}

void TFormDRDay::buildWidgets() {
  auto red = [](QLabel* l) {
    l->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    return l;
  };
  year_ = red(new QLabel);
  month_ = red(new QLabel);
  day_ = red(new QLabel);
  weekday_ = red(new QLabel);
  time_ = new QLabel;
  auto* header = new QHBoxLayout;
  for (auto [label, unit] :
       {std::pair{year_, "년"}, {month_, "월"}, {day_, "일"}, {weekday_, "요일"}}) {
    header->addWidget(label);
    header->addWidget(new QLabel(QString::fromUtf8(unit)));
  }
  header->addSpacing(16);
  header->addWidget(time_);
  header->addStretch();
  // An unset link gives a disabled button, here and for the other linked commands; the test is
  // made once, while the widgets are built.
  header->addWidget(addButton(
      "마감자료", "마감처리된 자료를 보여줍니다.", [this] { runCommand(links_.archive); },
      bool(links_.archive)));
  header->addWidget(
      addButton("환경설정", "사용자 업무환경에 맞게끔 조정합니다.", [this] { OpenSettings(); }));
  // Passes only the customer number of the selected row, or an empty text when there is no current
  // reception, so it needs neither runCommand() nor drd on the row.
  header->addWidget(addButton(
      "고객관리", "고객등록 및 신상변경을 합니다.",
      [this] { links_.showCustomer(currentField("DRD01")); }, bool(links_.showCustomer)));
  header->addWidget(addButton(
      "   업소자료관리", "", [this] { links_.showShop(currentField("DRD13C")); },
      bool(links_.showShop)));

  auto* countBar = new QHBoxLayout;
  // This is the order on screen, with all first. The labels are stored under the enum's value
  // instead, so showCounts() and markShownList() do not depend on the order here.
  const std::pair<DeskList, const char*> countOrder[] = {{DeskList::All, "전체"},
                                                         {DeskList::Waiting, "대기"},
                                                         {DeskList::Driving, "운행"},
                                                         {DeskList::Cancelled, "취소"}};
  for (auto [list, caption] : countOrder) {
    // The init-capture copies the structured binding, which C++17 does not let a lambda capture by
    // its plain name.
    auto* label = addButton(caption, "", [this, list = list] { ShowList(list); });
    label->setFlat(true);
    counts_[int(list)] = label;
    countBar->addWidget(label);
  }
  countBar->addStretch();

  // Bound to the session's list cursor before that cursor is opened; refresh() has to be called
  // after each opening, closing or change of the list.
  model_ = new DeskListModel(session_->list(), this);
  grid_ = makeRowGrid(model_);
  grid_->setColumnHidden(DeskListModel::kVehicleColumn, true);
  grid_->setToolTip(
      QStringLiteral("선택된 자료에서 마우스 우측 버튼을 누르면 작업메뉴를 선택하실수 있습니다"));
  grid_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grid_, &QWidget::customContextMenuRequested, this, &TFormDRDay::showContextMenu);
  connect(grid_, &QAbstractItemView::doubleClicked, this,
          [this] { runCommand(links_.assignDriver); });

  DeskEntryPanel::Links panelLinks;
  panelLinks.inform = [](const QString& message) { ShowInfo(message); };
  // Runs the search modally with the typed name as its starting text. A dismissed dialog gives
  // nullopt, which differs from a record number and tells the panel that no shop was chosen.
  panelLinks.searchShop = [this](const std::string& name) -> std::optional<uint32_t> {
    TFormCorpSeek seek(context_, this);
    seek.SeekText = name;
    if (seek.exec() != QDialog::Accepted) return std::nullopt;
    return seek.ResultRecNo;
  };
  panelLinks.searchCustomer = [this]() -> std::optional<std::string> {
    TFormDRGuestSeek seek(context_, this);
    if (seek.exec() != QDialog::Accepted) return std::nullopt;
    return seek.SelectedNumber;
  };
  // Created without a parent and adopted by the layout below. It shares the session's entry model,
  // so what the panel reads from its controls is what the desk saves.
  panel_ = new DeskEntryPanel(session_->entry(), std::move(panelLinks));
  panel_->hide();
  connect(panel_->saveButton(), &QPushButton::clicked, this, &TFormDRDay::SaveEntry);
  connect(panel_->continueButton(), &QPushButton::clicked, this, &TFormDRDay::ContinueEntry);
  connect(panel_->cancelButton(), &QPushButton::clicked, this, &TFormDRDay::CancelEntry);

  historyModel_ = new TableModel(session_->history(), receptionHistoryColumns(), this);
  historyGrid_ = makeRowGrid(historyModel_);
  historyGrid_->setFocusPolicy(Qt::NoFocus);
  auto* historyBox = new QGroupBox(QStringLiteral("거래내역(상세정보)"));
  (new QVBoxLayout(historyBox))->addWidget(historyGrid_);
  historyBox_ = historyBox;
  historyBox_->hide();
  connect(panel_->pasteButton(), &QPushButton::clicked, this, &TFormDRDay::pasteFromHistory);

  auto* bar = new QHBoxLayout;
  bar->addWidget(addButton("신규접수", "접수된 내용을 입력합니다", [this] { NewReception(); }));
  bar->addWidget(addButton("접수변경[F2]   ", "", [this] { ChangeReception(); }));
  bar->addWidget(addButton("접수취소[F3]", "", [this] { CancelOrRestore(); }));
  bar->addWidget(addButton("자료검색[F4]  ", "", [this] { SearchReceptions(); }));
  bar->addWidget(addButton(
      "드라이버지정[F5]", "운행할 드라이버를 지정합니다", [this] { runCommand(links_.assignDriver); },
      bool(links_.assignDriver)));
  bar->addWidget(addButton("접수자료정렬[F6]", "", [this] { SortReceptions(); }));
  bar->addWidget(addButton(
      "입금처리[F7]", "운행이 완료된 자료를 입금처리합니다.",
      [this] { runCommand(links_.deposits); }, bool(links_.deposits)));
  bar->addWidget(addButton(
      "운행지시[F8]    ",
      "접수시간/요금/출발지/도착지를 지정 드라이버에게 핸드폰 문자메세지로 전송합니다", [this] { runCommand(links_.orderByMessage); },
      bool(links_.orderByMessage)));
  bar->addWidget(addButton("지시확인[F9] ", "", [this] { ToggleMark("DRD32"); }));
  bar->addWidget(addButton("고객확인[F10]", "", [this] { ToggleMark("DRD34"); }));
  auto* bar2 = new QHBoxLayout;
  bar2->addWidget(addButton(
      "현재자료마감", "현재 접수자료를 진행중에서 마감으로 처리합니다", [this] { runCommand(links_.closeCurrent); }, bool(links_.closeCurrent)));
  bar2->addWidget(addButton(
      "일괄자료마감", "드라이버가 배차된 접수자료를 일괄마감 처리합니다", [this] { runCommand(links_.closeAll); }, bool(links_.closeAll)));
  bar2->addWidget(addButton("대기자료", "", [this] { ShowList(DeskList::Waiting); }));
  bar2->addWidget(addButton("운행자료", "", [this] { ShowList(DeskList::Driving); }));
  bar2->addWidget(addButton("취소자료", "", [this] { ShowList(DeskList::Cancelled); }));
  bar2->addWidget(addButton("전체자료 ", "", [this] { ShowList(DeskList::All); }));
  bar2->addWidget(addButton(
      "운행자료 관리 ", "", [this] { runCommand(links_.report81); }, bool(links_.report81)));
  bar2->addStretch();
  bar2->addWidget(addButton("닫기", "현재화면을 닫습니다.", [this] { close(); }));

  // Installing the layout on this window makes it the parent of the widgets and nested layouts
  // added below.
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(header);
  layout->addLayout(countBar);
  layout->addWidget(grid_, 1);
  layout->addWidget(panel_);
  layout->addWidget(historyBox_);
  layout->addLayout(bar);
  layout->addLayout(bar2);
}

// --- Showing and closing ------------------------------------------------------

void TFormDRDay::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A window can be shown again while its tables are still open; they and the current list are
  // then left alone.
  if (session_->isOpen()) return;
  TFormDRStat progress(this);
  progress.setWindowTitle(QStringLiteral("Optimizing Performance....."));
  progress.GaugeData->setRange(0, 8);
  // Opening runs to its end in one call, so there is nothing for a cancel button to interrupt.
  progress.BitBtnCancel->setEnabled(false);
  progress.show();
  // Lets the progress window paint before the opening blocks the event loop.
  QApplication::processEvents();
  // Fills the date labels at once, without waiting for the clock's first tick.
  clock_->tick();
  openSession();
  progress.GaugeData->setValue(8);
  progress.hide();
  // Needed on a second showing, because closeEvent() stopped the clock.
  clock_->start();
}

void TFormDRDay::openSession() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const xb::Status s = session_->open(data::servedTablesOf(context_));
  QApplication::restoreOverrideCursor();
  // After a failed open the window stays up with its session closed, and the commands return at
  // their isOpen() test.
  if (told(s)) return;
  applyFonts();
  ShowList(DeskList::Waiting);
}

void TFormDRDay::closeEvent(QCloseEvent* event) {
  clock_->stop();
  // An open entry is left while the tables are still there; only then is the session closed.
  if (!idle()) LeaveEditMode();
  session_->close();
  // The model reads the cursor just closed, so it is refreshed before the grid can ask for rows
  // again.
  model_->refresh();
  FormPositionSave(this, kDeskPositionKey, y(), x());
  QWidget::closeEvent(event);
}

bool TFormDRDay::event(QEvent* event) {
  // The other PCs take calls and close trips meanwhile: coming forward shows
  // the list and counts as they stand, not as this desk last wrote them. A
  // reception being typed is left alone, and so is a command whose dialog
  // just closed: counting the day again moves the cursor it is about to
  // write through; it shows the changes itself when done.
  if (event->type() == QEvent::WindowActivate && idle() && pauses_ == 0 && session_->isOpen())
    showChanges();
  return QWidget::event(event);
}

void TFormDRDay::releaseTables() {
  session_->close();
  model_->refresh();
}

void TFormDRDay::reopenTables() {
  // A hidden window needs nothing here: its next showEvent() finds the session closed and opens
  // it.
  if (isVisible()) openSession();
}

void TFormDRDay::showDate(const QString& time, const QString& date) {
  // The date is cut by position, as "YYYY-MM-DD": year at 0, month at 5, day at 8, with the
  // separators at 4 and 7 skipped.
  time_->setText(time);
  year_->setText(date.mid(0, 4));
  month_->setText(date.mid(5, 2));
  day_->setText(date.mid(8, 2));
  weekday_->setText(DeskClock::weekdayName(date));
}

void TFormDRDay::applyFonts() {
  const bool bold = session_->settings().boldGrid;
  QFont font = grid_->font();
  font.setBold(bold);
  grid_->setFont(font);
  grid_->horizontalHeader()->setStyleSheet(bold ? QStringLiteral("color: red") : QString());
}

// --- Lists and counts ---------------------------------------------------------

void TFormDRDay::ShowList(DeskList list) {
  if (!idle() || !session_->isOpen()) return;
  Pause pause(*this);
  told(session_->showList(list, context_.operatingDate()));
  // Marks the list the session reports, not the one asked for, so after a refused filter the
  // caption and red label still match the rows.
  markShownList();
  refreshList();
  showCounts();
}

void TFormDRDay::markShownList() {
  const DeskList list = session_->shownList();
  setWindowTitle(deskListCaption(list, links_.officeName));
  // Runs over the four DeskList values; i is both the place in counts_ and the enum's number.
  for (int i = 0; i < 4; ++i)
    counts_[i]->setStyleSheet(i == int(list) ? QStringLiteral("color: red")
                                             : QStringLiteral("color: black"));
}

void TFormDRDay::showChanges() {
  told(session_->showCounts(context_.operatingDate()));
  refreshList();
  showCounts();
}

std::string TFormDRDay::currentField(const char* field) {
  // The session's cursor may stand elsewhere than the selection, so it is moved before the field
  // is read.
  takeGridRow();
  return session_->current() ? session_->list().getString(field) : std::string();
}

void TFormDRDay::bringForward() {
  show();
  raise();
  activateWindow();
}

void TFormDRDay::showCounts() {
  const DeskCountTexts texts = deskCountTexts(session_->counts(), session_->settings());
  counts_[int(DeskList::Waiting)]->setText(texts.waiting);
  counts_[int(DeskList::Driving)]->setText(texts.driving);
  counts_[int(DeskList::Cancelled)]->setText(texts.cancelled);
  counts_[int(DeskList::All)]->setText(texts.total);
}

void TFormDRDay::refreshList() {
  // Remembers the record, not the row number, because rows can shift when the model is rebuilt. A
  // record that has left the list, say a waiting one that now drives, gives row -1 and the last
  // row is selected instead; an empty list selects nothing.
  const uint32_t recNo =
      session_->list().isOpen() && !session_->list().eof() ? session_->list().recNo() : 0;
  model_->refresh();
  int row = recNo ? model_->rowOf(recNo) : -1;
  if (row < 0) row = model_->rowCount() - 1;
  if (row >= 0) {
    grid_->selectRow(row);
    grid_->scrollTo(model_->index(row, 0));
  }
}

// Moves the list cursor to the row the user sees as selected. Without a selection it takes the
// grid's last row, and with no rows at all the cursor's own last position. Call it before
// current() or standOnCurrent(), which look only at the cursor.
void TFormDRDay::takeGridRow() {
  xb::Table& list = session_->list();
  if (!list.isOpen()) return;
  const QModelIndex current = grid_->currentIndex();
  const uint32_t recNo = current.isValid() ? model_->recNo(current.row()) : 0;
  if (recNo > 0)
    (void)list.goTo(recNo);
  else if (model_->rowCount() > 0)
    (void)list.goTo(model_->recNo(model_->rowCount() - 1));
  else
    (void)list.goBottom();
}

void TFormDRDay::Recount() {
  if (!session_->isOpen()) return;
  Pause pause(*this);
  told(session_->recount(context_.operatingDate()));
  showCounts();
}

void TFormDRDay::GotoReception(const std::string& cancelled, int64_t recNo) {
  // Done before the checks, so the desk comes to the front even when an open entry keeps it from
  // changing lists.
  bringForward();
  if (!idle() || !session_->isOpen()) return;
  takeGridRow();
  told(session_->gotoReception(cancelled, recNo, context_.operatingDate()));
  markShownList();
  refreshList();
  showCounts();
}

// --- Commands on the current reception ------------------------------------------

void TFormDRDay::runCommand(const DeskCommand& command) {
  // Tests the link again because keys and double clicks arrive here without a disabled button in
  // between.
  if (!command || !idle() || !session_->isOpen()) return;
  {
    // The block ends the Pause before showChanges(), so the clock is running again when the
    // results are drawn.
    Pause pause(*this);
    takeGridRow();
    // The result is ignored on purpose: with no current reception drd stands at its end and the
    // command still runs, so it has to test for that itself.
    session_->standOnCurrent();  // the command reads the row of tables().drd
    command(this, *session_);
  }
  showChanges();
}

void TFormDRDay::ToggleMark(const char* field) {
  if (!idle() || !session_->isOpen()) return;
  takeGridRow();
  // Three outcomes: nullopt means no reception, true means the mark is set and clearing it needs a
  // confirmation, false means it is set without a question.
  const std::optional<bool> set = session_->markSet(field);
  if (!set) {
    ShowInfo(QString::fromUtf8(DeskSession::kNothingToMarkMessage));
    return;
  }
  if (*set) {
    // Compared as string_view so the characters count, not the pointers.
    const char* question = std::string_view(field) == "DRD32"
                               ? "운행지시가 체크된 접수자료입니다.\r\r체크 표시를 없애시겠습니까?"
                               : "고객확인이 체크된 접수자료입니다.\r\r체크 표시를 없애시겠습니까?";
    Pause pause(*this);
    if (!AskYesNo(QString::fromUtf8(question))) return;
  }
  // Writes the opposite of the state read above; setMark() looks up the current reception again
  // and returns a refusal if it is gone.
  told(session_->setMark(field, !*set));
  refreshList();
}

// Shared start for commands that need a reception: true only when both the list cursor and
// tables().drd stand on the selected row. A busy or closed desk returns false silently; a missing
// reception shows the given message.
bool TFormDRDay::standOnGridRow(const char* nothingMessage) {
  if (!idle() || !session_->isOpen()) return false;
  takeGridRow();
  if (session_->standOnCurrent()) return true;
  ShowInfo(QString::fromUtf8(nothingMessage));
  return false;
}

void TFormDRDay::CancelOrRestore() {
  if (!standOnGridRow(DeskSession::kNothingToCancelMessage)) return;
  ReceptionTables& t = session_->tables();
  {
    Pause pause(*this);
    // The row's own DRD20 decides, not the list shown: blank offers the cancel dialog, anything
    // else asks whether to restore.
    if (t.drd.getTrimmed("DRD20").empty()) {
      TFormDRDayCancel dialog(t, this);
      if (dialog.exec() != QDialog::Accepted) return;
    } else {
      if (!AskYesNo(QString::fromUtf8(DeskSession::kRestoreQuestion))) return;
      // Can be dereferenced because standOnGridRow() has already found a current reception on this
      // cursor.
      const LoadedReception loaded = *session_->current();
      std::string number;
      if (told(restoreReception(t, loaded, context_.operatingDate(), nowHHMM(), &number))) return;
    }
  }
  showChanges();
}

void TFormDRDay::SearchReceptions() {
  if (!idle() || !session_->isOpen()) return;
  Pause pause(*this);
  TFormDRDaySeek seek(session_->tables().drd, context_, this);
  if (seek.exec() != QDialog::Accepted || seek.FoundRecNo == 0) return;
  xb::Table& drd = session_->tables().drd;
  // Reads the found row through drd, which has no filter, so a reception outside the shown list is
  // found too. Its DRD20 then tells gotoReception() which list to switch to.
  if (!drd.goTo(seek.FoundRecNo).isOk() || drd.eof()) return;
  const std::string cancelled = drd.getTrimmed("DRD20");
  told(session_->gotoReception(cancelled, seek.FoundRecNo, context_.operatingDate()));
  markShownList();
  refreshList();
  showCounts();
}

void TFormDRDay::SortReceptions() {
  if (!idle() || !session_->isOpen()) return;
  Pause pause(*this);
  // Puts the cursor on the selected record before the order changes, so refreshList() can select
  // that same record at its new place.
  takeGridRow();
  TFormDRDaySort sort(session_->list(), this);
  sort.exec();
  refreshList();
}

void TFormDRDay::OpenSettings() {
  Pause pause(*this);
  if (links_.checkPassword && !links_.checkPassword()) return;
  TFormDRDaySet settings(cidSettingsFile(), this, [this](QWidget* owner) {
    TFormDRDayCostInTable table(context_, owner);
    table.exec();
  });
  if (settings.exec() != QDialog::Accepted) return;
  // Settings can be changed with the tables closed; then only the copy in memory is read again, as
  // there are no notice times or rows to update.
  if (!session_->isOpen()) {
    session_->loadSettings();
    return;
  }
  int changed = 0;
  // Reloads the settings first; the fonts and count texts below are drawn from the new copy.
  told(session_->settingsConfirmed(context_.operatingDate(), &changed));
  applyFonts();
  showChanges();
}

QStringList TFormDRDay::menuInfoLines() {
  takeGridRow();
  const bool any = session_->current().has_value();
  xb::Table& list = session_->list();
  // Without a current reception each line keeps its label with nothing after it. The stored text
  // is CP949 and is converted for display.
  auto field = [&](const char* name) {
    return any ? cp949::toQString(list.getTrimmed(name)) : QString();
  };
  return {QStringLiteral("접수번호 : ") + field("DRD30"),
          QStringLiteral("고 객 명  : ") + field("DRD02"),
          QStringLiteral("발신번호 : ") + field("DRD31")};
}

void TFormDRDay::showContextMenu(const QPoint& pos) {
  if (!idle() || !session_->isOpen()) return;
  QMenu menu(this);
  // Disabled entries serve as captions: they show which reception the menu acts on and cannot be
  // chosen.
  for (const QString& line : menuInfoLines()) menu.addAction(line)->setEnabled(false);
  menu.addSeparator();
  auto item = [&](const char* caption, std::function<void()> run, bool available = true) {
    QAction* a = menu.addAction(QString::fromUtf8(caption));
    a->setEnabled(available);
    connect(a, &QAction::triggered, this, std::move(run));
  };
  item("접수 변경[F2]", [this] { ChangeReception(); });
  item("접수 취소[F3]", [this] { CancelOrRestore(); });
  item(
      "드라이버 지정작업[F5]", [this] { runCommand(links_.assignDriver); },
      bool(links_.assignDriver));
  item(
      "드라이버 입금[F7]", [this] { runCommand(links_.deposits); }, bool(links_.deposits));
  item(
      "운행 지시[F8]", [this] { runCommand(links_.orderByMessage); }, bool(links_.orderByMessage));
  item("지시 확인[F9]", [this] { ToggleMark("DRD32"); });
  item("고객 확인[F10]", [this] { ToggleMark("DRD34"); });
  item(
      "현재자료 마감", [this] { runCommand(links_.closeCurrent); }, bool(links_.closeCurrent));
  menu.addSeparator();
  item("전체건수 재계산", [this] { Recount(); });
  // Blocks until the menu closes, so the menu and its actions can live on the stack; pos is
  // relative to the grid's viewport and is mapped from there.
  menu.exec(grid_->viewport()->mapToGlobal(pos));
}

// --- Keys ---------------------------------------------------------------------

bool TFormDRDay::handleKey(QObject* target, int key, Qt::KeyboardModifiers modifiers) {
  // Tested before the entry check, so Alt+F12 works while an entry is open and never reaches the
  // plain F12 that saves it. The key counts as taken even when the link is unset.
  if (key == Qt::Key_F12 && (modifiers & Qt::AltModifier)) {
    if (links_.shopSalesRecalc && session_->isOpen()) links_.shopSalesRecalc(this, *session_);
    return true;
  }
  // While an entry is open the keys change meaning: F2 continues the entry instead of opening a
  // change, and the list commands are out of reach. Enter goes to the panel, which returns false
  // for a control that is not its own.
  if (!idle()) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return panel_->enterPressed(target);
    return runKeyAction({{Qt::Key_F12, [this] { SaveEntry(); }},
                         {Qt::Key_F2, [this] { ContinueEntry(); }},
                         {Qt::Key_Escape, [this] { CancelEntry(); }}},
                        key);
  }
  // Leaves combinations with Alt or Ctrl to their usual handling, so Alt+F4 does not start the
  // search bound to F4.
  if (modifiers & (Qt::AltModifier | Qt::ControlModifier)) return false;
  // Space and the function keys reach the same methods as the buttons. Right has an empty action
  // so that the key is taken and the grid does not act on it.
  return runKeyAction({{Qt::Key_Space, [this] { NewReception(); }},
                       {Qt::Key_F2, [this] { ChangeReception(); }},
                       {Qt::Key_F3, [this] { CancelOrRestore(); }},
                       {Qt::Key_F4, [this] { SearchReceptions(); }},
                       {Qt::Key_F5, [this] { runCommand(links_.assignDriver); }},
                       {Qt::Key_F6, [this] { SortReceptions(); }},
                       {Qt::Key_F7, [this] { runCommand(links_.deposits); }},
                       {Qt::Key_F8, [this] { runCommand(links_.orderByMessage); }},
                       {Qt::Key_F9, [this] { ToggleMark("DRD32"); }},
                       {Qt::Key_F10, [this] { ToggleMark("DRD34"); }},
                       {Qt::Key_Right, [] {}}},
                      key);
}
