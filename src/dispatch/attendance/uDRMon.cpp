// The drivers' month attendance window.
#include "dispatch/attendance/uDRMon.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

#include "common/AppContext.h"
#include "common/KeyPreview.h"
#include "common/calendar/xCalendar.h"
#include "common/edit/EnterDelegate.h"
#include "common/xModuleSettings.h"
#include "data/tables/AttendanceTables.h"
#include "data/tables/DriverTables.h"
#include "dispatch/attendance/AttendanceModel.h"
#include "dispatch/attendance/AttendanceMonth.h"
#include "dispatch/attendance/uDRPrt05.h"
#include "dispatch/desk/uDRStat.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "platform/table/Table.h"

using attendance::Stamp;

namespace {
// Runs the month attendance window: a grid of drivers by day, two pad panels that stamp check-in
// and check-out times, and commands to add, delete and print. year_ and month_ pick the table that
// LoadMonth opens. Moving the cursor leads through cellChosen to pads_, and saveTime writes the
// time put together there back to the row. The model and the commands share the one table_ with
// its position and order, so AddDrivers and PrintMonth remember the record and end in goToRecord,
// which refreshes the model and returns to the cell.
const char* const kMonPositionKey = "DRMon";
const QString kPadIdle = QStringLiteral("background: white; color: grey;");
const QString kPadChosen = QStringLiteral("background: blue; color: white;");

// Without focus a click leaves the keyboard in the grid, and without auto-default Enter does not
// press the button, since Enter moves the grid cursor here.
QPushButton* commandButton(const QString& caption, const QString& hint = {}) {
  auto* b = new QPushButton(caption);
  b->setAutoDefault(false);
  b->setFocusPolicy(Qt::NoFocus);
  if (!hint.isEmpty()) b->setToolTip(hint);
  return b;
}

// Pads 5 to "05". Pad captions and the parts kept in pads_ both use this form, which lets
// showTimes match them as text.
QString twoDigitText(int value) { return QString::asprintf("%02d", value); }

std::string padPart(const QString& pad) { return pad.toStdString(); }

// A time pad is as narrow as its two digits, so that both time panels
// stand side by side on the office's screen.
QPushButton* padButton(int value) {
  QPushButton* b = commandButton(twoDigitText(value));
  b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("00")) + 14);
  return b;
}
}  // namespace

