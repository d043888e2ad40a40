// The all-shops list window.
#include "customers/shops/uCorpAll.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include "common/AppContext.h"
#include "common/KeyPreview.h"
#include "common/grids/HighlightModel.h"
#include "common/xModuleDataset.h"
#include "common/xModuleSettings.h"
#include "customers/shops/ShopSave.h"
#include "customers/shops/ShopTables.h"
#include "customers/shops/uCorpSeek.h"
#include "customers/shops/uCorpSort.h"
#include "customers/shops/uSLPrt21.h"
#include "platform/MessageBoxes.h"

namespace {

// The window shows the shops through the card's own cursor, so grid and cursor must be kept on the
// same row. followGrid moves the cursor to the grid's row and updates the position label;
// refreshList goes the other way, reloading the rows and selecting the cursor's. Deleting, sorting
// and printing start with followGrid, and those and searching end with refreshList. Closing runs
// followGrid once more, which leaves the card on the chosen shop.
const char* const kShopListFields[] = {"SLM01", "SLM04", "SLM05", "SLC06", "SLM07", "SLC08",
                                       "SLC18", "SLM17", "SLM21", "SLM22", "SLM23", "SLM27",
                                       "SLM28", "SLM31", "SLM32", "SLM33", "SLM34", "SLM35",
                                       "SLC41", "SLC42", "SLC43", "SLC44"};

std::vector<TableColumn> shopListColumns() {
  std::vector<TableColumn> columns;
  for (const char* field : kShopListFields)
    columns.push_back({field, QString::fromLatin1(field), 12});
  return columns;
}

}  // namespace

TFormCorpAll::TFormCorpAll(AppContext& context, ShopTables& tables, QWidget* parent)
    : QDialog(parent), context_(context), tables_(tables) {
  passKeyReleasesToWindow(this);
  setObjectName(QStringLiteral("FormCorpAll"));
  setWindowTitle(QStringLiteral("전체보기"));
  model_ = new HighlightModel(tables_.slc, shopListColumns(), this);
  DBGrid1 = new QTableView;
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setModel(model_);
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->verticalHeader()->hide();
  model_->applyColumnWidths(*DBGrid1);
  connect(DBGrid1, &QTableView::doubleClicked, this, &QDialog::accept);
  connect(DBGrid1, &QTableView::clicked, this, &TFormCorpAll::followGrid);
  StaticTextRec = new QLabel;
  StaticTextRec->setObjectName(QStringLiteral("StaticTextRec"));
  auto* head = new QHBoxLayout;
  head->addWidget(new QLabel(QStringLiteral("전체자료보기")));
  head->addStretch();
  head->addWidget(StaticTextRec);
  auto* all = new QVBoxLayout(this);
  all->addLayout(head);
  all->addWidget(DBGrid1);
  resize(1010, 600);
  // Uses the same name that done() saves under. refreshList comes last because it needs the model,
  // the grid and the label.
  FormPositionLoad(this, "SLCorpAll", 100, 2);
  refreshList();
}

QString TFormCorpAll::positionText() const { return StaticTextRec->text(); }

void TFormCorpAll::refreshList() {
  xb::Table& slc = tables_.slc;
  // Counting and reloading work on the same cursor, so the row is remembered here and returned to
  // below.
  const uint32_t here = slc.recNo();
  count_ = RecordCount(slc, true);
  model_->refresh();
  const std::string order = slc.orderName();
  // Stays -1 when the current order is not one of the listed fields. With order SLM05 it becomes
  // 2, the third column.
  int yellow = -1;
  for (int i = 0; i < int(std::size(kShopListFields)); ++i) {
    if (order == kShopListFields[i]) yellow = i;
  }
  model_->setHighlightedColumn(yellow);
  (void)slc.goTo(here);
  // A row missing from the model gives a negative index, and the selection is then left as the
  // reload made it.
  if (const int row = model_->rowOf(here); row >= 0) DBGrid1->selectRow(row);
  followGrid();
}

