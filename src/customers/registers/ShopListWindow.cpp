// The common ground of the partner-shop register and label list.
#include "customers/registers/ShopListWindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "common/AppContext.h"
#include "common/grids/HighlightModel.h"
#include "common/xModuleDataset.h"
#include "common/xModuleSettings.h"
#include "customers/selection/SelectionMark.h"
#include "customers/registers/ShopRegisterPrint.h"
#include "customers/registers/uCorpRepForm.h"
#include "customers/selection/uCorpScope.h"
#include "customers/shops/uCorpSeek.h"
#include "customers/shops/uCorpSort.h"
#include "data/tables/ShopTables.h"
#include "platform/MessageBoxes.h"
#include "platform/table/RowEdit.h"

namespace {

// Shows partner shops in a grid with a mark column and runs search, sort, delete, selection and
// print commands on them. Grid and commands share one cursor, slc_. followGrid moves that cursor
// to the grid's current row, which commands do before acting; refresh works the other way,
// re-reading the grid and moving it to a record. token_ tells which marks belong to the current
// selection. A derived window must call setColumns before the grid is used, as that creates the
// model.
struct ShopRegisterColumn {
  const char* field;
  const char* caption;
  int width;
};
// The shop fields of both lists, after their leading columns.
const ShopRegisterColumn kShopRegisterColumns[] = {{"SLM05", "관리번호", 10},
                                                   {"SLM01", "업 체 명", 20},
                                                   {"SLM04", "고객분류", 10},
                                                   {"SLC06", "CD", 3},
                                                   {"SLM07", "구분일자", 10},
                                                   {"SLC08", "대표자명", 10},
                                                   {"SLC18", "담당자명", 10},
                                                   {"SLC19", "담당직책", 10},
                                                   {"SLM12", "휴대폰", 14},
                                                   {"SLM13", "호출기", 14},
                                                   {"SLC09", "개업일자", 10},
                                                   {"SLC11", "사업자번호", 12},
                                                   {"SLC12", "년매출액", 8},
                                                   {"SLC13", "종업원", 6},
                                                   {"SLC14", "사업업태", 20},
                                                   {"SLC15", "사업종목", 20},
                                                   {"SLM17", "D.M", 7},
                                                   {"SLM39", "D", 2},
                                                   {"SLM21", "사업부", 7},
                                                   {"SLM22", "사업부(행정단위)", 30},
                                                   {"SLM23", "사업부(통반번지)", 30},
                                                   {"SLM27", "사업부(전화)", 14},
                                                   {"SLM28", "사업부(팩스)", 14},
                                                   {"SLM31", "본사", 7},
                                                   {"SLM32", "본사(행정단위)", 30},
                                                   {"SLM33", "본사(통반번지)", 30},
                                                   {"SLM34", "본사(전화)", 14},
                                                   {"SLM35", "본사(팩스)", 14},
                                                   {"SLC41", "참고사항(1)", 20},
                                                   {"SLC42", "참고사항(2)", 20},
                                                   {"SLC43", "참고사항(3)", 20},
                                                   {"SLC44", "참고사항(4)", 20},
                                                   {"SLC16", "기타사항(5)", 20},
                                                   {"SLC17", "기타사항(6)", 20}};

}  // namespace

// Each opening step runs only if the one before succeeded, and the first failure stays in opened_.
// The widgets are built in either case, so that showEvent has a window to report from.
ShopListWindow::ShopListWindow(AppContext& context, const char* positionKey, const QString& heading,
                               QWidget* parent)
    : QDialog(parent), context_(context), positionKey_(positionKey) {
  setWindowTitle(QStringLiteral("보고서"));
  opened_ = SLCTableOpen(slc_, context_.dataFolder());
  if (opened_) opened_ = drawSelectionToken(slc_, kShopTokenDigits, &token_);
  // setColumns refreshes at the cursor's record, so the list opens on the last shop.
  if (opened_) (void)slc_.goBottom();
  grid_ = new QTableView;
  grid_->setObjectName(QStringLiteral("DBGrid1"));
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->verticalHeader()->hide();
  // The grid alone is watched, since the command buttons take no focus.
  grid_->installEventFilter(this);
  connect(grid_, &QTableView::clicked, this, &ShopListWindow::followGrid);
  StaticTextRec = new QLabel;
  auto* head = new QHBoxLayout;
  auto* title = new QLabel(heading);
  head->addWidget(title);
  head->addStretch();
  head->addWidget(StaticTextRec);
  buttons_ = new QHBoxLayout;
  auto* all = new QVBoxLayout(this);
  all->addLayout(head);
  all->addWidget(grid_, 1);
  all->addLayout(buttons_);
  resize(1010, 640);
  FormPositionLoad(this, positionKey_, 100, 2);
}