TFormDRMon::TFormDRMon(AppContext& context, QWidget* parent)
    : PlacedDialog(kMonPositionKey, parent),
      context_(context),
      drivers_(std::make_unique<xb::Table>()),
      table_(std::make_unique<xb::Table>()) {
  setWindowTitle(QStringLiteral("드라이버 근태관리"));
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::string& date = context_.operatingDate();
  year_ = QString::fromStdString(date.substr(0, 4)).toInt();
  // The length test keeps substr from throwing on a short date. An empty text converts to 0, which
  // sends the month to the clock's date below.
  month_ = QString::fromStdString(date.size() >= 7 ? date.substr(5, 2) : "").toInt();
  if (month_ < 1 || month_ > 12) {
    year_ = context_.now().date().year();
    month_ = context_.now().date().month();
  }

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(buildLabels());

  model_ = new AttendanceModel(*table_, this);
  grid_ = new QTableView;
  grid_->setModel(model_);
  grid_->verticalHeader()->hide();
  grid_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                         QAbstractItemView::EditKeyPressed);
  // Enter inside a cell editor arrives here as enter(true); Enter on the grid itself comes through
  // the key preview as enter(false).
  grid_->setItemDelegate(new EnterDelegate([this] { enter(true); }, grid_));
  model_->applyColumnWidths(*grid_);
  layout->addWidget(grid_, 1);
  layout->addWidget(new QLabel(
      QStringLiteral("지각과 결근처리시 '지','결'로 입력하시거나 지각은 '1'로 결근은 '2'로 "
                     "입력하셔도 됩니다.  정상근무는 '0'로 입력하시면 됩니다.")));

  auto* times = new QHBoxLayout;
  times->addWidget(buildStampPanel(Stamp::CheckIn));
  times->addWidget(buildStampPanel(Stamp::CheckOut));
  layout->addLayout(times);
  layout->addWidget(new QLabel(
      QStringLiteral("출근/퇴근 시간은 드라이버의 [해당일자]를 선택한후 아래 [현재시간저장] 버튼을 "
                     "클릭하거나, 시간을 선택한 경우 [설정시간저장]을 클릭한다.")));

  // A reset (the rows read again after a write) keeps the operator's cell.
  connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
    // The record number is kept instead of the row, since rows can shift during a reset; a missing
    // current column of -1 becomes 0.
    keptRecNo_ = currentRecNo();
    keptColumn_ = std::max(0, grid_->currentIndex().column());
  });
  // Connected after setModel, so the grid has handled the reset and dropped its current cell
  // before this puts it back. A record no longer listed falls back to the first row.
  connect(model_, &QAbstractItemModel::modelReset, this, [this] {
    const int row = model_->rowOf(keptRecNo_);
    grid_->setCurrentIndex(model_->index(row < 0 ? 0 : row, keptColumn_));
  });
  // The selection model exists only once setModel has run, and this connection holds for that one
  // alone; giving the grid another model would need it made again.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &TFormDRMon::cellChosen);

  installKeyPreview(this, [this](QObject* target, QKeyEvent* key) {
    if (target == grid_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      enter(false);
      return true;
    }
    return runKeyAction({{Qt::Key_F2, [this] { AddDrivers(); }},
                         {Qt::Key_F4, [this] { DeleteRow(); }},
                         {Qt::Key_F8, [this] { PrintMonth(); }},
                         {Qt::Key_Escape, [this] { reject(); }}},
                        key->key());
  });

  // Opened before LoadMonth, which fills an empty month from this table.
  if (xb::Status s = DRNTableOpen(*drivers_, context_.dataFolder()); !s) ShowError(s.message());
  drivers_->setOrder("DRN03");
  clock_ = new QTimer(this);
  clock_->setInterval(1000);
  connect(clock_, &QTimer::timeout, this, &TFormDRMon::showClock);
  LoadMonth();
  clock_->start();
  showClock();
  loadPosition(100, 2);
  QApplication::restoreOverrideCursor();
}

TFormDRMon::~TFormDRMon() = default;

QWidget* TFormDRMon::buildLabels() {
  // Two rows: the date, clock and month buttons; then the commands. One
  // row of them all would be wider than the office's screen.
  auto* box = new QWidget;
  auto* rows = new QVBoxLayout(box);
  rows->setContentsMargins(0, 0, 0, 0);
  auto* row = new QHBoxLayout;
  rows->addLayout(row);
  yearLabel_ = new QLabel;
  monthLabel_ = new QLabel;
  dayLabel_ = new QLabel;
  weekdayLabel_ = new QLabel;
  clockLabel_ = new QLabel;
  const std::pair<QLabel*, QString> labels[] = {{yearLabel_, QStringLiteral("년")},
                                                {monthLabel_, QStringLiteral("월")},
                                                {dayLabel_, QStringLiteral("일")},
                                                {weekdayLabel_, QStringLiteral("요일")}};
  for (const auto& [label, unit] : labels) {
    row->addWidget(label);
    row->addWidget(new QLabel(unit));
  }
  row->addWidget(clockLabel_);
  const std::pair<QString, void (TFormDRMon::*)()> months[] = {
      {QStringLiteral("이전달"), &TFormDRMon::PreviousMonth},
      {QStringLiteral("다음달"), &TFormDRMon::NextMonth},
      {QStringLiteral("금월"), &TFormDRMon::CurrentMonth}};
  for (const auto& [caption, slot] : months) {
    QPushButton* b = commandButton(caption);
    row->addWidget(b);
    connect(b, &QPushButton::clicked, this, slot);
  }
  QPushButton* calendar = commandButton(QStringLiteral("달력"));
  row->addWidget(calendar);
  // The calendar is there to look a day up; its choice changes nothing.
  connect(calendar, &QPushButton::clicked, this, [this] {
    TxCalendar look;
    look.Execute(this);
  });
  row->addStretch();
  row = new QHBoxLayout;
  rows->addLayout(row);
  const struct {
    QString caption, hint;
    void (TFormDRMon::*slot)();
  } commands[] = {
      {QStringLiteral("추가[F2]"), QStringLiteral("새로 추가된 드라이버가 있는경우 작업하십시오."),
       &TFormDRMon::AddDrivers},
      {QStringLiteral("삭제[F4]"), QStringLiteral("현재위치의 내용을 삭제합니다."),
       &TFormDRMon::DeleteRow},
      {QStringLiteral("인쇄[F8]"), QStringLiteral("화면상의 자료를 프린터로 인쇄합니다."),
       &TFormDRMon::PrintMonth}};
  for (const auto& c : commands) {
    QPushButton* b = commandButton(c.caption, c.hint);
    row->addWidget(b);
    connect(b, &QPushButton::clicked, this, c.slot);
  }
  auto* down = new QRadioButton(QStringLiteral("Enter:아래이동"));
  enterRight_ = new QRadioButton(QStringLiteral("Enter:우측이동"));
  // Both radio buttons end up under the same parent, so Qt keeps them exclusive, and checking
  // enterRight_ alone tells the direction.
  down->setChecked(true);
  for (QRadioButton* r : {down, enterRight_}) {
    r->setFocusPolicy(Qt::NoFocus);
    row->addWidget(r);
  }
  row->addStretch();
  QPushButton* close = commandButton(QStringLiteral("닫기[Esc]"));
  row->addWidget(close);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  return box;
}