void TFormCorpAll::followGrid() {
  xb::Table& slc = tables_.slc;
  // Record number 0 means the grid has no current row; the cursor then stays where it is.
  if (const uint32_t recNo = model_->recNo(DBGrid1->currentIndex().row()); recNo != 0)
    (void)slc.goTo(recNo);
  // Off a listed row the position reads 0, as in "0 / 25".
  const bool onRow = !slc.eof() && !slc.deleted() && model_->rowOf(slc.recNo()) >= 0;
  StaticTextRec->setText(QStringLiteral("%1 / %2").arg(onRow ? slc.keyPosition() : 0).arg(count_));
}

void TFormCorpAll::DeleteShop() {
  // Makes the highlighted shop the one that is deleted, even if the cursor stood elsewhere.
  followGrid();
  xb::Table& slc = tables_.slc;
  if (slc.eof() || slc.deleted() || model_->rowCount() == 0) return;
  if (ConfirmYesNo(QStringLiteral("확실히 삭제하겠습니까 ?\r\r삭제를 할 경우 업체자료만 "
                                  "삭제되고 관련된\r정보는 변동이 없습니다.\r\r"))) {
    const uint32_t recNo = slc.recNo();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // deleteShop checks this record number and shop number again under the lock, so a change made
    // while the question was open is reported.
    const xb::Status s = deleteShop(tables_, recNo, slc.getString("SLM05"), context_.now());
    QApplication::restoreOverrideCursor();
    if (!s) ShowError(s.message());
    // The list stays where it was: on the next visible row.
    (void)slc.goTo(recNo);
    // Only a row that is really deleted is left. If no row follows it, the cursor goes to the last
    // one; after a failed deletion it stays on the shop.
    if (slc.deleted() && (!slc.skip(1).isOk() || slc.eof())) (void)slc.goBottom();
  }
  refreshList();
}

void TFormCorpAll::SearchShop() {
  TFormCorpSeek seek(context_, this);
  // The dialog hands back a record number, which is enough to place the card's cursor; when
  // cancelled, the cursor is not moved.
  if (seek.exec() == QDialog::Accepted) (void)tables_.slc.goTo(seek.ResultRecNo);
  refreshList();
}

void TFormCorpAll::SortShops() {
  followGrid();
  // The sort dialog works on the card's cursor itself, so the refresh picks up the order from
  // there and marks its column.
  TFormCorpSort sort(tables_.slc, this);
  sort.exec();
  refreshList();
}

void TFormCorpAll::PrintShops() {
  followGrid();
  if (tables_.slc.eof() || model_->rowCount() == 0) return;
  TSLPrt21 print;
  // Printing is given the shared cursor, not a copy, so the list is refreshed afterwards.
  print.Table = &tables_.slc;
  print.DataFolder = context_.dataFolder();
  print.RangeChoice = true;
  print.Execute(QStringLiteral("업체카드 인쇄"));
  refreshList();
}

void TFormCorpAll::keyReleaseEvent(QKeyEvent* event) {
  if (runKeyAction({{Qt::Key_F4, [this] { DeleteShop(); }},
                    {Qt::Key_F5, [this] { SearchShop(); }},
                    {Qt::Key_F6, [this] { SortShops(); }},
                    {Qt::Key_F9, [this] { PrintShops(); }},
                    {Qt::Key_Escape, [this] { accept(); }}},
                   event->key()))
    return;
  // Keys without an action, such as the arrows, get here after the grid has moved on the key
  // press, so the cursor and label catch up on release.
  followGrid();
  QDialog::keyReleaseEvent(event);
}

// accept() and reject() both end in done(), so the cursor is synchronised and the position saved
// however the dialog is closed. The position is passed top first, then left.
void TFormCorpAll::done(int result) {
  followGrid();
  FormPositionSave(this, "SLCorpAll", y(), x());
  QDialog::done(result);
}
