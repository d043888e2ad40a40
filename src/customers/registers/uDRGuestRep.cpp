// The customer register window.
#include "customers/registers/uDRGuestRep.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>

#include "common/AppContext.h"
#include "common/KeyPreview.h"
#include "common/xChangeNo.h"
#include "customers/card/CustomerRenumber.h"
#include "customers/selection/SelectionMark.h"
#include "customers/selection/uDRGuestScope.h"
#include "data/tables/CustomerTables.h"
#include "platform/MessageBoxes.h"

namespace {

// Builds a window that lists customers from drm_ with two figures fetched row by row from drs_,
// and lets the operator give one customer a new number. The constructor fills the grid and the
// buttons; runKey ties F2, F7 and F10 to the same handlers as their buttons. Renumber takes the
// current row through the dialog and renumberCustomer, then refreshes the grid on the row to show
// next.
constexpr int kTripCountColumn = 7;
constexpr int kAmountColumn = 8;

}  // namespace

TFormDRGuestRep::TFormDRGuestRep(AppContext& context, QWidget* parent)
    : MarkedRegisterWindow(context, "DRGuestRep", QStringLiteral("고객관리대장"), parent) {
  setObjectName(QStringLiteral("FormDRGuestRep"));
  // The statistics columns are looked up by the customer's number.
  auto stat = [this](const char* field) {
    return [this, field](std::string_view, const xb::Table& row) {
      // A customer without a statistics row, or a failed seek, gives an empty cell rather than 0.
      // The lookup moves drs_, so its position can't be relied on after a cell is drawn.
      if (!drs_.seek(row.getString("SLM05"), false) || !drs_.found()) return QString();
      return formatNumber(std::to_string(drs_.getInt(field)), row);
    };
  };
  std::vector<TableColumn> columns = {
      markColumn(),
      {"SLM05", QStringLiteral("고객번호"), 8},
      {"SLM01", QStringLiteral("고객성명"), 10},
      {"DRM05", QStringLiteral("회원번호"), 10},
      {"SLM02", QStringLiteral("차량정보"), 12},
      {"SLM04", QStringLiteral("고객분류"), 8},
      {"SLM07", QStringLiteral("등록일자"), 10},
      {"", QStringLiteral("거래No"), 6, WidthUnit::Characters, Qt::AlignRight | Qt::AlignVCenter,
       stat("DRS07")},
      {"", QStringLiteral("누적금액"), 10, WidthUnit::Characters, Qt::AlignRight | Qt::AlignVCenter,
       stat("DRS08")},
      {"SLM27", QStringLiteral("전화번호"), 13},
      {"SLM12", QStringLiteral("휴대폰번호"), 13},
      {"SLM21", QStringLiteral("우편번호"), 7},
      {"SLM22", QStringLiteral("고객주소(시,구,동)"), 20},
      {"SLM23", QStringLiteral("고객주소(번지,호)"), 20},
      {"DRM01", QStringLiteral("기타사항"), 20},
      {"DRM02", QStringLiteral("기타사항"), 20},
  };
  // The two indices count from 0 with the mark column as 0, which puts the DRS07 figure at 7 and
  // the DRS08 figure at 8. A column inserted before them shifts both constants.
  setGrid(drm_, std::move(columns), {{"DRM03", kTripCountColumn}, {"DRM04", kAmountColumn}});
  grid_->setObjectName(QStringLiteral("DBGridDRM"));
  addButton("번호변경(F2)", "BitBtnSeq", "현재 커저위치의 관리번호를 변경합니다.",
            [this] { Renumber(); });
  addSearchAndSortButtons();
  addButton("인쇄(F7)", "BitBtnRep",
            "선택이 인쇄로 되어있는 자료만을 관리대장을 인쇄합니다. (비선택시 전체)",
            [this] { PrintRegister(); });
  addButton("범위(F10)", "BitBtnScope", "설정한 등록일자에 해당하는 자료만을 보여줍니다.",
            [this] { SetRange(); });
  addSelectByConditionsButton();
  addButton("범위해제(F12)", "BitBtnScopeClear", "설정한 범위를 해지합니다.",
            [this] { ClearRange(); });
  addButton("닫기(Esc)", "BitBtnClose", "", [this] { reject(); });
}

// The first handler that answers true ends the chain, so a mark key wins over the table here, and
// RegisterWindow sees what neither took.
bool TFormDRGuestRep::runKey(int key) {
  return runMarkKey(key) ||
         runKeyAction({{Qt::Key_F2, [this] { Renumber(); }},
                       {Qt::Key_F7, [this] { PrintRegister(); }},
                       {Qt::Key_F10, [this] { SetRange(); }}},
                      key) ||
         RegisterWindow::runKey(key);
}

void TFormDRGuestRep::Renumber() {
  const uint32_t recNo = currentRecNo();
  // Puts drm_ on the grid's row before SLM05 is read from it below; record 0 means there is no
  // current row.
  if (recNo == 0 || !drm_.goTo(recNo) || drm_.deleted()) return;
  TFormChangeNo dialog(context_, this);
  dialog.Table = &drm_;
  dialog.KeyTag = "SLM05";
  dialog.OldNumber = drm_.getString("SLM05");
  if (dialog.exec() != QDialog::Accepted) {
    refresh(recNo, true);
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const xb::Status s =
      renumberCustomer(context_.dataFolder(),
                       {dialog.OldNumber, dialog.NewNumber, dialog.StartRecNo}, context_.now());
  // Restored before the message box, which would otherwise open under the wait cursor. Override
  // cursors stack, so each set needs its own restore.
  QApplication::restoreOverrideCursor();
  if (!s) ShowError(s.message());
  // A failed renumbering stays on StartRecNo even when MoveToNext is set. The error above doesn't
  // return, so the grid is refreshed and focused either way.
  refresh(s && dialog.MoveToNext ? dialog.NextRecNo : dialog.StartRecNo, true);
  grid_->setFocus();
}