QWidget* TFormDRMon::buildStampPanel(Stamp which) {
  const bool in = which == Stamp::CheckIn;
  StampPanel& p = panel(which);
  auto* box = new QGroupBox(in ? QStringLiteral("출근시간") : QStringLiteral("퇴근시간"));
  auto* grid = new QGridLayout(box);
  p.display = new QLabel(QStringLiteral("  :  "));
  grid->addWidget(p.display, 0, 0, 1, 2);
  for (int hour = 0; hour < 24; ++hour) {
    QPushButton* pad = padButton(hour);
    grid->addWidget(pad, 1 + hour / 12, hour % 12);
    connect(pad, &QPushButton::clicked, this, [this, which, hour] { pickHour(which, hour); });
    p.hours.push_back(pad);
  }
  for (int minute = 0; minute < 60; minute += 2) {
    QPushButton* pad = padButton(minute);
    grid->addWidget(pad, 3 + minute / 24, (minute / 2) % 12);
    connect(pad, &QPushButton::clicked, this, [this, which, minute] { pickMinute(which, minute); });
    p.minutes.push_back(pad);
  }
  p.saveSet = commandButton(QStringLiteral("설정시간저장"),
                            in ? QStringLiteral("설정한 시간을 출근시간으로 저장합니다")
                               : QStringLiteral("설정한 시간을 퇴근시간으로 저장합니다"));
  p.saveNow =
      commandButton(QStringLiteral("현재시간저장"), QStringLiteral("현재 시간을 저장합니다"));
  p.clear = commandButton(QStringLiteral("지우기"),
                          in ? QStringLiteral("출근시간을 빈칸으로 초기화합니다.")
                             : QStringLiteral("퇴근시간을 빈칸으로 초기화합니다."));
  grid->addWidget(p.saveSet, 0, 4, 1, 3);
  grid->addWidget(p.saveNow, 0, 7, 1, 3);
  grid->addWidget(p.clear, 0, 10, 1, 2);
  connect(p.saveSet, &QPushButton::clicked, this, [this, which] {
    if (!pads_.daySelected() || !pads_.time(which).isSet()) return;
    const attendance::PadTime& t = pads_.time(which);
    // The text is put together before the call because t refers into pads_, which saveTime
    // updates.
    saveTime(which, t.hour + ":" + t.minute);
  });
  connect(p.saveNow, &QPushButton::clicked, this, [this, which] {
    if (!pads_.daySelected()) return;
    // Stays off after the click until the time is cleared or another cell is chosen, so a second
    // click cannot overwrite the stamp with a later time.
    panel(which).saveNow->setEnabled(false);
    saveTime(which, attendance::evenMinuteTime(context_.now().time()));
  });
  connect(p.clear, &QPushButton::clicked, this, [this, which] {
    if (!pads_.daySelected()) return;
    // An empty text is stored as no time, and the current time may then be stamped again.
    saveTime(which, "");
    panel(which).saveNow->setEnabled(true);
  });
  // No cell is chosen yet; cellChosen and the pad clicks enable the buttons later.
  for (QPushButton* b : {p.saveSet, p.saveNow, p.clear}) b->setEnabled(false);
  return box;
}

