// The registrations list window.
#include "customers/registers/uDRGuestList.h"

#include <QTableView>

#include "common/AppContext.h"
#include "common/KeyPreview.h"
#include "customers/card/CustomerColumns.h"
#include "customers/registers/uDRPrt02.h"
#include "customers/registers/uDRPrt04.h"
#include "data/tables/CodeTables.h"

// Shows registered customers in a grid and prints them as a register or by region. The constructor
// opens the postcode table only once the base window's own opening has succeeded, and keeps the
// outcome in opened_. Both prints follow one path: note the grid's row, move the customer table
// there, print with the grid frozen, then refresh back to that row.
TFormDRGuestList::TFormDRGuestList(AppContext& context, QWidget* parent)
    : RegisterWindow(context, "DRGuestList", QStringLiteral("고객등록현황"), parent) {
  setObjectName(QStringLiteral("FormDRGuestList"));
  if (opened_) opened_ = POSTCODETableOpen(postcodes_, context.dataFolder());
  if (opened_) postcodes_.setOrder(1);
  setGrid(drm_, customerListColumns(true));
  grid_->setObjectName(QStringLiteral("DBGrid1"));
  addSearchAndSortButtons();
  addButton("인쇄(F7)", "BitBtnRep1", "화면에 나와있는 자료를 보고서로 인쇄합니다.",
            [this] { PrintRegister(); });
  addButton("지역별(F10)", "BitBtnPost", "지역을 구분하여 고객명단을 인쇄합니다.",
            [this] { PrintByRegion(); });
  addButton("범위(F11)", "BitBtnScope", "지정한 등록일자에 해당하는 자료만이 나타납니다.",
            [this] { SetRange(); });
  addButton("범위해제(F12)", "BitBtnScopeClear", "설정한 범위를 해지합니다.",
            [this] { ClearRange(); });
  addButton("닫기(Esc)", "BitBtnClose", "", [this] { reject(); });
}

// Own keys are tried first; one not listed here, such as F12, is left to the base window.
bool TFormDRGuestList::runKey(int key) {
  return runKeyAction({{Qt::Key_F7, [this] { PrintRegister(); }},
                       {Qt::Key_F10, [this] { PrintByRegion(); }},
                       {Qt::Key_F11, [this] { SetRange(); }}},
                      key) ||
         RegisterWindow::runKey(key);
}

void TFormDRGuestList::PrintRegister() {
  // "From the current row" starts at the grid's row.
  const uint32_t recNo = currentRecNo();
  if (recNo) (void)drm_.goTo(recNo);
  withGridFrozen([this] {
    TDRPrt02(drm_, drs_, context_.dataFolder())
        .PrintCustomerRegister(QStringLiteral("고객등록현황 ") + trimmedRangeLabel());
  });
  // Printing moves the table's cursor, so the grid is taken back to the row noted at the start.
  refresh(recNo, true);
  grid_->setFocus();
}

void TFormDRGuestList::PrintByRegion() {
  const uint32_t recNo = currentRecNo();
  const int order = drm_.order();
  // The postcode order is set before the cursor is placed, so that the print starts from the
  // grid's row within that order.
  drm_.setOrder("SLM21");
  if (recNo) (void)drm_.goTo(recNo);
  withGridFrozen([this] {
    TDRPrt04(drm_, postcodes_, context_.dataFolder())
        .PrintRegionRegister(QStringLiteral("지역별 고객등록현황 ") + trimmedRangeLabel());
  });
  // The former order returns before the refresh, so the grid is read again in the order the
  // operator had.
  drm_.setOrder(order);
  refresh(recNo, true);
  grid_->setFocus();
}
