// The postcode directory's find dialog; see uPostSeek.h.
#include "common/postcode/uPostSeek.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include "common/DialogButtons.h"
#include "common/KeyPreview.h"
#include "common/edit/xEdit.h"
#include "common/grids/RowGrid.h"
#include "common/grids/TableModel.h"
#include "common/postcode/PostcodeMaintenance.h"
#include "common/xModuleSettings.h"
#include "platform/MessageBoxes.h"
#include "platform/table/Table.h"

namespace {
// Searches the directory window's own table and lets the operator choose one of its rows. Enter in
// the search text reorders or filters that shared table, after which the grid is refreshed from
// it. Choosing a row only stores its record number in FoundRecNo and accepts; the caller reads the
// number after exec() and selects the row itself.
constexpr const char* kSeekPositionKey = "PostSeek";
}  // namespace

TFormPostSeek::TFormPostSeek(xb::Table& seekTable, QWidget* parent)
    : QDialog(parent), table_(seekTable) {
  setObjectName(QStringLiteral("FormPostSeek"));
  setWindowTitle(QStringLiteral("자료찾기"));
  search_ = new TxEdit;
  search_->SetKeyEnter(false);
  auto* searchRow = new QHBoxLayout;
  searchRow->addWidget(new QLabel(QStringLiteral("찾을 자료는[F8]")));
  searchRow->addWidget(search_, 1);

  model_ = new TableModel(
      table_,
      {{"ZIPCODE", QStringLiteral("우편번호"), 9}, {"ETC", QStringLiteral("행정단위주소"), 50}},
      this);
  // Fills the grid before any search, so a row can be chosen straight away.
  model_->refresh();
  grid_ = makeRowGrid(model_);
  connect(grid_, &QAbstractItemView::doubleClicked, this, &TFormPostSeek::ChooseRow);

  QHBoxLayout* buttons = okCancelButtons(this, [this] { ChooseRow(); });
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(searchRow);
  layout->addWidget(grid_, 1);
  layout->addLayout(buttons);
  resize(560, 420);
  installKeyPreview(
      this, [this](QObject* target, QKeyEvent* key) { return handleKey(target, key->key()); });
  keepFormPosition(this, kSeekPositionKey, 130, 250);
}

void TFormPostSeek::SearchTyped() {
  if (xb::Status s = searchPostcodes(table_, search_->Text()); !s) {
    ShowError(s.message());
    return;
  }
  // Taken before refresh(), so that the row found does not depend on where reloading the model
  // leaves the table; 0 stands for no row at eof.
  const uint32_t recNo = table_.eof() ? 0 : table_.recNo();
  model_->refresh();
  if (const int row = model_->rowOf(recNo); row >= 0) grid_->selectRow(row);
}

void TFormPostSeek::ChooseRow() {
  const uint32_t recNo = model_->recNo(grid_->currentIndex().row());
  // Without a row the dialog stays open.
  if (recNo == 0) return;
  FoundRecNo = recNo;
  accept();
}

// Enter has two meanings, told apart by the widget that got the key: in the search text it
// searches, elsewhere it chooses the row.
bool TFormPostSeek::handleKey(QObject* watched, int key) {
  auto enter = [this, watched] {
    if (watched == search_)
      SearchTyped();
    else
      ChooseRow();
  };
  return runKeyAction({{Qt::Key_F8,
                        [this] {
                          search_->setFocus();
                          search_->selectAll();
                        }},
                       {Qt::Key_F12, [this] { ChooseRow(); }},
                       {Qt::Key_Return, enter},
                       {Qt::Key_Enter, enter},
                       {Qt::Key_Escape, [this] { reject(); }}},
                      key);
}

// Accepting and rejecting both pass through here, so the caller refreshes its grid without the
// filter and can find the chosen record among all rows.
void TFormPostSeek::done(int result) {
  (void)table_.setFilter("");
  QDialog::done(result);
}