TFormDRMon::StampPanel& TFormDRMon::panel(Stamp which) {
  return panels_[which == Stamp::CheckIn ? 0 : 1];
}
const TFormDRMon::StampPanel& TFormDRMon::panel(Stamp which) const {
  return panels_[which == Stamp::CheckIn ? 0 : 1];
}
QLabel* TFormDRMon::timeDisplay(Stamp which) const { return panel(which).display; }
QPushButton* TFormDRMon::hourPad(Stamp which, int hour) const {
  return panel(which).hours.at(hour);
}
QPushButton* TFormDRMon::minutePad(Stamp which, int minute) const {
  // An odd minute gives the pad of the even minute below it, 37 that of 36; at() throws for a
  // value past the last pad.
  return panel(which).minutes.at(minute / 2);
}
QPushButton* TFormDRMon::saveSetButton(Stamp which) const { return panel(which).saveSet; }
QPushButton* TFormDRMon::saveNowButton(Stamp which) const { return panel(which).saveNow; }
QPushButton* TFormDRMon::clearButton(Stamp which) const { return panel(which).clear; }

void TFormDRMon::LoadMonth() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The day and weekday start from the operating date, not from the shown month; a date that does
  // not parse leaves both labels blank.
  const QDate today = QDate::fromString(QString::fromStdString(context_.operatingDate()),
                                        QStringLiteral("yyyy.MM.dd"));
  yearLabel_->setText(QString::number(year_));
  monthLabel_->setText(twoDigitText(month_));
  dayLabel_->setText(today.isValid() ? twoDigitText(today.day()) : QString());
  weekdayLabel_->setText(
      today.isValid() ? cp949::toQString(attendance::weekdayName(attendance::weekdayOf(today)))
                      : QString());
  QApplication::beep();
  // Record numbers can repeat from one month's table to the next. Without this, cellChosen could
  // take the new row for the cell already loaded and keep the old month's times.
  padsRecNo_ = 0;
  table_->close();
  if (xb::Status s =
          DRMONTableOpen(*table_, attendance::monthText(year_, month_), context_.dataFolder());
      !s) {
    ShowError(s.message());
  } else {
    table_->setOrder("DRMON02");
    // Being at the end right after goTop means the table has no rows, so the drivers are entered
    // at once, without the recount that AddDrivers asks for.
    if (table_->goTop().isOk() && table_->eof()) fillWithDrivers(false);
  }
  const std::vector<int> sundays = attendance::sundays(year_, month_);
  model_->setSundays({sundays.begin(), sundays.end()});
  // Record 0 stands for no record, so the cursor goes to the first row, column 1.
  goToRecord(0, 1);
  QApplication::restoreOverrideCursor();
}

