// The customer registers that mark rows.
#include "customers/MarkedRegisterWindow.h"

#include <QApplication>
#include <QTableView>

#include "common/AppContext.h"
#include "common/KeyPreview.h"
#include "customers/registers/uDRPrt02.h"
#include "customers/selection/SelectionMark.h"
#include "customers/selection/uDRGuestScope.h"
#include "data/tables/CustomerTables.h"
#include "platform/MessageBoxes.h"

// Adds marking to a customer register. A token drawn when the window is built ties the mark
// column, the toggle, the selection by conditions and the print to the same marks. The commands
// note the current record number first, work on the register's own cursor and then refresh the
// grid, because that work can leave the cursor on another row. Each opening step in the
// constructor runs only when the one before it succeeded.
MarkedRegisterWindow::MarkedRegisterWindow(AppContext& context, const char* positionKey,
                                           const QString& heading, QWidget* parent)
    : RegisterWindow(context, positionKey, heading, parent) {
  if (opened_) opened_ = DRSTableOpen(scopeStats_, context.dataFolder());
  if (opened_) opened_ = drawSelectionToken(drm_, kCustomerTokenDigits, &token_);
}

TableColumn MarkedRegisterWindow::markColumn() const {
  return {"SLM99",
          QStringLiteral("선택"),
          4,
          WidthUnit::Characters,
          Qt::AlignCenter,
          [this](std::string_view raw, const xb::Table&) {
            // Padding blanks are cut before the mark is interpreted. For a field of blanks alone
            // the search gives npos, and npos + 1 is 0, so the text becomes empty.
            return markColumnText(raw.substr(0, raw.find_last_not_of(' ') + 1), token_);
          }};
}

void MarkedRegisterWindow::addSelectByConditionsButton() {
  addButton("다중선택(F11)", "BitBtnMulty", "...이면서 ..인 조건으로 선택합니다.",
            [this] { SelectByConditions(); });
}

bool MarkedRegisterWindow::runMarkKey(int key) {
  // Enter marks a row only while the grid has the focus; elsewhere it falls through to the key
  // table, which does not list it.
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && QApplication::focusWidget() == grid_) {
    ToggleMark();
    return true;
  }
  return runKeyAction({{Qt::Key_F11, [this] { SelectByConditions(); }}}, key);
}

void MarkedRegisterWindow::ToggleMark() {
  const uint32_t recNo = currentRecNo();
  if (recNo == 0 || !drm_.goTo(recNo)) return;
  if (xb::Status s = toggleMark(drm_, token_); !s) {
    ShowError(s.message());
    refresh(recNo, true);
    return;
  }
  // Where the cursor stands after toggleMark is the row to select next, so it is read before the
  // refresh can move it. At the end of the table the same row stays selected.
  const uint32_t next = drm_.eof() ? recNo : drm_.recNo();
  refresh(recNo, true);
  selectRecNo(next);
}

void MarkedRegisterWindow::SelectByConditions() {
  const uint32_t recNo = currentRecNo();
  // On OK the grid shows the selection (or everything) from its last row.
  bool ok = false;
  withGridFrozen(
      [&] { ok = SelectCustomersByConditions(context_, drm_, scopeStats_, &token_, false, this); });
  refresh(ok ? 0 : recNo, true);
  grid_->setFocus();
}

void MarkedRegisterWindow::PrintRegister() {
  const uint32_t remembered = currentRecNo();
  const std::string range = scopeCount_ != 0 ? rangeFilter() : std::string();
  withGridFrozen([&] {
    if (xb::Status s = filterForPrint(drm_, token_, range, remembered); !s) {
      ShowError(s.message());
      // Leaves only the lambda, so the range filter, the grid and the focus are restored after a
      // failure too.
      return;
    }
    TDRPrt02(drm_, drs_, context_.dataFolder())
        .PrintCustomerRegister(QStringLiteral("고 객 관 리 대 장"));
  });
  (void)drm_.setFilter(range);
  refresh(remembered, true);
  grid_->setFocus();
}
