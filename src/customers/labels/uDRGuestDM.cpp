// The customer label list.
#include "customers/labels/uDRGuestDM.h"

#include <QTableView>

#include "common/AppContext.h"
#include "common/KeyPreview.h"
#include "customers/labels/xDM.h"
#include "customers/selection/SelectionMark.h"
#include "customers/selection/uDRGuestScope.h"
#include "data/tables/CustomerTables.h"

// Sets up the customer list with its columns and buttons and opens the label dialog over the same
// table. Printing, searching, sorting and the register can be reached by button and by key; the
// buttons are wired here and the keys in runKey, so a changed action has to be changed in both.
// Marks belong to token_, from which PrintLabels builds the dialog's filter.
TFormDRGuestDM::TFormDRGuestDM(AppContext& context, QWidget* parent)
    : MarkedRegisterWindow(context, "DRGuestDM", QStringLiteral("고객자료 우편라벨(D.M)인쇄"),
                           parent) {
  setObjectName(QStringLiteral("FormDRGuestDM"));
  withoutRange();
  setGrid(drm_, {markColumn(),
                 {"SLM05", QStringLiteral("고객번호"), 8},
                 {"SLM01", QStringLiteral("고객성명"), 10},
                 {"SLM02", QStringLiteral("고객정보"), 12},
                 {"SLM04", QStringLiteral("고객분류"), 8},
                 {"SLM07", QStringLiteral("등록일자"), 10},
                 {"SLM27", QStringLiteral("전화번호"), 13},
                 {"SLM12", QStringLiteral("휴대폰번호"), 13},
                 {"SLM21", QStringLiteral("우편번호"), 7},
                 {"SLM22", QStringLiteral("고객주소(시,구,동)"), 20},
                 {"SLM23", QStringLiteral("고객주소(번지,호)"), 20},
                 {"DRM01", QStringLiteral("기타사항"), 20},
                 {"DRM02", QStringLiteral("기타사항"), 20}});
  addSearchAndSortButtons();
  addButton("관리대장(F7)", "BitBtnRep", "선택된 고객의 관리대장을 인쇄합니다. (비선택시 전체)",
            [this] { PrintRegister(); });
  addButton("라벨인쇄(F9)", "BitBtnDM", "선택된 고객의 우편라벨을 인쇄합니다.",
            [this] { PrintLabels(); });
  addSelectByConditionsButton();
  addButton("닫기(Esc)", "BitBtnClose", "", [this] { reject(); });
}

bool TFormDRGuestDM::runKey(int key) {
  // No range here: F12 is not the register's "clear the range".
  return runMarkKey(key) || runKeyAction({{Qt::Key_F5, [this] { SearchCustomer(); }},
                                          {Qt::Key_F6, [this] { SortCustomers(); }},
                                          {Qt::Key_F7, [this] { PrintRegister(); }},
                                          {Qt::Key_F9, [this] { PrintLabels(); }}},
                                         key);
}

void TFormDRGuestDM::PrintLabels() {
  const uint32_t remembered = currentRecNo();
  // Record number 0 stands for no current record and is not looked up. A failed move is ignored,
  // and the dialog opens all the same.
  if (remembered != 0) (void)drm_.goTo(remembered);
  {
    TFormDM dm(context_, this);
    dm.LabelTable = &drm_;
    dm.SelectFilter = selectedFilter(token_);
    // Only one address, one name and the number are named; the other members of Fields keep their
    // defaults.
    dm.Fields.zip1 = "SLM21";
    dm.Fields.address1A = "SLM22";
    dm.Fields.address1B = "SLM23";
    dm.Fields.name1 = "SLM01";
    dm.Fields.numberField = "SLM05";
    dm.exec();
  }
  // The dialog is gone by now, and the record noted before it opened is handed back to the list.
  refresh(remembered, true);
  grid_->setFocus();
}