void TFormDRMon::fillWithDrivers(bool recount) {
  TFormDRStat progress(this);
  progress.Cancelled = false;
  progress.show();
  auto step = [&](int done, int total) {
    progress.GaugeData->setRange(0, total);
    progress.GaugeData->setValue(done);
    progress.LabelMax->setText(QString::number(total));
    // Lets the progress window paint but holds back clicks and keys, so no command can start on
    // the table while it is being filled. The clock may still tick, which touches labels only.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  xb::Status s = attendance::addMissingDrivers(*table_, *drivers_, step);
  // The recount runs only if adding succeeded. The name order is set again further down in either
  // case.
  if (s && recount) s = attendance::recountAll(*table_);
  progress.hide();
  if (!s) ShowError(s.message());
  table_->setOrder("DRMON02");
}

void TFormDRMon::PreviousMonth() {
  attendance::stepMonth(year_, month_, -1);
  LoadMonth();
}

void TFormDRMon::NextMonth() {
  attendance::stepMonth(year_, month_, 1);
  LoadMonth();
}

void TFormDRMon::CurrentMonth() {
  // Takes the month from the clock, while the constructor starts from the operating date; the two
  // can differ.
  year_ = context_.now().date().year();
  month_ = context_.now().date().month();
  LoadMonth();
}

void TFormDRMon::AddDrivers() {
  if (!table_->isOpen()) return;
  // Taken before the fill, which can add rows and so change the row at which this driver is
  // listed.
  const uint32_t recNo = currentRecNo();
  fillWithDrivers(true);
  goToRecord(recNo, std::max(0, grid_->currentIndex().column()));
}

void TFormDRMon::DeleteRow() {
  const uint32_t recNo = currentRecNo();
  // Leaves when no row is current, the record cannot be reached or it is already deleted. goTo
  // also positions the table for the name in the question.
  if (recNo == 0 || !table_->goTo(recNo).isOk() || table_->deleted()) return;
  const int row = grid_->currentIndex().row();
  const QString question =
      cp949::toQString(table_->getString("DRMON02")) + QStringLiteral("\r\r확실히 삭제하겠습니까?");
  if (ConfirmYesNo(question)) {
    if (xb::Status s = attendance::deleteRow(*table_, recNo); !s) ShowError(s.message());
    // Read before goToRecord refreshes the model, so row + 1 is still counted with the deleted row
    // in place. When the last row is deleted there is none below, and the cursor goes to the row
    // above.
    const uint32_t next = model_->recNo(row + 1);
    goToRecord(next != 0 ? next : model_->recNo(row - 1), grid_->currentIndex().column());
  }
  grid_->setFocus();
}

void TFormDRMon::PrintMonth() {
  if (!table_->isOpen()) return;
  const QDate first(year_, month_, 1);
  // The sheet works on the grid's own table and goTop moves it, so the record is remembered here
  // and restored once printing returns.
  const uint32_t recNo = currentRecNo();
  TDRPrt05 sheet(*table_, context_.dataFolder());
  sheet.Today = context_.now().date();
  sheet.FirstWeekday = attendance::weekdayOf(first);
  sheet.DaysInMonth = first.daysInMonth();
  sheet.RangeChoice = true;
  table_->setOrder("DRMON02");
  if (table_->goTop().isOk())
    sheet.PrintAttendanceSheet(
        QStringLiteral("드라이버 근태현황 ( %1년 %2월 )").arg(year_).arg(twoDigitText(month_)));
  goToRecord(recNo, std::max(0, grid_->currentIndex().column()));
}

// Tidies and recounts the current row, then moves the cursor. `editing` tells whether Enter ended
// a cell editor.
void TFormDRMon::enter(bool editing) {
  const QModelIndex at = grid_->currentIndex();
  const uint32_t recNo = model_->recNo(at.row());
  if (recNo == 0) return;
  const bool down = !enterRight_->isChecked();
  // Looked up before anything is written or refreshed. Moving down treats the row below as well,
  // provided the current row succeeded.
  const uint32_t below = model_->recNo(at.row() + 1);
  xb::Status s = attendance::normalizeAndRecount(*table_, recNo);
  if (s && down && below != 0) s = attendance::normalizeAndRecount(*table_, below);
  if (!s) ShowError(s.message());
  // Moving down from the last row stays on it. Moving right goes one column on after an edit, at
  // most to the last column; without an edit the cursor stays in its cell.
  if (down)
    goToRecord(below != 0 ? below : recNo, at.column());
  else
    goToRecord(recNo, editing ? std::min(at.column() + 1, model_->columnCount() - 1) : at.column());
}

void TFormDRMon::goToRecord(uint32_t recNo, int column) {
  // The refresh resets the model, and the reset handlers first put the old cell back; the wanted
  // cell is set after that.
  model_->refresh();
  const int row = model_->rowOf(recNo);
  grid_->setCurrentIndex(model_->index(row < 0 ? 0 : row, std::max(0, column)));
  // Called directly because setCurrentIndex sends no change signal when the cell is already
  // current.
  cellChosen();
}

uint32_t TFormDRMon::currentRecNo() const { return model_->recNo(grid_->currentIndex().row()); }

void TFormDRMon::cellChosen() {
  const uint32_t recNo = currentRecNo();
  const int column = grid_->currentIndex().column();
  const std::string field = AttendanceModel::fieldOf(column);
  // A refresh that puts the cursor back on the same cell keeps the times
  // being set on it.
  if (recNo != 0 && recNo == padsRecNo_ && column == padsColumn_) return;
  padsRecNo_ = recNo;
  padsColumn_ = column;
  const bool onRow = recNo != 0 && table_->goTo(recNo).isOk();
  // For a day column such as D05 the two values come from D05S and D05E; for other columns, or
  // without a row, no day is selected and the pads stay inactive.
  pads_.select(onRow ? field : std::string(), table_->getString(field + "S"),
               table_->getString(field + "E"));
  for (Stamp which : {Stamp::CheckIn, Stamp::CheckOut}) {
    // Saving a set time waits for a pad click, while saving the current time is open at once on a
    // day cell, even one that already holds a time.
    panel(which).saveSet->setEnabled(false);
    panel(which).saveNow->setEnabled(pads_.daySelected());
  }
  showTimes();
}

void TFormDRMon::showTimes() {
  for (Stamp which : {Stamp::CheckIn, Stamp::CheckOut}) {
    StampPanel& p = panel(which);
    const attendance::PadTime& t = pads_.time(which);
    // A part of "99" matches no pad, so nothing is highlighted for a missing time. A stored
    // "09:15" highlights hour 09 but no minute pad, as those are even only, and the label still
    // shows it in full.
    for (QPushButton* pad : p.hours)
      pad->setStyleSheet(padPart(pad->text()) == t.hour ? kPadChosen : kPadIdle);
    for (QPushButton* pad : p.minutes)
      pad->setStyleSheet(padPart(pad->text()) == t.minute ? kPadChosen : kPadIdle);
    p.display->setText(QString::fromStdString(t.display()));
    p.clear->setEnabled(pads_.daySelected() && t.isSet());
  }
}

void TFormDRMon::pickHour(Stamp which, int hour) {
  // Without a selected day nothing changes and saving stays off. On an empty check-in, hour pad 9
  // gives "09:00", ready to be saved.
  if (!pads_.pickHour(which, twoDigitText(hour).toStdString())) return;
  panel(which).saveSet->setEnabled(true);
  showTimes();
}

void TFormDRMon::pickMinute(Stamp which, int minute) {
  if (!pads_.pickMinute(which, twoDigitText(minute).toStdString())) return;
  panel(which).saveSet->setEnabled(true);
  showTimes();
}

void TFormDRMon::saveTime(Stamp which, const std::string& value) {
  const uint32_t recNo = currentRecNo();
  if (recNo == 0) return;
  // The field follows from the day and the kind of stamp, for example D05S. After a failure the
  // pads keep the chosen time, so it can be saved again.
  if (xb::Status s = attendance::setField(*table_, recNo, pads_.timeField(which), value); !s) {
    ShowError(s.message());
    return;
  }
  // Has to be set by hand: the refresh returns to the same cell, where cellChosen leaves early and
  // does not read the stored time again.
  pads_.setStored(which, value);
  model_->refresh();
  showTimes();
}

void TFormDRMon::showClock() {
  const QDateTime now = context_.now();
  clockLabel_->setText(now.toString(QStringLiteral("HH:mm:ss")));
  // The day labels follow the clock; the year and month labels stay on the
  // shown month, which the sheet's title also takes.
  if (now.time().second() == 59) {
    dayLabel_->setText(twoDigitText(now.date().day()));
    weekdayLabel_->setText(
        cp949::toQString(attendance::weekdayName(attendance::weekdayOf(now.date()))));
  }
}

// Escape and the close button both arrive here through reject. The clock stops first, then the
// tables close, and the refresh takes their rows out of the model before the dialog ends.
void TFormDRMon::done(int result) {
  clock_->stop();
  table_->close();
  drivers_->close();
  model_->refresh();
  PlacedDialog::done(result);
}
