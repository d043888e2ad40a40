// The books' master pickers.
#include "books/masters/uMasterSeek.h"

#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "common/DialogButtons.h"
#include "common/KeyPreview.h"
#include "common/grids/RowGrid.h"
#include "common/xModuleSettings.h"

// Supplies the column lists and captions of the master pickers and runs a picker on the caller's
// own table cursor. pickMasterRow shows the dialog modally; showEvent selects the row the cursor
// is on, and Pick moves the cursor to the chosen row before accepting. The cursor is thus the
// result, and the return value only tells whether to use it.
std::vector<TableColumn> bankMasterColumns() {
  return {textColumn("SLG01", "은 행 명", 18), textColumn("SLG02", "통장명", 20),
          textColumn("SLG03", "계좌번호", 20), textColumn("SLG04", "개설점", 20),
          textColumn("SLG05", "개설일자", 10), textColumn("SLG06", "전화번호", 20),
          textColumn("SLG07", "기타사항", 20)};
}

std::vector<TableColumn> lentMasterColumns() {
  return {textColumn("SLL01", "대출구분", 12),
          textColumn("SLL02", "대출일자", 10),
          textColumn("SLL03", "만기일자", 10),
          textColumn("SLL04", "이율", 4),
          amountColumn("SLL05", QStringLiteral("대출액"), 13),
          amountColumn("SLL06", QStringLiteral("월이자액"), 10)};
}

MasterSeekForm bankSeekForm() { return {"은행찾기", "BankSeek", 250, 320, bankMasterColumns()}; }

MasterSeekForm lentSeekForm() { return {"대출찾기", "LentSeek", 300, 320, lentMasterColumns()}; }

MasterSeekForm cardSeekForm() {
  return {"카드찾기",
          "CardSeek",
          280,
          350,
          {textColumn("SLD01", "카드명", 14), textColumn("SLD02", "카드번호", 20),
           textColumn("SLD03", "개설점", 20)}};
}

TFormMasterSeek::TFormMasterSeek(xb::Table& master, MasterSeekForm form, QWidget* parent)
    : QDialog(parent, Qt::Dialog),
      master_(master),
      form_(std::move(form)) {
  setObjectName(QStringLiteral("FormMasterSeek"));
  setWindowTitle(QString::fromUtf8(form_.title));
  model_ = new TableModel(master_, form_.columns, this);
  grid_ = makeRowGrid(model_);
  connect(grid_, &QAbstractItemView::doubleClicked, this, &TFormMasterSeek::Pick);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grid_, 1);
  layout->addLayout(okCancelButtons(this, [this] { Pick(); }));
  resize(640, 360);
  // Enter is bound here so that it picks the row even while the grid has the focus.
  installKeyActions(this, {{Qt::Key_Return, [this] { Pick(); }},
                           {Qt::Key_Enter, [this] { Pick(); }},
                           {Qt::Key_F12, [this] { Pick(); }},
                           {Qt::Key_Escape, [this] { reject(); }}});
  keepFormPosition(this, form_.positionKey, form_.top, form_.left);
}

void TFormMasterSeek::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Refreshed first, so that rowOf() searches the table's present rows.
  model_->refresh();
  // A cursor whose record is not in the grid gives a negative row, which becomes 0, the first row.
  const int row = std::max(0, model_->rowOf(master_.recNo()));
  grid_->setCurrentIndex(model_->index(row, 0));
  grid_->setFocus();
}

void TFormMasterSeek::Pick() {
  const uint32_t recNo = model_->recNo(grid_->currentIndex().row());
  // With no row selected, or when the cursor cannot be moved, the dialog stays open and the caller
  // is told nothing.
  if (recNo == 0 || !master_.goTo(recNo)) return;
  accept();
}

bool pickMasterRow(xb::Table& master, const MasterSeekForm& form, QWidget* owner) {
  // A closed table counts as nothing picked, and no window appears.
  if (!master.isOpen()) return false;
  TFormMasterSeek picker(master, form, owner);
  return picker.exec() == QDialog::Accepted;
}
