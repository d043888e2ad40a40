// The dormant and top-customer lists' common ground.
#include "customers/stats/StatsListWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>

#include "common/AppContext.h"
#include "common/KeyPreview.h"
#include "customers/card/CustomerTrips.h"
#include "customers/stats/RecountPeriod.h"
#include "customers/card/uDRGuestHistory.h"
#include "customers/stats/uDRSSeek.h"
#include "customers/stats/uDRSSort.h"
#include "data/tables/CustomerTables.h"
#include "data/tables/TripTables.h"
#include "platform/MessageBoxes.h"

namespace {

// The position label is repainted at most this often during a recount.
constexpr qint64 kRepaintMs = 100;

}  // namespace

// Finds the field in the table by a linear search. A field missing from it still gets a column,
// captioned with its own name and 10 wide, so a new field should be added to the table as well.
TableColumn statsColumn(const char* field) {
  struct Caption {
    const char* field;
    const char* caption;
    int width;
    bool amount;
  };
  static const Caption captions[] = {{"SLM01", "고객성명", 10, false},
                                     {"SLM02", "고객정보", 12, false},
                                     {"SLM04", "고객분류", 8, false},
                                     {"SLM05", "고객번호", 8, false},
                                     {"SLM07", "등록일자", 10, false},
                                     {"SLM27", "전화번호", 13, false},
                                     {"SLM12", "휴대폰", 13, false},
                                     {"SLM21", "우편번호", 7, false},
                                     {"SLM22", "주소(시,구,동)", 20, false},
                                     {"SLM23", "주소(번지,호)", 20, false},
                                     {"DRS01", "추천인번호", 8, false},
                                     {"DRS02", "추천인성명", 10, false},
                                     {"DRS03", "이용실적", 8, true},
                                     {"DRS04", "추천실적", 8, true},
                                     {"DRS05", "전체실적", 8, true},
                                     {"DRS06", "최근거래일", 10, false},
                                     {"DRS07", "#거래", 6, true},
                                     {"DRS08", "누적금액", 10, true},
                                     {"DRS09", "횟수", 5, true},
                                     {"DRS10", "우수금액", 10, true}};
  for (const Caption& c : captions) {
    // The string_view makes this a comparison of the characters; two plain pointers would be
    // compared by address.
    if (std::string_view(c.field) != field) continue;
    if (c.amount) return amountColumn(c.field, QString::fromUtf8(c.caption), c.width);
    return {c.field, QString::fromUtf8(c.caption), c.width};
  }
  return {field, QString::fromUtf8(field), 10};
}

std::vector<TableColumn> statsColumns(std::initializer_list<const char*> fields) {
  std::vector<TableColumn> columns;
  for (const char* f : fields) columns.push_back(statsColumn(f));
  return columns;
}

StatsListWindow::StatsListWindow(AppContext& context, const char* positionKey,
                                 const QString& heading, std::vector<TableColumn> columns,
                                 QWidget* parent)
    : ListWindow(positionKey, heading, parent), context_(context) {
  startAtLast_ = false;
  opened_ = DRSTableOpen(drs_, context.dataFolder());
  // The second open runs only after the first succeeded, so opened_ ends true only with both
  // tables open. The grid and buttons are built in either case.
  if (opened_) opened_ = DRHTableOpen(drh_, context.dataFolder());
  if (opened_) {
    drs_.setOrder("SLM05");
    drh_.setOrder("DRH01");
  }
  setGrid(drs_, std::move(columns));
  addButton("검색(F5)", "BitBtnSeek", "", [this] { SearchCustomer(); });
  addButton("정렬(F6)", "BitBtnSort", "", [this] { SortCustomers(); });
  addButton("과거내역(F8)", "BitBtnHist", "", [this] { ShowHistory(); });
  addButton("인쇄(F9)", "BitBtnPrint", "", [this] { Print(); });
  addButton("범위(F11)", "BitBtnScope", "", [this] { ChooseRange(); });
  addButton("범위해제(F12)", "BitBtnScopeClear", "", [this] { ClearRange(); });
  addButton("닫기(Esc)", "BitBtnClose", "", [this] { reject(); });
}

// The dialog gets the list's filter and its row count, so it finds only customers the list can
// show. The answer comes back as a record number, which is then selected in this window's own
// cursor.
void StatsListWindow::SearchCustomer() {
  TFormDRSSeek seek(context_, this);
  seek.ScopeCount = scopeCount_;
  seek.ScopeFilter = scopeFilter_;
  if (seek.exec() == QDialog::Accepted) selectRecNo(seek.SelectedRecNo);
  drawPosition();
  grid_->setFocus();
}

