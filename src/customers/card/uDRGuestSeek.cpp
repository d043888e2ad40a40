// The customer quick search dialog.
#include "customers/card/uDRGuestSeek.h"

#include <QTableView>

#include "common/grids/TableModel.h"
#include "common/xModuleText.h"
#include "customers/card/CustomerColumns.h"
#include "customers/card/CustomerSearch.h"
#include "customers/registers/RecordListModel.h"
#include "data/tables/CustomerTables.h"

namespace {

// Searches for one customer and reports the outcome through Found: a record number for a single
// hit, a label for a message, or a label with the listed flag for several hits. The customer
// number has its own lookup; the other items share runQuickSearch(), whose hits are shown by one
// of two models. listedRecNo() must read from the model the grid holds.
constexpr int kCustomerNumberItem = 4;

const char* const kItems[] = {"1.고객성명+차량번호+휴대폰+전화번호(F/4)", "2.기타사항 (시간소요)",
                              "3.고객주소 (시간소요)", "4.회원번호", "5.고객번호"};

const QuickSeekDialog::Kind kCustomerSeek{"FormDRGuestSeek", kItems, 5, 140,         "DRGuestSeek",
                                          "DRGuestSeek",     390,    2, DRMTableOpen,
                                          data::drmTable};

}  // namespace

TFormDRGuestSeek::TFormDRGuestSeek(AppContext& context, QWidget* parent)
    : CustomerQuickSeek(context, kCustomerSeek, parent),
      filtered_(new TableModel(cursor(), customerListColumns(false), this)),
      listed_(new RecordListModel(customerListColumns(false), this)) {}

xb::Status TFormDRGuestSeek::find(int item, const std::string& text, Found* found) {
  if (item == kCustomerNumberItem) {
    if (TrimStr(text).empty())
      found->label = QStringLiteral("찾을 자료가 공백입니다. 찾을 자료를 다시 입력하세요");
    else if (!(found->recNo = findCustomerNumber(cursor(), text)))
      found->label = QStringLiteral("고객번호가 없습니다. 찾을 자료를 다시 입력하세요");
    return {};
  }
  SearchHits hits;
  if (xb::Status s = runQuickSearch(cursor(), item, text, &hits); !s) return s;
  // No hit is not an error: the status stays ok and the grid keeps its former model.
  if (hits.count == 0) {
    found->label = QStringLiteral("해당자료가 없습니다. 찾을 자료를 다시 입력하세요");
    return {};
  }
  // Hits come either as a list of record numbers or as the rows the cursor itself now gives, and
  // each form needs its own model.
  if (hits.listed) {
    listed_->load(cursor(), hits.records);
    grid()->setModel(listed_);
  } else {
    filtered_->refresh();
    grid()->setModel(filtered_);
  }
  if (hits.count == 1) {
    found->recNo = hits.listed ? hits.records.front() : filtered_->recNo(0);
    return {};
  }
  found->label = QStringLiteral("해당자료가 %1개 존재합니다.").arg(hits.count);
  found->listed = true;
  return {};
}

uint32_t TFormDRGuestSeek::listedRecNo(int row) const {
  return grid()->model() == listed_ ? listed_->recNo(row) : filtered_->recNo(row);
}