void ShopListWindow::setColumns(std::vector<TableColumn> leading) {
  // The format keeps a pointer, not a copy, because SelectByConditions hands token_ out to be
  // changed and the mark column must follow the new value.
  const std::string* token = &token_;
  columns_.push_back(
      {"SLM99", QStringLiteral("선택"), 4, WidthUnit::Characters, Qt::AlignLeft | Qt::AlignVCenter,
       [token](std::string_view raw, const xb::Table&) { return markColumnText(raw, *token); }});
  // The mark column stays first, then come the window's own columns and the shared shop fields.
  // Each call appends, so this is meant to run once.
  for (TableColumn& c : leading) columns_.push_back(std::move(c));
  for (const ShopRegisterColumn& f : kShopRegisterColumns)
    columns_.push_back({f.field, QString::fromUtf8(f.caption), f.width});
  model_ = new HighlightModel(slc_, columns_, this);
  grid_->setModel(model_);
  model_->applyColumnWidths(*grid_);
  // After a failed opening the table is not read; the window only reports the error and closes.
  if (opened_) refresh(slc_.recNo());
}

void ShopListWindow::setCommands(std::vector<Command> commands) {
  // Kept as well as turned into buttons, because eventFilter looks up the released key in this
  // list. A command with key 0 has a button only.
  commands_ = std::move(commands);
  for (const Command& c : commands_) {
    auto* b = new QPushButton(c.caption);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QPushButton::clicked, this, c.run);
    buttons_->addWidget(b);
  }
}

void ShopListWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!opened_) {
    const QString message = opened_.message();
    // The message box and the reject wait for the event loop, so the window finishes its show
    // event first. The message is copied into the callback.
    QTimer::singleShot(0, this, [this, message] {
      ShowError(message);
      reject();
    });
  }
}

void ShopListWindow::done(int result) {
  FormPositionSave(this, positionKey_, y(), x());
  QDialog::done(result);
}

bool ShopListWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Enter is taken on the press and returning true stops it there, so neither the grid nor the
    // dialog acts on it.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Puts slc_ on the highlighted row, as painting may have left the cursor on another one.
      followGrid();
      const xb::Status s = toggle();
      if (!s) ShowError(s.message());
      // The grid goes to the record where toggle left the cursor. If that is past the end, it
      // stays on its current row.
      refresh(slc_.eof() ? currentRecNo() : slc_.recNo());
      return true;
    }
  }
  if (watched == grid_ && event->type() == QEvent::KeyRelease) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    for (const Command& c : commands_) {
      if (c.key != 0 && c.key == key) {
        c.run();
        return true;
      }
    }
    // Reached when no command uses the key. An arrow key has moved the grid's row on its press, so
    // the cursor and the position label catch up here.
    followGrid();
  }
  return QDialog::eventFilter(watched, event);
}

uint32_t ShopListWindow::currentRecNo() const {
  return model_ ? model_->recNo(grid_->currentIndex().row()) : 0;
}

void ShopListWindow::selectRecNo(uint32_t recNo) {
  if (const int row = model_->rowOf(recNo); row >= 0) {
    grid_->setCurrentIndex(model_->index(row, 0));
    grid_->selectRow(row);
  }
  // Runs even when the record is not shown, so that the cursor and label agree with whatever row
  // the grid has.
  followGrid();
}

QString ShopListWindow::positionText() const { return StaticTextRec->text(); }
int ShopListWindow::highlightedColumn() const { return model_->highlightedColumn(); }
int ShopListWindow::rowCount() const { return model_->rowCount(); }

bool ShopListWindow::onRow() const {
  // isOpen comes first so that a table that failed to open is not asked for its row state. The
  // grid needs a current row too, as the cursor alone may stand on a row nobody chose.
  return slc_.isOpen() && !slc_.eof() && !slc_.deleted() && currentRecNo() != 0;
}

void ShopListWindow::followGrid() {
  // Without a current grid row the cursor stays where it is, and onRow then makes the label show
  // position 0.
  if (const uint32_t recNo = currentRecNo(); recNo != 0) (void)slc_.goTo(recNo);
  const bool here = onRow();
  StaticTextRec->setText(
      QStringLiteral("%1 / %2").arg(here ? slc_.keyPosition() : 0).arg(RecordCount(slc_, true)));
}

