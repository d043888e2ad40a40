// The partner-shop text-message selection.
#include "sms/selection/uCorpSMS.h"

#include <QKeyEvent>

#include "common/AppContext.h"
#include "customers/selection/SelectionMark.h"
#include "customers/registers/ShopRegisterPrint.h"
#include "customers/selection/uCorpScope.h"
#include "customers/shops/uCorpSeek.h"
#include "customers/shops/uCorpSort.h"
#include "data/tables/ShopTables.h"
#include "platform/CodePage.h"
#include "platform/MessageBoxes.h"
#include "platform/table/Table.h"

namespace {

// Fits the shared selection window to the partner-shop table: it opens the table, lists its
// columns and supplies the shop dialogs, the register print and the send. The table is opened
// before the base class is built, which then owns it. Sending and exporting cover the marked
// shops, or the whole table when none is marked. The filter set for a send lasts just for the
// sender's call, after which the view returns to the row it stood on.
std::unique_ptr<xb::Table> openShops(AppContext& context) {
  auto table = std::make_unique<xb::Table>();
  const xb::Status opened = SLCTableOpen(*table, context.dataFolder());
  if (!opened.isOk()) ShowError(opened.message());
  // A failed open is told and the table still returned, closed. The window then comes up empty,
  // and the commands that need rows test isOpen.
  return table;
}

// The mark column goes first, followed by the fields in the order listed. A new field needs just
// its name and caption here; the column's other settings keep their defaults.
std::vector<TableColumn> shopColumns(TableColumn mark) {
  std::vector<TableColumn> columns{std::move(mark)};
  const std::pair<const char*, const char*> fields[] = {{"SLM05", "관리번호"},
                                                        {"SLM01", "업 체 명"},
                                                        {"SLM04", "고객분류"},
                                                        {"SLC06", "CD"},
                                                        {"SLM07", "구분일자"},
                                                        {"SLC08", "대표자명"},
                                                        {"SLC18", "담당자명"},
                                                        {"SLC19", "담당직책"},
                                                        {"SLM12", "휴대폰"},
                                                        {"SLM13", "호출기"},
                                                        {"SLC09", "개업일자"},
                                                        {"SLC11", "사업자번호"},
                                                        {"SLC12", "년매출액"},
                                                        {"SLC13", "종업원"},
                                                        {"SLC14", "사업업태"},
                                                        {"SLC15", "사업종목"},
                                                        {"SLM17", "D.M"},
                                                        {"SLM39", "D"},
                                                        {"SLM21", "사업부"},
                                                        {"SLM22", "사업부(행정단위)"},
                                                        {"SLM23", "사업부(통반번지)"},
                                                        {"SLM27", "사업부(전화)"},
                                                        {"SLM28", "사업부(팩스)"},
                                                        {"SLM31", "본사"},
                                                        {"SLM32", "본사(행정단위)"},
                                                        {"SLM33", "본사(통반번지)"},
                                                        {"SLM34", "본사(전화)"},
                                                        {"SLM35", "본사(팩스)"},
                                                        {"SLC41", "참고사항(1)"},
                                                        {"SLC42", "참고사항(2)"},
                                                        {"SLC43", "참고사항(3)"},
                                                        {"SLC44", "참고사항(4)"},
                                                        {"SLC16", "기타사항(5)"},
                                                        {"SLC17", "기타사항(6)"}};
  for (const auto& [field, caption] : fields)
    columns.push_back({field, QString::fromUtf8(caption)});
  return columns;
}

}  // namespace

// openShops is a free function because it runs while the base class's arguments are formed, before
// this object has members to use. The numbers 130 and 2 are the top and left used until a position
// has been saved.
TFormCorpSMS::TFormCorpSMS(AppContext& context, SmsSenderLink sender, QWidget* parent)
    : SelectionWindow(context, std::move(sender), openShops(context), kShopTokenDigits, "SLCorpSMS",
                      130, 2, parent) {
  // Must come before build, which appends the send, selection and clear buttons to the same bar.
  addFindCommands(QStringLiteral("특정고객을 빠르게 검색합니다."),
                  QStringLiteral("선택이 인쇄로 되어있는 자료만을 관리대장을 인쇄합니다."),
                  table_->isOpen());
  build(QStringLiteral("업소(업체)자료 문자메세지(SMS)"), {},
        QStringLiteral("..부터...까지 조건으로 선택합니다."), shopColumns(markColumn()));
}

// Prints from table_ itself, so it relies on the filter RegisterClick has just set and lifts
// afterwards.
void TFormCorpSMS::printRegister() { PrintShopRegister(context_, true, *table_); }

void TFormCorpSMS::ScopeClick() {
  if (!table_->isOpen()) return;
  const uint32_t recNo = currentRecNo();
  // The marking comes back to the row the table stands on.
  if (recNo != 0) (void)table_->goTo(recNo);
  // The dialog writes through tokenSlot into the window's own token, so the mark column follows
  // the new marks at the next redraw. When it returns false, the view is left as it was.
  if (SelectShopsByConditions(context_, *table_, tokenSlot(), this)) refresh(recNo);
}

void TFormCorpSMS::SeekClick() {
  TFormCorpSeek seek(context_, this);
  // Needs both an accepted dialog and a record number other than 0. If the record found is not
  // among the listed rows, refresh leaves the current row where it is.
  if (seek.exec() == QDialog::Accepted && seek.ResultRecNo) refresh(seek.ResultRecNo);
}

// Works on the table in place; SortClick, which calls this, then refreshes the grid and finds the
// row again.
void TFormCorpSMS::runSortDialog() {
  TFormCorpSort sort(*table_, this);
  sort.exec();
}

void TFormCorpSMS::SendClick() {
  // F9 arrives here from the keyboard even while its button is disabled, so the missing sender is
  // caught here.
  if (!sender_ || !table_->isOpen()) return;
  const uint32_t recNo = currentRecNo();
  // The marked shops; when none is marked, every shop, without a question.
  uint32_t marked = 0;
  xb::Status filtered = table_->countWhere(selectedFilter(token()), &marked);
  // With 3 of 200 shops marked the filter leaves 3; with none marked it is not set and the sender
  // gets all 200. A failed count skips this step and is told below, so a failure never widens the
  // send to the whole table.
  if (filtered.isOk() && marked > 0) filtered = table_->setFilter(selectedFilter(token()));
  if (!filtered.isOk()) {
    ShowError(filtered.message());
  } else {
    SmsSendRequest request;
    // A borrowed pointer to the window's own table. The filter is lifted as soon as the sender
    // returns, so the sender has to read its rows within the call.
    request.dataSet = table_.get();
    request.nameField = "SLC08";
    request.phoneField = "SLM12";
    // The literal is UTF-8 in the source, while message texts are handed over as CP949 bytes.
    request.initialMessage = cp949::fromUtf8Lossy("[[성명]] 메세지를 적으세요.");
    sender_(this, request);
  }
  (void)table_->setFilter("");
  refresh(recNo);
}

// The mark alone decides here, so ArreoClick counts and filters by the same condition.
std::string TFormCorpSMS::messengerFilter() const { return selectedFilter(token()); }
