// The perpetual-calendar window: layout, rendering of the month and its events.
#include "common/calendar/CalendarWindow.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

#include "common/DateText.h"
#include "common/DialogButtons.h"
#include "common/ScreenCentre.h"

namespace {

// Builds the calendar dialog and turns keys, spin changes and clicks into moves of the one
// CalendarMonth it holds. Each event changes that object first, then showMonth redraws the spins,
// grid, date field and information box from it, so the widgets hold no state of their own. Keys
// reach previewKey through event filters on the controls or through the dialog's own key handlers.
// Cells are plain labels, whose clicks arrive through the same filter.
QSpinBox* arrowsOnlySpin(QWidget* parent, const char* name, int low, int high) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QLatin1String(name));
  spin->setRange(low, high);
  // Typing is shut off but the arrows still work, so no half-typed year ever reaches yearChanged.
  if (auto* edit = spin->findChild<QLineEdit*>()) edit->setReadOnly(true);
  return spin;
}

// Sundays are red and Saturdays blue. The :disabled rule is more specific than the plain one, so
// days of the neighbouring months turn gray whatever their column.
QString cellStyle(int column, bool selected) {
  const char* colour = column == 0 ? "red" : column == 6 ? "blue" : "black";
  return QStringLiteral("QLabel { background: %1; color: %2; } QLabel:disabled { color: gray; }")
      .arg(QLatin1String(selected ? "yellow" : "white"), QLatin1String(colour));
}

}  // namespace

