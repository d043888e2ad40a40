// The partner-shop label list.
#include "customers/labels/uCorpDM.h"

#include <QTableView>

#include "common/AppContext.h"
#include "customers/selection/SelectionMark.h"
#include "customers/selection/ShopMarks.h"
#include "customers/labels/xDM.h"

// Shows the partner shops with their mail choice in words and opens the label dialog over the same
// table. toggle marks shops under token_, and PrintLabels builds the dialog's filter from that
// same token, so the marks made here decide what is offered for printing.
QString mailChoiceText(std::string_view choice) {
  if (choice == "0") return QStringLiteral("제외");
  if (choice == "1") return QStringLiteral("사업");
  if (choice == "2") return QStringLiteral("본사");
  if (choice == "3") return QStringLiteral("모두");
  return QStringLiteral("오류");
}

TFormCorpDM::TFormCorpDM(AppContext& context, QWidget* parent)
    : ShopListWindow(context, "SLCorpDM", QStringLiteral("업체자료 우편라벨(D.M)인쇄"), parent) {
  setObjectName(QStringLiteral("FormCorpDM"));
  setColumns(
      {{"SLM39", QStringLiteral("발송"), 4, WidthUnit::Characters, Qt::AlignLeft | Qt::AlignVCenter,
        [](std::string_view raw, const xb::Table&) { return mailChoiceText(raw); }}});
  setCommands({{Qt::Key_F4, QStringLiteral("삭제[F4]"), [this] { DeleteShop(); }},
               {Qt::Key_F5, QStringLiteral("검색[F5]"), [this] { SearchShop(); }},
               {Qt::Key_F6, QStringLiteral("정렬[F6]"), [this] { SortShops(); }},
               {Qt::Key_F7, QStringLiteral("관리대장[F7]"), [this] { PrintRegister(); }},
               {Qt::Key_F9, QStringLiteral("라벨인쇄[F9]"), [this] { PrintLabels(); }},
               {Qt::Key_F11, QStringLiteral("다중선택[F11]"), [this] { SelectByConditions(); }},
               {0, QStringLiteral("양식지정"), [this] { ChooseRegisterForm(); }},
               {0, QStringLiteral("닫기"), [this] { accept(); }}});
}

xb::Status TFormCorpDM::toggle() { return toggleMailMark(slc_, token_); }

void TFormCorpDM::PrintLabels() {
  followGrid();
  // Noted before the dialog opens, because the dialog works on slc_ itself and may leave it on
  // another record.
  const uint32_t here = currentRecNo();
  {
    TFormDM dm(context_, this);
    dm.LabelTable = &slc_;
    dm.SelectFilter = selectedFilter(token_);
    // These values are matched by position to the members of Fields, so a change in their order
    // there must be repeated here.
    dm.Fields = {true,    "SLM39", "SLM21", "SLM22", "SLM23", "SLM01",
                 "SLM31", "SLM32", "SLM33", "SLM01", "SLM05"};
    dm.exec();
  }
  // Runs after the block has destroyed the dialog, which held a pointer to slc_.
  refresh(here);
  grid()->setFocus();
}
