// The employees window of a partner shop.
#include "customers/shops/uSLCorpMember.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/AppContext.h"
#include "common/KeyPreview.h"
#include "common/edit/xEdit.h"
#include "common/xModuleDataset.h"
#include "common/xModuleSettings.h"
#include "common/xModuleText.h"
#include "common/xTable.h"
#include "data/tables/CodeTables.h"
#include "data/tables/LedgerTables.h"
#include "data/tables/ShopTables.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"

namespace {
// Shows a shop's employees in a grid and edits the current one in the fields below it. The
// constructor opens slcmem_, filtered to the shop, and slm_, which supplies new numbers. Add() and
// Change() start an entry, and Save() or Cancel() ends it; setMode() decides what accepts input
// meanwhile. Grid cells carry record numbers, and currentRow() uses them to put the shared slcmem_
// cursor back on the right record before it is read or deleted.
constexpr const char* kEmployeeColumns[] = {"SLCMEM01", "SLCMEM02", "SLCMEM03", "SLCMEM04",
                                            "SLCMEM05"};
}  // namespace

TFormSLCorpMember::TFormSLCorpMember(AppContext& context, EmployeeShop shop, QWidget* parent)
    : QDialog(parent, Qt::Tool),
      context_(context),
      shop_(std::move(shop)) {
  passKeyReleasesToWindow(this);
  setObjectName(QStringLiteral("FormSLCorpMember"));
  setWindowTitle(QStringLiteral("사원정보관리"));
  Grid = new QTableWidget(0, 5);
  // The captions must stay in the order of kEmployeeColumns, from which reload() fills the cells
  // by column index.
  Grid->setHorizontalHeaderLabels({QStringLiteral("관리번호"), QStringLiteral("부서명"),
                                   QStringLiteral("직책명"), QStringLiteral("성명"),
                                   QStringLiteral("개인등록")});
  Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  connect(Grid, &QTableWidget::currentCellChanged, this, [this] {
    // During an entry the fields hold typed text, which a redraw from the table would overwrite.
    if (!editing()) showCurrent();
  });
  auto edit = [](const char* name, int width) {
    auto* e = new TxEdit;
    e->setObjectName(QString::fromLatin1(name));
    e->SetMaxLength(width);
    return e;
  };
  xEditSLCMem01 = edit("xEditSLCMem01", 10);
  xEditSLCMem02 = edit("xEditSLCMem02", 14);
  xEditSLCMem03 = edit("xEditSLCMem03", 14);
  xEditSLCMem04 = edit("xEditSLCMem04", 10);
  xEditSLCMem03->installEventFilter(this);
  connect(xEditSLCMem01, &QLineEdit::editingFinished, this, [this] {
    // Merely leaving the field also raises editingFinished, so the mode check keeps the padding to
    // numbers of new employees.
    if (mode_ == Mode::Add) xEditSLCMem01->SetText(padEmployeeNumber(xEditSLCMem01->Text()));
  });
  ComboBoxSLCMem05 = new QComboBox;
  ComboBoxSLCMem05->addItems({QStringLiteral("등록"), QStringLiteral("안함 ")});
  // The activated signal comes only from a choice by the operator, not from setCurrentIndex().
  // Showing a row therefore never draws a new number.
  connect(ComboBoxSLCMem05, &QComboBox::activated, this, [this](int index) {
    if (index == 0)
      assignNextNumber();
    else
      xEditSLCMem01->Clear();
  });
  auto* position = new QPushButton(QStringLiteral("*직 책 명"));
  position->setFlat(true);
  position->setFocusPolicy(Qt::NoFocus);
  connect(position, &QPushButton::clicked, this, [this] { pickPosition(); });
  LabelMode = new QLabel;
  LabelCount = new QLabel;
  LabelLastNo = new QLabel;

  auto* fields = new QGridLayout;
  fields->addWidget(new QLabel(QStringLiteral("관리번호")), 0, 0);
  fields->addWidget(xEditSLCMem01, 0, 1);
  fields->addWidget(new QLabel(QStringLiteral("LastNo")), 0, 2);
  fields->addWidget(LabelLastNo, 0, 3);
  fields->addWidget(new QLabel(QStringLiteral("부 서 명")), 1, 0);
  fields->addWidget(xEditSLCMem02, 1, 1);
  fields->addWidget(position, 2, 0);
  fields->addWidget(xEditSLCMem03, 2, 1);
  fields->addWidget(new QLabel(QStringLiteral("성    명")), 3, 0);
  fields->addWidget(xEditSLCMem04, 3, 1);
  fields->addWidget(new QLabel(QStringLiteral("개인등록")), 4, 0);
  fields->addWidget(ComboBoxSLCMem05, 4, 1);
  auto* all = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(LabelMode);
  top->addStretch();
  top->addWidget(LabelCount);
  all->addLayout(top);
  all->addWidget(Grid);
  all->addLayout(fields);
  FormPositionLoad(this, "SLCorpMember", 140, 130);

  xb::Status s = SLCMEMTableOpen(slcmem_, context_.dataFolder());
  if (s.isOk()) s = SLMTableOpen(slm_, context_.dataFolder());
  if (s.isOk()) {
    slcmem_.setOrder("SLCMEM06");
    slm_.setOrder("SLM05");
    // The filter limits the walk in reload() to this shop's employees; the number goes in as a
    // quoted literal because the filter is an expression.
    s = slcmem_.setFilter("SLCMEM06 = " + xb::quoteLiteral(shop_.number));
  }
  if (!s.isOk()) {
    // A failure at any step closes both tables, so the window is never left with just one of them
    // open.
    slcmem_.close();
    slm_.close();
    ShowError(s.message());
    return;
  }
  // No record has number 0, so reload(0) falls back to the first row.
  reload(0);
  setMode(Mode::Browse);
}