void StatsListWindow::SortCustomers() {
  // The sort dialog works directly on this window's cursor, so the current customer is remembered
  // by record number, which a new order does not change, and is selected again afterwards.
  const uint32_t recNo = currentRecNo();
  TFormDRSSort sort(drs_, this);
  sort.exec();
  refresh(recNo, false);
  grid_->setFocus();
}

void StatsListWindow::ShowHistory() {
  const uint32_t recNo = currentRecNo();
  // Record number 0 means there is no current row. Otherwise the cursor is put on the grid's row
  // first, because the name and number below are read from the cursor.
  if (recNo == 0 || !drs_.goTo(recNo)) return;
  const std::string name = drs_.getString("SLM01");
  std::vector<uint32_t> trips;
  if (xb::Status s = collectTrips(drh_, drs_.getString("SLM05"), "", "", &trips); !s) {
    ShowError(s.message());
    return;
  }
  TFormDRGuestHistory history(name, drh_, trips, this);
  history.exec();
  grid_->setFocus();
}

// Resets the cursor's filter together with scopeFilter_ and scopeCount_; a stale copy would keep
// the next search limited to the old list. DRS09 and DRS10 are left as they are.
void StatsListWindow::ClearRange() {
  setRangeLabel({});
  (void)drs_.setFilter("");
  scopeFilter_.clear();
  scopeCount_ = 0;
  refresh(0, true);
  grid_->setFocus();
}

// Runs the recount, then filters on the values it wrote, then counts the rows that pass. One
// status carries through the three steps, so a failure in any of them skips the rest and ends in
// the same unfiltered list.
void StatsListWindow::RecountAndFilter(const std::string& first, const std::string& last,
                                       const QString& text, const std::string& filter) {
  setRangeLabel(text);
  // The recount leaves the statistics cursor in record order, so the operator's chosen order is
  // saved here and put back after success and failure alike.
  const int order = drs_.order();
  QElapsedTimer shown;
  shown.start();
  // The request only views the two date strings and the lambda refers to the local timer, so the
  // request must not outlive this call.
  RecountRequest request{first, last, [&](uint32_t row, uint32_t total) {
                           // Returning without restarting the timer lets the time add up over many
                           // quick rows. The first repaint comes no sooner than 100 ms into the
                           // recount, and a shorter one shows no progress.
                           if (shown.elapsed() < kRepaintMs) return;
                           shown.restart();
                           showProgress(QStringLiteral("%1 / %2").arg(row).arg(total));
                         }};
  QApplication::setOverrideCursor(Qt::WaitCursor);
  xb::Status s = recountPeriod(drs_, drh_, context_.dataFolder(), request);
  uint32_t passing = 0;
  // The filter has to wait for the recount, because it tests the fields just rewritten.
  if (s) s = drs_.setFilter(filter);
  // The condition .T. is true for every row, so the filter alone decides the count.
  if (s) s = drs_.countWhere(".T.", &passing);
  drs_.setOrder(order);
  drh_.setOrder("DRH01");
  // Restored before the error message below, so the operator does not answer it under a wait
  // cursor.
  QApplication::restoreOverrideCursor();
  if (!s) {
    ShowError(s.message());
    // Half-recounted values must not make a list.
    (void)drs_.setFilter("");
    setRangeLabel({});
    scopeFilter_.clear();
    scopeCount_ = 0;
  } else {
    // Kept for the search dialog, which applies the same filter to its own cursor.
    scopeFilter_ = filter;
    scopeCount_ = int(passing);
  }
  refresh(0, false);
  grid_->setFocus();
}

// Print and ChooseRange are pure virtual here, so F9 and F11 reach the versions of the derived
// list.
bool StatsListWindow::runKey(int key) {
  return runKeyAction({{Qt::Key_F5, [this] { SearchCustomer(); }},
                       {Qt::Key_F6, [this] { SortCustomers(); }},
                       {Qt::Key_F8, [this] { ShowHistory(); }},
                       {Qt::Key_F9, [this] { Print(); }},
                       {Qt::Key_F11, [this] { ChooseRange(); }},
                       {Qt::Key_F12, [this] { ClearRange(); }}},
                      key);
}
