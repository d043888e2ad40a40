// The selections' shared grid, token and marking.
#include "sms/selection/SelectionWindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include "common/AppContext.h"
#include "common/grids/RowGrid.h"
#include "common/xModuleSettings.h"
#include "common/xModuleText.h"
#include "customers/registers/RegisterView.h"
#include "customers/selection/SelectionMark.h"
#include "platform/MessageBoxes.h"
#include "platform/table/Table.h"
#include "sms/SenderParts.h"
#include "sms/uSMS.h"

namespace sms {

// Runs the marking screen over one table, where a row counts as marked while its SLM99 equals
// token_, so drawing a new token lapses older marks. A selection's constructor calls
// addFindCommands and then build, which creates the model and grid; both are null until then.
// Actions that filter or reorder the table take the current record number first and hand it to
// refresh afterwards, because row positions may shift while record numbers still name the same
// row. Closing goes through done, which saves the position and closes the table.
SelectionWindow::SelectionWindow(AppContext& context, SmsSenderLink sender,
                                 std::unique_ptr<xb::Table> table, int tokenDigits,
                                 const char* positionKey, int top, int left, QWidget* parent)
    : QDialog(parent),
      context_(context),
      sender_(std::move(sender)),
      table_(std::move(table)),
      tokenDigits_(tokenDigits),
      positionKey_(positionKey),
      defaultTop_(top),
      defaultLeft_(left),
      counter_(new QLabel(this)),
      bar_(new QHBoxLayout) {
  setWindowTitle(QStringLiteral("보고서"));
}

SelectionWindow::~SelectionWindow() = default;

// The lambda reads token_ through this each time a cell is drawn, so a new token blanks the old
// marks without rebuilding the columns.
TableColumn SelectionWindow::markColumn() {
  return {"SLM99",
          QStringLiteral("선택"),
          4,
          WidthUnit::Characters,
          Qt::AlignCenter,
          [this](std::string_view raw, const xb::Table&) {
            // Without the empty test, a row whose SLM99 is blank would equal a token not yet drawn
            // and show as marked.
            return !token_.empty() && TrimStr(raw) == token_ ? QStringLiteral("선택") : QString();
          }};
}

// Buttons join the bar in the order of the calls, so the calling order is the order on screen.
void SelectionWindow::addCommand(const QString& caption, const QString& hint,
                                 std::function<void()> run, bool enabled) {
  QPushButton* button = commandButton(caption, hint, this);
  button->setEnabled(enabled);
  connect(button, &QPushButton::clicked, this, std::move(run));
  bar_->addWidget(button);
}

void SelectionWindow::addFindCommands(const QString& seekHint, const QString& registerHint,
                                      bool registerEnabled) {
  // Called ahead of build, so these three stand to the left of F9, F11 and F12.
  addCommand(
      QStringLiteral("검색[F5]"), seekHint, [this] { SeekClick(); }, true);
  addCommand(
      QStringLiteral("정렬[F6]"), QStringLiteral("화면에 나타나는 자료의 정렬순서를 변경합니다."),
      [this] { SortClick(); }, true);
  addCommand(
      QStringLiteral("관리대장[F7]"), registerHint, [this] { RegisterClick(); }, registerEnabled);
}

void SelectionWindow::SortClick() {
  const uint32_t recNo = currentRecNo();
  runSortDialog();
  refresh(recNo);
}

void SelectionWindow::build(const QString& title, const QStringList& notes,
                            const QString& scopeHint, std::vector<TableColumn> columns) {
  // An unset sender link converts to false and greys the button; the F9 key still reaches
  // SendClick, which must test the link itself.
  addCommand(
      QStringLiteral("문자전송[F9]"), QStringLiteral("선택된 자료만을 문자메세지로 보냅니다."),
      [this] { SendClick(); }, bool(sender_));
  addCommand(
      QStringLiteral("다중선택[F11]"), scopeHint, [this] { ScopeClick(); }, table_->isOpen());
  addCommand(
      QStringLiteral("해지[F12]"), QStringLiteral("설정한 범위를 해지합니다."),
      [this] { ClearClick(); }, true);
  // Kept hidden as the office's design has it: the export is reached only
  // through this button, which no key presses.
  auto* arreo = new QPushButton(QStringLiteral("엑셀 메신저"), this);
  arreo->setObjectName(QStringLiteral("BitBtnArreo"));
  arreo->setVisible(false);
  connect(arreo, &QPushButton::clicked, this, [this] { ArreoClick(); });
  // The model comes before the grid made over it, and both must exist before refresh at the end of
  // build.
  model_ = new TableModel(*table_, std::move(columns), this);
  grid_ = makeRowGrid(model_);
  grid_->setParent(this);
  // Lets eventFilter see Enter before the grid handles it.
  grid_->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(title, this));
  for (const QString& note : notes) layout->addWidget(new QLabel(note, this));
  layout->addLayout(bar_);
  layout->addWidget(counter_);
  layout->addWidget(grid_);
  // A list to choose from shows a page of rows, whatever the font's height,
  // above the scroll bar its wide columns bring.
  constexpr int kRowsInSight = 15;
  // Adds up header, rows, horizontal scroll bar and both frame edges: with rows 24 pixels high,
  // the rows alone take 15 * 24 = 360.
  grid_->setMinimumHeight(grid_->horizontalHeader()->sizeHint().height() +
                          kRowsInSight * grid_->verticalHeader()->defaultSectionSize() +
                          grid_->horizontalScrollBar()->sizeHint().height() + 2 * grid_->frameWidth());
  FormPositionLoad(this, positionKey_, defaultTop_, defaultLeft_);
  // The token is drawn before the first refresh, so the mark column already compares with the new
  // one.
  drawToken();
  if (table_->isOpen()) (void)table_->goBottom();
  // A closed table has no record number to ask for, so 0 stands for no row.
  refresh(table_->isOpen() ? table_->recNo() : 0);
  grid_->setFocus();
}