// An invalid start is replaced before month_ is built, because CalendarMonth requires a valid day.
TCalendar::TCalendar(QWidget* parent, QDate start)
    : QDialog(parent), month_(start.isValid() ? start : QDate::currentDate()) {
  setWindowTitle(QStringLiteral("만세력"));
  centreOnScreen(this);

  SpinEditYYYY = arrowsOnlySpin(this, "SpinEditYYYY", 1900, 2999);
  SpinEditMM = arrowsOnlySpin(this, "SpinEditMM", 1, 12);
  auto* spins = new QHBoxLayout;
  spins->addWidget(SpinEditYYYY);
  spins->addWidget(new QLabel(QStringLiteral("년"), this));
  spins->addWidget(SpinEditMM);
  spins->addWidget(new QLabel(QStringLiteral("월"), this));
  spins->addStretch();

  auto* grid = new QGridLayout;
  const char* const dayNames[7] = {"일", "월", "화", "수", "목", "금", "토"};
  for (int c = 0; c < 7; ++c) {
    auto* head = new QLabel(QString::fromUtf8(dayNames[c]), this);
    head->setAlignment(Qt::AlignCenter);
    grid->addWidget(head, 0, c);
  }
  QFont cellFont(QStringLiteral("돋움체"));
  cellFont.setBold(true);
  for (int i = 0; i < CalendarMonth::kCells; ++i) {
    auto* cell = new QLabel(this);
    // The number is padded to two digits, giving StaticText01 to StaticText42.
    cell->setObjectName(QStringLiteral("StaticText%1").arg(i + 1, 2, 10, QLatin1Char('0')));
    cell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cell->setFont(cellFont);
    cell->setCursor(Qt::PointingHandCursor);
    cell->setMinimumSize(32, 22);
    // A QLabel has no clicked signal, so the filter is how a cell's click is noticed.
    cell->installEventFilter(this);
    cells_[i] = cell;
    // Row 0 holds the day names. Index 9, which is cell 10, lands in row 2, column 2: the Tuesday
    // of the second week.
    grid->addWidget(cell, 1 + i / 7, i % 7);
  }

  EditYYYYMMDD = new QLineEdit(this);
  EditYYYYMMDD->setObjectName(QStringLiteral("EditYYYYMMDD"));
  EditYYYYMMDD->setReadOnly(true);
  MemoDisp = new QPlainTextEdit(this);
  MemoDisp->setObjectName(QStringLiteral("MemoDisp"));
  MemoDisp->setReadOnly(true);
  // Always showing the bar keeps its width a fixed part of the sum in showMonth.
  MemoDisp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Each information line is one phrase: never broken, the box as wide as
  // the widest line (showMonth widens it for the day shown).
  MemoDisp->setLineWrapMode(QPlainTextEdit::NoWrap);
  MemoDisp->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  BitBtnOK = new QPushButton(QStringLiteral("확인"), this);
  BitBtnOK->setObjectName(QStringLiteral("BitBtnOK"));
  BitBtnOK->setDefault(true);
  BitBtnClose = new QPushButton(QStringLiteral("닫기"), this);
  BitBtnClose->setObjectName(QStringLiteral("BitBtnClose"));
  connect(BitBtnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtnClose, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = rowOf({EditYYYYMMDD, kStretch, BitBtnOK, BitBtnClose});
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(spins);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  layout->addWidget(MemoDisp);

  // The window sees the keys before whichever control has the focus.
  for (QWidget* w : {static_cast<QWidget*>(SpinEditYYYY), static_cast<QWidget*>(SpinEditMM),
                     static_cast<QWidget*>(EditYYYYMMDD), static_cast<QWidget*>(MemoDisp),
                     static_cast<QWidget*>(BitBtnOK), static_cast<QWidget*>(BitBtnClose)}) {
    w->installEventFilter(this);
    // A filter sees only the events of the object it is installed on, so the inner widgets of the
    // spins and the memo need it too.
    for (QWidget* child : w->findChildren<QWidget*>()) child->installEventFilter(this);
  }

  // Set before the signals are connected, so that opening the window neither beeps nor runs the
  // change handlers.
  SpinEditYYYY->setValue(month_.year());
  SpinEditMM->setValue(month_.month());
  connect(SpinEditYYYY, &QSpinBox::valueChanged, this, &TCalendar::yearChanged);
  connect(SpinEditMM, &QSpinBox::valueChanged, this, &TCalendar::monthChanged);
  showMonth();
}

// Redraws everything from month_, and must run after each change to it. The blockers last until it
// returns: without them, setting a spin to a new value would call yearChanged or monthChanged,
// which beep and call back into this method.
void TCalendar::showMonth() {
  const QSignalBlocker blockYear(SpinEditYYYY);
  const QSignalBlocker blockMonth(SpinEditMM);
  SpinEditYYYY->setValue(month_.year());
  SpinEditMM->setValue(month_.month());
  for (int i = 0; i < CalendarMonth::kCells; ++i) {
    const QDate day = month_.cellDate(i + 1);
    cells_[i]->setText(QString::number(day.day()));
    // Whole dates are compared, not day numbers, so with 2 March selected the 2 April in the same
    // grid stays white.
    cells_[i]->setStyleSheet(cellStyle(i % 7, day == month_.selected()));
    cells_[i]->setEnabled(month_.cellEnabled(i + 1));
  }
  EditYYYYMMDD->setText(QString::fromStdString(DateToDateStr(month_.selected())));
  const QString info = DayInfoText(month_.selected());
  MemoDisp->setPlainText(info);
  int widest = 0;
  for (const QString& line : info.split(QLatin1Char('\n')))
    widest = std::max(widest, MemoDisp->fontMetrics().horizontalAdvance(line));
  // Width the text can't use: frame and document margin on both sides, the scroll bar and 4 spare
  // pixels. With a frame of 1, a margin of 4 and a bar of 16, that is 2 * 5 + 16 + 4 = 30.
  const int chrome = 2 * (MemoDisp->frameWidth() + int(MemoDisp->document()->documentMargin())) +
                     MemoDisp->verticalScrollBar()->sizeHint().width() + 4;
  // The minimum only grows, so the box doesn't shrink and jump as the user walks from a long day
  // to a shorter one.
  if (MemoDisp->minimumWidth() < widest + chrome) MemoDisp->setMinimumWidth(widest + chrome);
}

// Reached only when the user turns the spin, as showMonth blocks the signal. The day may be
// clamped here, so the whole window is redrawn, not just the year.
void TCalendar::yearChanged(int year) {
  month_.changeYear(year);
  QApplication::beep();
  showMonth();
}

void TCalendar::monthChanged(int month) {
  month_.changeMonth(month);
  QApplication::beep();
  showMonth();
}

void TCalendar::cellClicked(int cell) {
  // A refused cell leaves month_ as it was, so there is nothing to redraw.
  if (!month_.clickCell(cell)) return;
  showMonth();
}

// Up and Down move the day by a week even while a spin has the focus, instead of stepping the
// spin.
bool TCalendar::previewKey(QKeyEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    int days = 0;
    switch (e->key()) {
      case Qt::Key_Left: days = -1; break;
      case Qt::Key_Right: days = 1; break;
      case Qt::Key_Up: days = -7; break;
      case Qt::Key_Down: days = 7; break;
      case Qt::Key_Return:
      // The filter runs before the focused button, so Enter accepts even when the close button has
      // the focus.
      case Qt::Key_Enter: accept(); return true;
      case Qt::Key_Escape: reject(); return true;
      // Returning here skips the move and beep below and lets keys such as Tab go on to the
      // focused control.
      default: return false;
    }
    month_.moveWithinMonth(days);
    QApplication::beep();
    showMonth();
    return true;
  }
  // F12 acts on release; its press falls to the default case above and passes through.
  if (e->type() == QEvent::KeyRelease && e->key() == Qt::Key_F12) {
    accept();
    return true;
  }
  return false;
}

bool TCalendar::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
    if (previewKey(static_cast<QKeyEvent*>(event))) return true;
  }
  if (event->type() == QEvent::MouseButtonRelease) {
    for (int i = 0; i < CalendarMonth::kCells; ++i) {
      // The position in cells_ gives the cell number, one higher than the index. Releasing any
      // mouse button counts as a click.
      if (watched == cells_[i] && cells_[i]->isEnabled()) {
        cellClicked(i + 1);
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Serves keys that come to the dialog itself, with no filtered control in between. A key a control
// ignored may pass previewKey a second time here, which changes nothing because it was refused the
// first time.
void TCalendar::keyPressEvent(QKeyEvent* e) {
  if (!previewKey(e)) QDialog::keyPressEvent(e);
}

void TCalendar::keyReleaseEvent(QKeyEvent* e) {
  if (!previewKey(e)) QDialog::keyReleaseEvent(e);
}
