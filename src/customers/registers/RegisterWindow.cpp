// The customer register windows' common ground.
#include "customers/registers/RegisterWindow.h"

#include <QApplication>
#include <QTableView>

#include "common/AppContext.h"
#include "common/KeyPreview.h"
#include "common/xModuleDataset.h"
#include "customers/card/uDRGuestSeek.h"
#include "customers/card/uDRGuestSort.h"
#include "customers/ranges/xDRScope01.h"
#include "data/tables/CustomerTables.h"
#include "platform/MessageBoxes.h"

// Runs search, sorting and the date range of a customer list over one cursor, drm_. The
// constructor opens both tables and keeps the first failure in opened_, which the base window
// reports when shown. The commands work through the grid, so a derived window must have called
// setGrid before they run. scopeFilter_ and scopeCount_ describe the range in force and change
// together; the base class reads the count for its position label.
RegisterWindow::RegisterWindow(AppContext& context, const char* positionKey, const QString& heading,
                               QWidget* parent)
    : ListWindow(positionKey, heading, parent), context_(context) {
  setWindowTitle(QStringLiteral("보고서"));
  opened_ = DRMTableOpen(drm_, context.dataFolder());
  if (opened_) opened_ = DRSTableOpen(drs_, context.dataFolder());
  if (opened_) {
    totalCount_ = int(RecordCount(drm_, true));
    drm_.setOrder("SLM05");
    drs_.setOrder("SLM05");
  }
}

void RegisterWindow::addSearchAndSortButtons() {
  addButton("검색(F5)", "BitBtnSeek", "고객성명,전화번호,고객주소등으로 특정고객을 검색합니다.",
            [this] { SearchCustomer(); });
  addButton("정렬(F6)", "BitBtnSort", "화면에 나타나는 자료의 정렬순서를 변경합니다.",
            [this] { SortCustomers(); });
}

bool RegisterWindow::runKey(int key) {
  return runKeyAction({{Qt::Key_F5, [this] { SearchCustomer(); }},
                       {Qt::Key_F6, [this] { SortCustomers(); }},
                       {Qt::Key_F12, [this] { ClearRange(); }}},
                      key);
}

void RegisterWindow::SearchCustomer() {
  TFormDRGuestSeek seek(context_, this);
  // Cancelling leaves the row alone, and so does a found customer whom the current range hides.
  if (seek.exec() == QDialog::Accepted) selectRecNo(seek.SelectedRecNo);
  grid_->setFocus();
}

void RegisterWindow::SortCustomers() {
  // Taken before the dialog, which works on drm_ itself. The refresh then finds the same customer
  // at his place in the new order.
  const uint32_t recNo = currentRecNo();
  TFormDRGuestSort sort(context_, drm_, this);
  sort.exec();
  refresh(recNo, true);
  grid_->setFocus();
}

void RegisterWindow::SetRange() {
  TxDRScope01 scope(context_);
  if (scope.Execute(this))
    ApplyRange(scope.Kind, scope.From, scope.To);
  else
    drawPosition();
}

void RegisterWindow::ApplyRange(RangeKind kind, const std::string& from, const std::string& to) {
  const RegisterRange range = registerRange(kind, from, to);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The filter is tried before the label and the stored range change. If it is refused,
  // scopeFilter_ still holds the previous range and can be put back.
  const xb::Status s = drm_.setFilter(range.filter);
  uint32_t passing = 0;
  if (s) (void)drm_.countWhere(".T.", &passing);
  QApplication::restoreOverrideCursor();
  if (!s) {
    ShowError(s.message());
    (void)drm_.setFilter(scopeFilter_);
    return;
  }
  setRangeLabel(range.text);
  scopeFilter_ = range.filter;
  // A range without rows gives 0, so the position label then reads like "0 / 340" instead of a
  // lone count.
  scopeCount_ = int(passing);
  // Comes after scopeCount_ is set, because refresh ends by drawing the position label from it.
  refresh(0, true);
  grid_->setFocus();
}

// Resets the label, the table's filter, the stored filter and the count together, so a later print
// or refused range does not fall back on the old range.
void RegisterWindow::ClearRange() {
  setRangeLabel({});
  (void)drm_.setFilter("");
  scopeFilter_.clear();
  scopeCount_ = 0;
  refresh(0, true);
  grid_->setFocus();
}