void SelectionWindow::drawToken() {
  if (!table_->isOpen()) return;
  const xb::Status drawn = drawSelectionToken(*table_, tokenDigits_, &token_);
  if (!drawn.isOk()) ShowError(drawn.message());
}

// Without a current cell the row passed on is -1. MarkCurrent takes a result of 0 as no row.
uint32_t SelectionWindow::currentRecNo() const {
  return model_->recNo(grid_->currentIndex().row());
}

// The model is read again before rowOf, so the position found belongs to the rows now listed. A
// record that is not listed gives a negative row; the grid's current row is then left alone and
// just the counter is redrawn.
void SelectionWindow::refresh(uint32_t recNo) {
  model_->refresh();
  const int row = model_->rowOf(recNo);
  if (row >= 0) grid_->setCurrentIndex(model_->index(row, 0));
  showCounter();
}

// Rows count from 0, so the third of 120 reads "3 / 120"; with no current cell, -1 + 1 gives 0.
void SelectionWindow::showCounter() {
  // The rows the grid lists: a deleted row is not counted.
  counter_->setText(QString::number(grid_->currentIndex().row() + 1) + QStringLiteral(" / ") +
                    QString::number(model_->rowCount()));
}

// The grid and the table keep separate positions, so the table is first moved to the grid's row;
// otherwise the mark could land on another record.
void SelectionWindow::MarkCurrent() {
  const uint32_t recNo = currentRecNo();
  if (recNo == 0 || !table_->goTo(recNo).isOk()) return;
  const xb::Status marked = toggleMark(*table_, token_);
  if (!marked.isOk()) {
    ShowError(marked.message());
    refresh(recNo);
    return;
  }
  // The position is taken before the model is refreshed, so the step goes on from the row just
  // marked.
  const int row = model_->rowOf(recNo);
  model_->refresh();
  // Capped at the last row: in a list of 10, marking row index 9 gives min(10, 9) = 9 and the
  // cursor stays there.
  grid_->setCurrentIndex(model_->index(std::min(row + 1, model_->rowCount() - 1), 0));
  showCounter();
}

void SelectionWindow::RegisterClick() {
  if (!table_->isOpen()) return;
  const uint32_t recNo = currentRecNo();
  // The filter has to stay on while printRegister runs, since that prints the table as filtered
  // here. It is lifted after a refusal too.
  if (const xb::Status filtered = filterForPrint(*table_, token_, std::string(), recNo); !filtered)
    ShowError(filtered.message());
  else
    printRegister();
  (void)table_->setFilter("");
  refresh(recNo);
  grid_->setFocus();
}

void SelectionWindow::ArreoClick() {
  if (!table_->isOpen()) return;
  const uint32_t recNo = currentRecNo();
  uint32_t marked = 0;
  // Counts plain marks, while the filter set next may be narrower. If the marked rows are all
  // barred from receiving, the export therefore opens on no rows instead of falling back to the
  // whole table.
  xb::Status filtered = table_->countWhere(selectedFilter(token_), &marked);
  if (filtered.isOk() && marked > 0) filtered = table_->setFilter(messengerFilter());
  if (!filtered.isOk()) {
    ShowError(filtered.message());
  } else {
    TFormSMS board(context_, this);
    // The export window borrows the table, which stays owned here; exec blocks, so the filter
    // holds until that window closes.
    board.DataSet = table_.get();
    board.NameField = nameField();
    board.PhoneField = "SLM12";
    board.exec();
  }
  (void)table_->setFilter("");
  refresh(recNo);
}

void SelectionWindow::ClearClick() {
  // Read before the filter is dropped, while the grid still stands on the operator's row.
  const uint32_t recNo = currentRecNo();
  // A multi-condition selection may have left the view on its rows.
  if (table_->isOpen()) (void)table_->setFilter("");
  drawToken();
  refresh(recNo);
}

bool SelectionWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      MarkCurrent();
      // Consumed here, because an Enter passed on to the dialog could press one of its buttons.
      return true;
    }
  }
  // By the time a key is released, the arrow or page key has already moved the current row, so the
  // counter shows the new position.
  if (watched == grid_ && event->type() == QEvent::KeyRelease) showCounter();
  return QDialog::eventFilter(watched, event);
}

// Keys not listed go to QDialog, so Escape still closes the window. The F-keys call the slots
// directly, past a button's disabled state, so each slot checks what it needs.
void SelectionWindow::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_F5:
      return SeekClick();
    case Qt::Key_F6:
      return SortClick();
    case Qt::Key_F8:
      return functionKey(event->key());
    case Qt::Key_F7:
      return RegisterClick();
    case Qt::Key_F9:
      return SendClick();
    case Qt::Key_F11:
      return ScopeClick();
    case Qt::Key_F12:
      return ClearClick();
    default:
      QDialog::keyPressEvent(event);
  }
}

// Accepting, rejecting and closing the window all pass through here. The position goes out as top
// then left, the order in which build loads it.
void SelectionWindow::done(int result) {
  FormPositionSave(this, positionKey_, y(), x());
  table_->close();
  QDialog::done(result);
}

}  // namespace sms