void ShopListWindow::refresh(uint32_t recNo) {
  model_->refresh();
  const std::string order = slc_.orderName();
  // An unnamed order leaves this at -1, so no column is coloured.
  int yellow = -1;
  for (size_t i = 0; i < columns_.size(); ++i)
    if (!order.empty() && columns_[i].field == order) yellow = int(i);
  model_->setHighlightedColumn(yellow);
  // A record that is deleted or filtered out is replaced by the last row shown. In an empty grid
  // there is no replacement, and the selection finds nothing.
  if (model_->rowOf(recNo) < 0 && model_->rowCount() > 0)
    recNo = model_->recNo(model_->rowCount() - 1);
  (void)slc_.goTo(recNo);
  selectRecNo(recNo);
}

void ShopListWindow::DeleteShop() {
  // Must come before the onRow check, so that the check and the deletion concern the row the user
  // sees highlighted.
  followGrid();
  if (!onRow()) return;
  if (!ConfirmYesNo(QStringLiteral("확실히 삭제하겠습니까 ?\n\n삭제를 할 경우 고객자료만 "
                                   "삭제되고 관련된\n정보는 변동이 없습니다.\n\n")))
    return;
  const uint32_t recNo = slc_.recNo();
  {
    // The braces end the edit's life before the cursor is moved away from the row.
    xb::RowEdit edit(slc_);
    const xb::Status s = edit.ok() ? edit.remove() : edit.status();
    if (!s) ShowError(s.message());
  }
  // Stand on a live row: the next one, else the last.
  (void)slc_.goTo(recNo);
  // If the removal failed, the row is not deleted and the cursor stays on it. After a deletion it
  // steps forward once, and goes to the bottom when that fails or passes the end.
  if (slc_.deleted() && (!slc_.skip(1).isOk() || slc_.eof())) (void)slc_.goBottom();
  // At the end of the table 0 is passed, for which refresh picks the last row shown, if there is
  // one.
  refresh(slc_.eof() ? 0 : slc_.recNo());
}

void ShopListWindow::SearchShop() {
  TFormCorpSeek seek(context_, this);
  seek.FilterMode = 0;
  seek.SeekText.clear();
  // Read before the dialog opens, so that cancelling brings the grid back to this shop.
  const uint32_t here = currentRecNo();
  refresh(seek.exec() == QDialog::Accepted ? seek.ResultRecNo : here);
  grid_->setFocus();
}

void ShopListWindow::SortShops() {
  followGrid();
  // The dialog reorders slc_ itself, so the record number is kept to find the same shop in the new
  // order.
  const uint32_t here = currentRecNo();
  TFormCorpSort sort(slc_, this);
  sort.exec();
  refresh(here);
}

void ShopListWindow::SelectByConditions() {
  followGrid();
  const uint32_t here = currentRecNo();
  // The selection may replace token_ through the pointer. The grid is re-read only when it reports
  // success, since the marks shown depend on that token.
  if (SelectShopsByConditions(context_, slc_, &token_, this)) refresh(here);
}

// Narrows slc_ to the marked shops while `body` runs, then removes the filter and returns to the
// remembered row, also after an error. With no shop marked, a given message is shown and `body` is
// skipped; an empty message means `body` runs over all shops.
void ShopListWindow::withSelection(const QString& emptyMessage, const std::function<void()>& body) {
  followGrid();
  const uint32_t remembered = currentRecNo();
  xb::Status s = slc_.setFilter(selectedFilter(token_));
  if (s) s = slc_.goTop();
  if (!s) {
    ShowError(s.message());
  } else if (slc_.eof() && !emptyMessage.isEmpty()) {
    ShowInfo(emptyMessage);
  } else {
    // Reached at the end of the table only when no message was given. With none of 50 shops
    // marked, the filter is dropped and `body` gets all 50.
    if (slc_.eof()) {
      (void)slc_.setFilter("");
      (void)slc_.goTop();
    }
    body();
  }
  (void)slc_.setFilter("");
  // Comes after the filter is cleared, as the remembered shop may be unmarked and would not be
  // found among the filtered rows.
  refresh(remembered);
  grid_->setFocus();
}

void ShopListWindow::PrintRegister() {
  // The empty message chooses the fallback of withSelection: without marks the whole register is
  // printed.
  withSelection({}, [this] { PrintShopRegister(context_, true, slc_); });
}

void ShopListWindow::ChooseRegisterForm() {
  TFormCorpRepForm form(context_, this);
  form.exec();
}
