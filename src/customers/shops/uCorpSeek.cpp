// The partner-shop quick search window.
#include "customers/shops/uCorpSeek.h"

#include <QTableView>

#include "common/grids/TableModel.h"
#include "customers/shops/ShopSearch.h"
#include "data/tables/ShopTables.h"

namespace {

// Supplies the shop-specific parts of QuickSeekDialog: the search items, the result columns and
// the overrides that run a search and hand back a row. find() searches on the dialog's own cursor
// and reports a chosen record, a list or just a label. For a list, listedRecNo() turns a grid row
// into a record number, and keep() copies the row's number and name into the Result fields.
const char* const kShopSeekItems[] = {"1.업체명+대표자+담당자+전화번호+휴대폰(번호4자리가능)",
                                      "2.사업부주소+본사주소", "3.관리번호"};

const QuickSeekDialog::Kind kShopSeek{
    "FormCorpSeek", kShopSeekItems, 4, 130, "slCorpSeek", "SLCorpSeek", 330, 40, SLCTableOpen};

std::vector<TableColumn> shopSeekColumns() {
  std::vector<TableColumn> columns;
  for (const char* field :
       {"SLM05", "SLM01", "SLC08", "SLC18", "SLM12", "SLM27", "SLM34", "SLM21", "SLM22",
        "SLM23", "SLM31", "SLM32", "SLM33", "SLC06", "SLM04", "SLM07", "SLC09", "SLC11",
        "SLC12", "SLC13", "SLC14", "SLC15", "SLC19", "SLM28", "SLM35"})
    columns.push_back({field, QString::fromLatin1(field), 12});
  // Index 1 is SLM01, the second field in the list above; reordering that list would put this
  // caption on another column.
  columns[1].caption = QStringLiteral("업소(업체) 명");
  return columns;
}

}  // namespace

TFormCorpSeek::TFormCorpSeek(AppContext& context, QWidget* parent)
    : QuickSeekDialog(context, kShopSeek, parent),
      hits_(new TableModel(cursor(), shopSeekColumns(), this)) {}

xb::Status TFormCorpSeek::find(int item, const std::string& text, Found* found) {
  ShopSearchResult r;
  if (xb::Status s = runShopSearch(cursor(), ShopSearchItem(item), text, &r); !s) return s;
  if (r.kind == ShopSearchResult::Chosen) {
    found->recNo = r.recNo;
    return {};
  }
  found->label = r.label;
  found->listed = r.kind == ShopSearchResult::List;
  if (found->listed) {
    hits_->refresh();
    // The model is attached before the widths are applied, because a view without a model has no
    // columns to size.
    grid()->setModel(hits_);
    hits_->applyColumnWidths(*grid());
  }
  return {};
}

uint32_t TFormCorpSeek::listedRecNo(int row) const { return hits_->recNo(row); }

void TFormCorpSeek::keep(uint32_t recNo, const xb::Table& row) {
  ResultRecNo = recNo;
  ResultNumber = row.getString("SLM05");
  ResultName = row.getString("SLM01");
}