// Rebuilds the grid from the filtered cursor and makes the row of record stayOn current, or the
// first row when that record is not listed.
void TFormSLCorpMember::reload(uint32_t stayOn) {
  // Signals stay blocked during the walk: a current-cell change would call showCurrent(), whose
  // goTo() would move slcmem_ away from the row being read.
  Grid->blockSignals(true);
  Grid->setRowCount(0);
  int stayRow = 0;
  for (xb::Status s = slcmem_.goTop(); s.isOk() && !slcmem_.eof(); s = slcmem_.skip()) {
    const int row = Grid->rowCount();
    Grid->insertRow(row);
    for (int c = 0; c < 5; ++c) {
      auto* item =
          new QTableWidgetItem(cp949::toQString(TrimStr(slcmem_.getString(kEmployeeColumns[c]))));
      // The record number ties the cell to its table row; currentRow() and Save() read it from
      // column 0.
      item->setData(Qt::UserRole, slcmem_.recNo());
      if (c == 0) item->setBackground(Qt::yellow);
      Grid->setItem(row, c, item);
    }
    if (slcmem_.recNo() == stayOn) stayRow = row;
  }
  Grid->blockSignals(false);
  LabelCount->setText(QString::number(Grid->rowCount()));
  if (Grid->rowCount() > 0) Grid->setCurrentCell(stayRow, 0);
  // Called directly because an empty grid raises no cell change, and the fields would otherwise
  // keep the values of a row that is gone.
  showCurrent();
}

// Moves slcmem_ to the record of the current grid row and tells whether it can be used. The answer
// is false for an empty grid, closed tables, a failed move or a record deleted meanwhile. In the
// last two cases recNo has already been set, so callers must go by the result.
bool TFormSLCorpMember::currentRow(uint32_t* recNo) {
  const QTableWidgetItem* item = Grid->item(Grid->currentRow(), 0);
  if (!item || !ready()) return false;
  *recNo = item->data(Qt::UserRole).toUInt();
  return slcmem_.goTo(*recNo).isOk() && !slcmem_.deleted();
}

void TFormSLCorpMember::showCurrent() {
  uint32_t recNo = 0;
  const bool has = currentRow(&recNo);
  auto value = [&](const char* field) { return has ? TrimStr(slcmem_.getString(field)) : ""; };
  xEditSLCMem01->SetText(value("SLCMEM01"));
  xEditSLCMem02->SetText(value("SLCMEM02"));
  xEditSLCMem03->SetText(value("SLCMEM03"));
  xEditSLCMem04->SetText(value("SLCMEM04"));
  // Every stored value other than "등록" selects the second entry, while a missing row selects the
  // first. The literal is converted to CP949 to match the bytes of the table text.
  ComboBoxSLCMem05->setCurrentIndex(
      has && value("SLCMEM05") != cp949::fromQStringLossy(QStringLiteral("등록")) ? 1 : 0);
}

// Switches the window between browsing and entry. The grid is disabled during an entry so that the
// row being changed stays current, which Save() depends on. The number field accepts typing only
// in Add.
void TFormSLCorpMember::setMode(Mode mode) {
  mode_ = mode;
  LabelMode->setText(mode == Mode::Browse ? QStringLiteral("자료조회")
                     : mode == Mode::Add  ? QStringLiteral("신규입력")
                                          : QStringLiteral("자료수정"));
  Grid->setEnabled(mode == Mode::Browse);
  for (TxEdit* e : {xEditSLCMem02, xEditSLCMem03, xEditSLCMem04}) e->setReadOnly(!editing());
  ComboBoxSLCMem05->setEnabled(editing());
  xEditSLCMem01->setReadOnly(mode != Mode::Add);
}

void TFormSLCorpMember::assignNextNumber() {
  if (!ready()) return;
  // Ten characters with the digit at the right, shown as the last number when slm_ has no rows.
  std::string last = "         0";
  // The last row holds the highest number because the constructor set slm_ to the order SLM05.
  if (slm_.goBottom().isOk() && !slm_.eof()) last = slm_.getString("SLM05");
  LabelLastNo->setText(cp949::toQString(last));
  const std::string next = NextCodeByTag(slm_, "SLM05", "SLM05");
  xEditSLCMem01->SetText(padEmployeeNumber(next));
}

void TFormSLCorpMember::Add() {
  if (editing() || !ready()) return;
  setMode(Mode::Add);
  for (TxEdit* e : {xEditSLCMem02, xEditSLCMem03, xEditSLCMem04}) e->Clear();
  // Setting the index in code does not raise activated, so the number has to be requested
  // explicitly on the next line.
  ComboBoxSLCMem05->setCurrentIndex(0);
  assignNextNumber();
  xEditSLCMem01->setFocus();
}

void TFormSLCorpMember::Change() {
  uint32_t recNo = 0;
  // A record deleted meanwhile makes currentRow() false, so no entry starts on it.
  if (editing() || !currentRow(&recNo)) return;
  setMode(Mode::Change);
  xEditSLCMem02->setFocus();
}

void TFormSLCorpMember::Delete() {
  uint32_t recNo = 0;
  if (editing() || !currentRow(&recNo)) return;
  if (!ConfirmYesNo(QStringLiteral("확실히 삭제하겠습니까 ?\r\r"))) return;
  // The table may have changed while the question was open, so the cursor is placed on the record
  // again and checked before locking.
  if (!currentRow(&recNo)) return;
  xb::Status s = slcmem_.lock();
  // Checked again under the lock, since another user can delete the record between the move and
  // the lock.
  if (s.isOk() && slcmem_.deleted())
    s = xb::Status::error(xb::StatusCode::InvalidArgument,
                          QStringLiteral("다른 사용자가 이미 삭제한 사원입니다."));
  if (s.isOk()) s = slcmem_.deleteRecord();
  if (s.isOk()) s = slcmem_.commit();
  // Drops the pending change before the record is unlocked.
  if (!s.isOk()) slcmem_.discard();
  (void)slcmem_.unlock();
  // The message waits until after the unlock, so the record is not held while the operator reads
  // it.
  if (!s.isOk()) ShowError(s.message());
  // Remembered before reload() resets the current row. Afterwards the row above becomes current:
  // deleting row 3 selects row 2, and deleting row 0 stays at 0.
  const int row = Grid->currentRow();
  reload(0);
  if (Grid->rowCount() > 0) Grid->setCurrentCell(std::max(0, row - 1), 0);
}

void TFormSLCorpMember::Save() {
  if (!editing()) return;
  // A row deleted meanwhile still goes to the save, which tells the operator.
  const QTableWidgetItem* current = Grid->item(Grid->currentRow(), 0);
  // An addition passes 0, which is no real record number; a change passes the number kept in the
  // grid.
  const uint32_t recNo =
      mode_ == Mode::Change && current ? current->data(Qt::UserRole).toUInt() : 0;
  EmployeeEntry e{xEditSLCMem01->Text(), xEditSLCMem02->Text(), xEditSLCMem03->Text(),
                  xEditSLCMem04->Text(), ComboBoxSLCMem05->currentIndex() == 0};
  const QString today = context_.now().toString(QStringLiteral("yyyy.MM.dd"));
  if (xb::Status s =
          saveEmployee(context_.dataFolder(), slm_, slcmem_, shop_, e, recNo, today.toStdString());
      !s.isOk()) {
    ShowError(s.message());
    xEditSLCMem01->setFocus();
    // The mode is left as it is, so the typed values stay for another try.
    return;
  }
  // Must be read before reload() moves the cursor; it relies on saveEmployee() leaving slcmem_ on
  // the saved row.
  const uint32_t saved = slcmem_.recNo();
  setMode(Mode::Browse);
  reload(saved);
}

void TFormSLCorpMember::Cancel() {
  if (!editing()) return;
  setMode(Mode::Browse);
  // Refills the fields from the table, which throws away what was typed.
  showCurrent();
}

void TFormSLCorpMember::pickPosition() {
  // The caption button stays enabled while browsing, so the mode has to be checked here.
  if (!editing()) return;
  TxTable picker(context_, SLWITHTableOpen);
  if (picker.Execute("SLM26", this)) xEditSLCMem03->SetText(picker.Value);
}

void TFormSLCorpMember::keyPressEvent(QKeyEvent* event) {
  // QDialog would close the window on Escape; here the first Escape ends only a running entry, and
  // the next one closes.
  if (event->key() == Qt::Key_Escape) {
    if (editing())
      Cancel();
    else
      reject();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFormSLCorpMember::keyReleaseEvent(QKeyEvent* event) {
  if (!runKeyAction({{Qt::Key_F2, [this] { Add(); }},
                     {Qt::Key_F3, [this] { Change(); }},
                     {Qt::Key_F4, [this] { Delete(); }},
                     {Qt::Key_F12, [this] { Save(); }}},
                    event->key()))
    QDialog::keyReleaseEvent(event);
}

bool TFormSLCorpMember::eventFilter(QObject* watched, QEvent* event) {
  if (watched == xEditSLCMem03 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && TrimStr(xEditSLCMem03->Text()).empty()) {
      pickPosition();
      // Consumes the Enter even when pickPosition() does nothing because no entry is running.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TFormSLCorpMember::done(int result) {
  slcmem_.close();
  slm_.close();
  FormPositionSave(this, "SLCorpMember", y(), x());
  QDialog::done(result);
}
